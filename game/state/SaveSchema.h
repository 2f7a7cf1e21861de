#pragma once
// The save file's shape, derived from the record descriptions (Records.h,
// SavedGame.h). Every reader and writer of saves (the general codec, the
// direct codec, the save tool's JSON, the state dump) walks a record through
// VisitFields and decides by the member's C++ type:
//
//   C++ member                      in the file
//   bool, int, float                Boolean, Int32, Single
//   NullableString                  String (null stays null)
//   an enumeration E                a class named as the engine's enum-name
//                                   registry names E, with one Int32 `value__`,
//                                   written inline where it is used
//   Ref<R>, R a described record    a class R of the game's library
//   Ref<List<R>>                    System.Collections.Generic.List`1[[R]]
//   Ref<Dictionary<int, V>>         System.Collections.Generic.Dictionary`2
//                                   [[System.Int32],[V]], V a Ref of the above
//
// A member of any other type does not compile.
#include <cassert>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/enum_names.h"
#include "engine/nrbf/nrbf.h"
#include "game/state/Collections.h"

namespace outpost::save {

// --- walking a record's description -----------------------------------------

// A described member's names: the one the file stores (the wire name) and
// the member's own, which play scripts and the state dump use; one name
// where they agree.
struct MemberName {
    const char* wire;
    const char* own;
    MemberName(const char* both) : wire(both), own(both) {}  // NOLINT: a plain name is both
    MemberName(const char* wireName, const char* ownName) : wire(wireName), own(ownName) {}
};

template <class Fn, class Pick>
struct FieldVisitor {
    Fn& fn;
    template <class T>
    FieldVisitor& operator()(MemberName name, T& member) {
        fn(Pick{}(name), member);
        return *this;
    }
};
struct PickWire {
    const char* operator()(const MemberName& n) const { return n.wire; }
};
struct PickOwn {
    const char* operator()(const MemberName& n) const { return n.own; }
};
struct PickBoth {
    const MemberName& operator()(const MemberName& n) const { return n; }
};

// Calls fn(name, member) for each described member of `record`, in file
// order, with the name the file stores.
template <class R, class Fn>
void VisitFields(R& record, Fn&& fn) {
    FieldVisitor<std::remove_reference_t<Fn>, PickWire> visitor{fn};
    std::remove_const_t<R>::Describe(record, visitor);
}
// The same with the members' own names.
template <class R, class Fn>
void VisitFieldsByOwnName(R& record, Fn&& fn) {
    FieldVisitor<std::remove_reference_t<Fn>, PickOwn> visitor{fn};
    std::remove_const_t<R>::Describe(record, visitor);
}
// The same with both names: fn(const MemberName&, member).
template <class R, class Fn>
void VisitFieldNames(R& record, Fn&& fn) {
    FieldVisitor<std::remove_reference_t<Fn>, PickBoth> visitor{fn};
    std::remove_const_t<R>::Describe(record, visitor);
}

// --- kinds of member ---------------------------------------------------------

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using type = T;
};

template <class T>
struct IsList : std::false_type {};
template <class T>
struct IsList<List<T>> : std::true_type {
    using element = T;
};

template <class T>
struct IsDictionary : std::false_type {};
template <class V>
struct IsDictionary<Dictionary<int, V>> : std::true_type {
    using mapped = typename IsRef<V>::type;  // dictionaries hold references
};

template <class T>
concept Record = requires {
    { T::kRecordName } -> std::convertible_to<std::string_view>;
};

template <class T>
concept Enumeration = std::is_enum_v<T>;

// An object of its own in the file (referred to by id).
template <class T>
concept Object = Record<T> || IsList<T>::value || IsDictionary<T>::value;

// A distinct address per type, naming the kind of an object being read.
template <class T>
const void* Tag() {
    static const char tag = 0;
    return &tag;
}

