#pragma once
// The general save codec: a root record to an engine::nrbf::Graph and back,
// driven by the record descriptions (SaveSchema.h). SaveGraph uses it with
// SavedGame; it is a template so that tests can run records of their own
// through the same code.
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/printable.h"
#include "game/state/SaveSchema.h"

namespace outpost::save {

namespace nrbf = engine::nrbf;

// ============================================================================
// Writing

class GraphBuilder {
public:
    explicit GraphBuilder(const std::string& library) : lib_(library) {}

    template <Record Root>
    nrbf::Graph Finish(const Root& root) {
        // Saves of one game grow slowly, so the last graph's size is a good
        // guess for this one and spares regrowing the pools.
        static thread_local std::size_t lastObjects = 0;
        static thread_local std::size_t lastValues = 0;
        graph_.Reserve(lastObjects + lastObjects / 8, lastValues + lastValues / 8);
        graph_.SetRoot(RecordObject(root));
        lastObjects = graph_.ObjectCount();
        lastValues = graph_.ValueCount();
        return std::move(graph_);
    }

private:
    using Value = nrbf::Value;
    using ObjectRef = nrbf::ObjectRef;
    using LayoutRef = nrbf::LayoutRef;

    // The layout `make` gives, added once per kind.
    template <class Make>
    LayoutRef Layout(const void* kind, Make&& make) {
        auto [it, fresh] = layouts_.try_emplace(kind);
        if (fresh) it->second = graph_.AddLayout(make());
        return it->second;
    }

    template <Record R>
    ObjectRef RecordObject(const R& record) {
        const LayoutRef layout = Layout(Tag<R>(), [&] { return RecordLayout<R>(lib_); });
        // Member values go on a stack shared with the lists being built, since
        // records and lists nest; this record's values are its tail.
        const std::size_t base = scratch_.size();
        VisitFields(record, [&](const char*, const auto& member) {
            const Value v = ValueOf(member);
            scratch_.push_back(v);
        });
        const ObjectRef o = graph_.AddClass(layout, std::span<const Value>(scratch_.data() + base, scratch_.size() - base));
        scratch_.resize(base);
        return o;
    }

    static Value ValueOf(bool v) { return Value::Boolean(v); }
    static Value ValueOf(int v) { return Value::Int32(v); }
    static Value ValueOf(float v) { return Value::Single(v); }
    Value ValueOf(const NullableString& s) {
        return s ? Value::Reference(graph_.AddString(*s)) : Value::Null();
    }
    template <Enumeration E>
    Value ValueOf(E e) {
        const LayoutRef layout = Layout(Tag<E>(), [&] { return EnumLayout<E>(lib_); });
        const ObjectRef o = graph_.AddClass(layout, {Value::Int32(static_cast<std::int32_t>(e))});
        graph_.SetInline(o, true);
        return Value::Reference(o);
    }
    // The object of `ref`, made the first time the pointer is seen. An object
    // with a single owner is reached once (its owner is written once), so
    // only objects with several owners are looked up.
    template <Object T>
    Value ValueOf(const Ref<T>& ref) {
        if (!ref) return Value::Null();
        if (ref.use_count() == 1) return Value::Reference(Make(*ref));
        auto [it, fresh] = done_.try_emplace(ref.get());
        if (fresh) it->second = Make(*ref);
        return Value::Reference(it->second);
    }

    template <Record R>
    ObjectRef Make(const R& r) {
        return RecordObject(r);
    }
    template <Record R>
    ObjectRef Make(const List<R>& list) {
        const LayoutRef layout = Layout(Tag<List<R>>(), [&] { return ListLayout<R>(lib_); });
        const std::size_t base = scratch_.size();
        for (const auto& x : list) {
            const Value item = ValueOf(x);
            scratch_.push_back(item);
        }
        const auto n = static_cast<std::int32_t>(list.size());
        const ObjectRef array = graph_.AddArray(nrbf::ArrayInfo::OneDimensional(ListElementType<R>(lib_), n),
                                                std::span<const Value>(scratch_.data() + base, scratch_.size() - base));
        scratch_.resize(base);
        return graph_.AddClass(layout, {Value::Reference(array), Value::Int32(n), Value::Int32(n)});
    }
    template <class V>
    ObjectRef Make(const Dictionary<int, Ref<V>>& dict) {
        const std::size_t n = dict.Count();
        if (n == 0) {
            const LayoutRef empty = Layout(Tag<Dictionary<int, Ref<V>>>(), [&] { return DictionaryLayout<V>(lib_, false); });
            return graph_.AddClass(empty, {Value::Int32(0), Comparer(), Value::Int32(0)});
        }
        const LayoutRef full = Layout(Tag<FullDictionaryOf<V>>(), [&] { return DictionaryLayout<V>(lib_, true); });
        const LayoutRef pair = Layout(Tag<PairOf<V>>(), [&] { return PairLayout<V>(lib_); });
        const std::size_t base = scratch_.size();
        dict.ForEach([&](int key, const Ref<V>& value) {
            const ObjectRef p = graph_.AddClass(pair, {Value::Int32(key), ValueOf(value)});
            graph_.SetInline(p, true);
            scratch_.push_back(Value::Reference(p));
        });
        const ObjectRef array =
            graph_.AddArray(nrbf::ArrayInfo::OneDimensional(PairElementType<V>(lib_), static_cast<std::int32_t>(n)),
                            std::span<const Value>(scratch_.data() + base, scratch_.size() - base));
        scratch_.resize(base);
        return graph_.AddClass(full, {Value::Int32(static_cast<std::int32_t>(n)), Comparer(),
                                      Value::Int32(HashSize(n)), Value::Reference(array)});
    }

    // One comparer object serves every dictionary.
    Value Comparer() {
        if (!comparer_.Valid()) comparer_ = graph_.AddClass(graph_.AddLayout(ComparerLayout()));
        return Value::Reference(comparer_);
    }

    const std::string& lib_;
    nrbf::Graph graph_;
    std::unordered_map<const void*, LayoutRef> layouts_;
    std::unordered_map<const void*, ObjectRef> done_;
    std::vector<Value> scratch_;  // values of the records and lists being built, innermost last
    ObjectRef comparer_;
};

// ============================================================================
// Reading

// The most list elements and dictionary entries a read may make, for input
// of `bytes` bytes: each takes at least a byte unless it is a null of a run,
// and a game's lists hold no long runs of nulls. Both readers use it, so that
// a crafted `_size` cannot make either allocate beyond the input.
inline std::uint64_t ElementBudget(std::size_t bytes) { return static_cast<std::uint64_t>(bytes) + 64; }

class GraphReader {
public:
    GraphReader(const nrbf::Graph& graph, std::uint64_t elementBudget)
        : g_(graph), budget_(elementBudget), layouts_(graph.LayoutCount()) {
        CountReferences();
    }

    template <Record Root>
    bool Run(Root& out) {
        if (!g_.Root().Valid() || !g_.Contains(g_.Root())) return Fail("the file has no root object");
        View c;
        if (!Class(g_.Root(), DescOf<Root>(), c)) return false;
        Root root;
        if (!Members(c, root, true)) return false;
        out = std::move(root);
        return true;
    }

    // "inventory[3].bonuses[0].points: expected Single, found Int32"
    std::string Error() const {
        std::string path;
        for (auto it = failPath_.rbegin(); it != failPath_.rend(); ++it) {
            if (!it->member.empty()) {
                if (!path.empty()) path += '.';
                path.append(it->member);
            } else {
                path += (it->key ? "[key " : "[") + std::to_string(it->index) + "]";
            }
        }
        return path.empty() ? error_ : path + ": " + error_;
    }

private:
    using Value = nrbf::Value;
    using ObjectRef = nrbf::ObjectRef;
    using LayoutRef = nrbf::LayoutRef;

    // A class of the file as a reader expects it.
    struct ClassDesc {
        std::string name;                  // without libraries
        std::vector<std::string> members;  // required members, in the order read
    };
    template <class T>
    static const ClassDesc& DescOf() {
        static const ClassDesc desc = [] {
            ClassDesc d;
            if constexpr (Record<T>) {
                d.name = ClassName<T>({});
                const T probe{};
                VisitFields(probe, [&](const char* name, const auto&) { d.members.emplace_back(name); });
            } else if constexpr (Enumeration<T>) {
                d.name = ClassName<T>({});
                d.members = {"value__"};
            } else if constexpr (IsList<T>::value) {
                d.name = ClassName<T>({});
                d.members = {"_items", "_size"};
            } else {
                d.name = ClassName<T>({});
            }
            return d;
        }();
        return desc;
    }
    template <class V>
    static const ClassDesc& PairDesc() {
        static const ClassDesc desc{PairName<V>({}), {"key", "value"}};
        return desc;
    }