// Tags of the classes that have no C++ type of their own.
template <class V>
struct PairOf;  // the entry class of Dictionary<int, Ref<V>>
template <class V>
struct FullDictionaryOf;  // Dictionary<int, Ref<V>> with its KeyValuePairs member
struct ComparerClass;

// --- names -------------------------------------------------------------------

inline constexpr std::string_view kSystemLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
inline constexpr std::string_view kListName = "System.Collections.Generic.List`1";
inline constexpr std::string_view kDictionaryName = "System.Collections.Generic.Dictionary`2";
inline constexpr std::string_view kPairName = "System.Collections.Generic.KeyValuePair`2";
inline constexpr std::string_view kComparerName = "System.Collections.Generic.GenericEqualityComparer`1";

// The registry's table of E; an enumeration saved without registered names
// is a programming error.
template <Enumeration E>
const engine::EnumTable& EnumTableOf() {
    const engine::EnumTable* table = engine::EnumNames::Global().Find(engine::FieldTraits<E>::Ops());
    assert(table && "a saved enumeration needs its names registered (OUTPOST_ENUM_NAMES)");
    return *table;
}

// Names below take the game's library name; an empty one gives the names
// without library parts, the form readers compare ("List`1[[ItemBonus]]").
template <class T>
std::string ClassName(const std::string& lib);

// T as a generic argument: its name and, when `lib` is given, its library.
template <class T>
std::string Argument(const std::string& lib) {
    std::string name = ClassName<T>(lib);
    if (lib.empty()) return name;
    const bool system = std::is_same_v<T, int> || IsList<T>::value || IsDictionary<T>::value;
    return name + ", " + (system ? std::string(kSystemLibrary) : lib);
}

template <class T>
std::string ClassName(const std::string& lib) {
    if constexpr (std::is_same_v<T, int>) {
        return "System.Int32";
    } else if constexpr (Enumeration<T>) {
        return EnumTableOf<T>().storedName;
    } else if constexpr (Record<T>) {
        return std::string(T::kRecordName);
    } else if constexpr (IsList<T>::value) {
        return std::string(kListName) + "[[" + Argument<typename IsList<T>::element>(lib) + "]]";
    } else {
        static_assert(IsDictionary<T>::value, "not a type of the save");
        return std::string(kDictionaryName) + "[[" + Argument<int>(lib) + "],[" +
               Argument<typename IsDictionary<T>::mapped>(lib) + "]]";
    }
}

// The entry class of Dictionary<int, Ref<V>>.
template <class V>
std::string PairName(const std::string& lib) {
    return std::string(kPairName) + "[[" + Argument<int>(lib) + "],[" + Argument<V>(lib) + "]]";
}

inline std::string ComparerName() {
    return std::string(kComparerName) + "[[System.Int32, " + std::string(kSystemLibrary) + "]]";
}

// "System.Collections.Generic.List`1[[SavedItem, Assembly-CSharp, ...]]"
// becomes "System.Collections.Generic.List`1[[SavedItem]]", so names match
// whichever library wrote them; text that is no type name stays as it is.
std::string WithoutLibraries(std::string_view name);

// Smallest prime not below n (3 at least): the bucket count a .NET dictionary
// of n entries could have. Readers only need it non-zero when pairs follow.
std::int32_t HashSize(std::size_t n);

// --- layouts -----------------------------------------------------------------
// What the file declares of each class, the same for both writers.

// The declared type of a member of C++ type T.
template <class T>
engine::nrbf::TypeInfo MemberType(const std::string& lib) {
    using engine::nrbf::PrimitiveType;
    using engine::nrbf::TypeInfo;
    if constexpr (std::is_same_v<T, bool>) {
        return TypeInfo::Primitive(PrimitiveType::Boolean);
    } else if constexpr (std::is_same_v<T, int>) {
        return TypeInfo::Primitive(PrimitiveType::Int32);
    } else if constexpr (std::is_same_v<T, float>) {
        return TypeInfo::Primitive(PrimitiveType::Single);
    } else if constexpr (std::is_same_v<T, NullableString>) {
        return TypeInfo::String();
    } else if constexpr (Enumeration<T>) {
        return TypeInfo::Class(ClassName<T>(lib), lib);
    } else {
        static_assert(IsRef<T>::value, "a saved member is bool, int, float, NullableString, an enumeration or a Ref");
        using O = typename IsRef<T>::type;
        if constexpr (Record<O>) {
            return TypeInfo::Class(ClassName<O>(lib), lib);
        } else {
            return TypeInfo::SystemClass(ClassName<O>(lib));
        }
    }
}