    struct Shared {
        std::shared_ptr<void> object;
        const void* kind = nullptr;
    };
    // A class object with the indices of the members its description needs.
    // Kept to a few words: one is made for every object read.
    struct View {
        const Value* values = nullptr;  // the object's members, in layout order
        LayoutRef layout;
        const ClassDesc* desc = nullptr;
        const int* index = nullptr;
        const Value& At(std::size_t i) const { return values[static_cast<std::size_t>(index[i])]; }
    };
    struct LayoutCheck {
        const ClassDesc* desc = nullptr;
        std::vector<int> index;
    };
    // One step of the path to a failure, collected innermost first while the
    // failure returns; nothing is recorded on success.
    struct Step {
        std::string_view member;  // empty for an element step
        std::int64_t index = 0;
        bool key = false;
    };

    // Objects referred to more than once are the only ones to remember.
    void CountReferences() {
        refs_.assign(g_.ObjectCount(), 0);
        for (std::uint32_t i = 0; i < g_.ObjectCount(); ++i) {
            for (const Value& v : g_.Get(ObjectRef{i}).values) {
                if (!v.IsReference()) continue;
                const std::uint32_t target = v.AsReference().index;
                if (target < refs_.size() && refs_[target] < 2) ++refs_[target];
            }
        }
    }

    bool Fail(std::string what) {
        error_ = std::move(what);
        return false;
    }
    bool Within(std::string_view member) {
        failPath_.push_back({member});
        return false;
    }
    bool WithinIndex(std::int64_t index, bool key = false) {
        failPath_.push_back({{}, index, key});
        return false;
    }
    bool FailAt(const View& c, std::size_t i, std::string what) {
        Fail(std::move(what));
        return Within(c.desc->members[i]);
    }

    std::string Describe(ObjectRef ref) const {
        if (!g_.Contains(ref)) return "a missing object";
        const nrbf::Object& o = g_.Get(ref);
        switch (o.kind) {
            case nrbf::ObjectKind::String: return "a string";
            case nrbf::ObjectKind::Array: return "an array";
            case nrbf::ObjectKind::Class: return "a " + engine::Printable(g_.Layout(o.layout).name) + " object";
        }
        return "an object";
    }
    std::string Describe(const Value& v) const {
        if (v.IsNull()) return "null";
        if (v.IsPrimitive()) return nrbf::PrimitiveTypeName(v.Type());
        return Describe(v.AsReference());
    }

    // Checks that `ref` is a class object named as `desc` with all its
    // required members.
    bool Class(ObjectRef ref, const ClassDesc& desc, View& out) {
        if (!g_.Contains(ref)) return Fail("reference to a missing object");
        const nrbf::Object& o = g_.Get(ref);
        if (o.kind != nrbf::ObjectKind::Class) return Fail("expected " + desc.name + ", found " + Describe(ref));
        if (o.layout.index >= layouts_.size()) return Fail("object without a class layout");
        LayoutCheck& check = layouts_[o.layout.index];
        if (check.desc != &desc) {
            const nrbf::ClassLayout& layout = g_.Layout(o.layout);
            if (WithoutLibraries(layout.name) != desc.name) {
                return Fail("expected " + desc.name + ", found a " + engine::Printable(layout.name) + " object");
            }
            std::vector<int> index(desc.members.size(), -1);
            for (std::size_t i = 0; i < desc.members.size(); ++i) {
                index[i] = layout.IndexOf(desc.members[i]);
                if (index[i] < 0) return Fail(desc.name + " has no member " + desc.members[i]);
            }
            check.index = std::move(index);
            check.desc = &desc;
        }
        if (o.values.size() < g_.Layout(o.layout).members.size()) return Fail(desc.name + " has too few values");
        out = View{o.values.data(), o.layout, &desc, check.index.data()};
        return true;
    }

    // The members of a record, by its description. Reference members of the
    // root must not be null.
    template <Record R>
    bool Members(const View& c, R& r, bool root) {
        bool ok = true;
        std::size_t i = 0;
        VisitFields(r, [&](const char*, auto& member) {
            if (ok) ok = Member(c, i, member, root);
            ++i;
        });
        return ok;
    }

    bool Member(const View& c, std::size_t i, bool& out, bool) {
        const auto v = c.At(i).AsBoolean();
        if (!v) return FailAt(c, i, "expected Boolean, found " + Describe(c.At(i)));
        out = *v;
        return true;
    }
    bool Member(const View& c, std::size_t i, int& out, bool) {
        const auto v = c.At(i).AsInt32();
        if (!v) return FailAt(c, i, "expected Int32, found " + Describe(c.At(i)));
        out = *v;
        return true;
    }
    bool Member(const View& c, std::size_t i, float& out, bool) {
        const auto v = c.At(i).AsSingle();
        if (!v) return FailAt(c, i, "expected Single, found " + Describe(c.At(i)));
        out = *v;
        return true;
    }
    bool Member(const View& c, std::size_t i, NullableString& out, bool) {
        const Value& v = c.At(i);
        if (v.IsNull()) {
            out.reset();
            return true;
        }
        const std::string* s = g_.String(v);
        if (!s) return FailAt(c, i, "expected String, found " + Describe(v));
        out = *s;
        return true;
    }
    // An enumeration: its boxed form, or (as some writers declare it) a bare Int32.
    template <Enumeration E>
    bool Member(const View& c, std::size_t i, E& out, bool) {
        const Value& v = c.At(i);
        if (const auto raw = v.AsInt32()) {
            out = static_cast<E>(*raw);
            return true;
        }
        const ClassDesc& desc = DescOf<E>();
        if (!v.IsReference()) return FailAt(c, i, "expected " + desc.name + ", found " + Describe(v));
        View box;
        if (!Class(v.AsReference(), desc, box)) return Within(c.desc->members[i]);
        const auto value = box.At(0).AsInt32();
        if (!value) return FailAt(box, 0, "expected Int32, found " + Describe(box.At(0))) || Within(c.desc->members[i]);
        out = static_cast<E>(*value);
        return true;
    }
    template <Object T>
    bool Member(const View& c, std::size_t i, Ref<T>& out, bool required) {
        const Value& v = c.At(i);
        if (v.IsNull()) {
            if (required) return FailAt(c, i, "missing (null)");
            out.reset();
            return true;
        }
        if (!v.IsReference()) return FailAt(c, i, "expected an object, found " + Describe(v));
        return Read(v.AsReference(), out) || Within(c.desc->members[i]);
    }

    // A reference that may be null (elements and dictionary values).
    template <Object T>
    bool Optional(const Value& v, Ref<T>& out) {
        if (v.IsNull()) {
            out.reset();
            return true;
        }
        if (!v.IsReference()) return Fail("expected an object, found " + Describe(v));
        return Read(v.AsReference(), out);
    }

    // The object read for `ref` before, or a new one; `fresh` tells the
    // caller to fill it. An object read as one type cannot be read as another.
    template <class T>
    bool Make(ObjectRef ref, const ClassDesc& desc, Ref<T>& out, bool& fresh) {
        if (!g_.Contains(ref)) return Fail("reference to a missing object");
        if (refs_[ref.index] < 2) {
            out = std::make_shared<T>();
            fresh = true;
            return true;
        }
        Shared& slot = shared_[ref.index];
        if (slot.kind == nullptr) {
            out = std::make_shared<T>();
            slot.object = out;
            slot.kind = Tag<T>();
            fresh = true;
            return true;
        }
        if (slot.kind != Tag<T>()) {
            // Kinds and class names correspond, so the name check says what is wrong.
            View view;
            if (!Class(ref, desc, view)) return false;
            return Fail("one object used as two different types");
        }
        out = std::static_pointer_cast<T>(slot.object);
        fresh = false;
        return true;
    }

    template <Record R>
    bool Read(ObjectRef ref, Ref<R>& out) {
        bool fresh = false;
        if (!Make(ref, DescOf<R>(), out, fresh)) return false;
        if (!fresh) return true;
        View c;
        return Class(ref, DescOf<R>(), c) && Members(c, *out, false);
    }