inline engine::nrbf::ClassLayout MakeLayout(std::string name, const std::string& lib, bool system,
                                            std::vector<engine::nrbf::Member> members) {
    engine::nrbf::ClassLayout layout;
    layout.name = std::move(name);
    layout.library = system ? std::string() : lib;
    layout.system = system;
    layout.typed = true;
    layout.members = std::move(members);
    return layout;
}

template <Record R>
engine::nrbf::ClassLayout RecordLayout(const std::string& lib) {
    std::vector<engine::nrbf::Member> members;
    const R probe{};
    VisitFields(probe, [&](const char* name, const auto& member) {
        members.push_back({name, MemberType<std::remove_cvref_t<decltype(member)>>(lib)});
    });
    return MakeLayout(ClassName<R>(lib), lib, false, std::move(members));
}

template <Enumeration E>
engine::nrbf::ClassLayout EnumLayout(const std::string& lib) {
    return MakeLayout(ClassName<E>(lib), lib, false,
                      {{"value__", engine::nrbf::TypeInfo::Primitive(engine::nrbf::PrimitiveType::Int32)}});
}

// List`1: `_items` (an array of R), `_size`, `_version`.
template <Record R>
engine::nrbf::ClassLayout ListLayout(const std::string& lib) {
    using engine::nrbf::TypeInfo;
    const TypeInfo i32 = TypeInfo::Primitive(engine::nrbf::PrimitiveType::Int32);
    return MakeLayout(ClassName<List<R>>(lib), lib, true,
                      {{"_items", TypeInfo::Class(ClassName<R>(lib) + "[]", lib)}, {"_size", i32}, {"_version", i32}});
}
template <Record R>
engine::nrbf::TypeInfo ListElementType(const std::string& lib) {
    return engine::nrbf::TypeInfo::Class(ClassName<R>(lib), lib);
}

// Dictionary`2: `Version`, `Comparer`, `HashSize` and, when not empty,
// `KeyValuePairs`.
template <class V>
engine::nrbf::ClassLayout DictionaryLayout(const std::string& lib, bool withPairs) {
    using engine::nrbf::TypeInfo;
    const TypeInfo i32 = TypeInfo::Primitive(engine::nrbf::PrimitiveType::Int32);
    std::vector<engine::nrbf::Member> members{
        {"Version", i32}, {"Comparer", TypeInfo::SystemClass(ComparerName())}, {"HashSize", i32}};
    if (withPairs) members.push_back({"KeyValuePairs", TypeInfo::SystemClass(PairName<V>(lib) + "[]")});
    return MakeLayout(ClassName<Dictionary<int, Ref<V>>>(lib), lib, true, std::move(members));
}
template <class V>
engine::nrbf::ClassLayout PairLayout(const std::string& lib) {
    using engine::nrbf::TypeInfo;
    return MakeLayout(PairName<V>(lib), lib, true,
                      {{"key", TypeInfo::Primitive(engine::nrbf::PrimitiveType::Int32)}, {"value", MemberType<Ref<V>>(lib)}});
}
template <class V>
engine::nrbf::TypeInfo PairElementType(const std::string& lib) {
    return engine::nrbf::TypeInfo::SystemClass(PairName<V>(lib));
}

inline engine::nrbf::ClassLayout ComparerLayout() { return MakeLayout(ComparerName(), {}, true, {}); }

}  // namespace outpost::save