    // The elements of a List`1 object: the first `_size` of its array.
    template <Record R>
    bool Read(ObjectRef ref, Ref<List<R>>& out) {
        const ClassDesc& desc = DescOf<List<R>>();
        bool fresh = false;
        if (!Make(ref, desc, out, fresh)) return false;
        if (!fresh) return true;
        View c;
        if (!Class(ref, desc, c)) return false;
        const auto size = c.At(1).AsInt32();
        if (!size) return FailAt(c, 1, "expected Int32, found " + Describe(c.At(1)));
        const Value& items = c.At(0);
        if (items.IsNull()) {
            if (*size != 0) return FailAt(c, 1, "is " + std::to_string(*size) + " but _items is null");
            return true;
        }
        if (!items.IsReference() || !g_.Contains(items.AsReference()) ||
            g_.Get(items.AsReference()).kind != nrbf::ObjectKind::Array) {
            return FailAt(c, 0, "expected an array, found " + Describe(items));
        }
        const ObjectRef array = items.AsReference();
        if (g_.Array(array).lengths.size() != 1) return FailAt(c, 0, "is not a one-dimensional array");
        const std::uint64_t stored = g_.ElementCount(array);
        if (*size < 0 || static_cast<std::uint64_t>(*size) > stored) {
            return FailAt(c, 1, "is " + std::to_string(*size) + " but _items holds " + std::to_string(stored));
        }
        const auto count = static_cast<std::size_t>(*size);
        if (!Spend(count)) return FailAt(c, 1, "is " + std::to_string(*size) + ", more elements than the file holds");
        const nrbf::Object a = g_.Get(array);
        const bool direct = a.values.size() == stored;  // no null runs
        List<R>& list = *out;
        list.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            Ref<R> x;
            if (!Optional(direct ? a.values[i] : g_.Element(array, i), x)) return WithinIndex(static_cast<std::int64_t>(i));
            list.push_back(std::move(x));
        }
        return true;
    }

    // The pairs of a Dictionary`2 object. No KeyValuePairs member, or a null
    // one, is an empty dictionary.
    template <class V>
    bool Read(ObjectRef ref, Ref<Dictionary<int, Ref<V>>>& out) {
        const ClassDesc& desc = DescOf<Dictionary<int, Ref<V>>>();
        const ClassDesc& pairDesc = PairDesc<V>();
        bool fresh = false;
        if (!Make(ref, desc, out, fresh)) return false;
        if (!fresh) return true;
        View c;
        if (!Class(ref, desc, c)) return false;
        const nrbf::ClassLayout& layout = g_.Layout(c.layout);
        const int at = layout.IndexOf("KeyValuePairs");
        if (at < 0) return true;
        const Value& pairs = c.values[static_cast<std::size_t>(at)];
        if (pairs.IsNull()) return true;
        if (!pairs.IsReference() || !g_.Contains(pairs.AsReference()) ||
            g_.Get(pairs.AsReference()).kind != nrbf::ObjectKind::Array ||
            g_.Array(pairs.AsReference()).lengths.size() != 1) {
            return Fail("expected a one-dimensional array, found " + Describe(pairs)) || Within("KeyValuePairs");
        }
        const ObjectRef array = pairs.AsReference();
        const std::uint64_t n = g_.ElementCount(array);
        if (!Spend(n)) return Fail("more entries than the file holds") || Within("KeyValuePairs");
        Dictionary<int, Ref<V>>& dict = *out;
        for (std::uint64_t i = 0; i < n; ++i) {
            const Value pv = g_.Element(array, i);
            const auto index = static_cast<std::int64_t>(i);
            if (!pv.IsReference()) return Fail("expected a " + pairDesc.name + ", found " + Describe(pv)) || WithinIndex(index);
            View pair;
            int key = 0;
            if (!Class(pv.AsReference(), pairDesc, pair) || !Member(pair, 0, key, false)) return WithinIndex(index);
            if (dict.ContainsKey(key)) return Fail("the key appears twice") || WithinIndex(key, true);
            Ref<V> v;
            if (!Optional(pair.At(1), v)) return WithinIndex(key, true);
            dict.Add(key, std::move(v));
        }
        return true;
    }

    bool Spend(std::uint64_t elements) {
        if (elements > budget_) return false;
        budget_ -= elements;
        return true;
    }

    const nrbf::Graph& g_;
    std::uint64_t budget_;
    std::vector<std::uint8_t> refs_;  // references to each object, counted up to 2
    std::unordered_map<std::uint32_t, Shared> shared_;
    std::vector<LayoutCheck> layouts_;
    std::string error_;
    std::vector<Step> failPath_;
};

}  // namespace outpost::save
