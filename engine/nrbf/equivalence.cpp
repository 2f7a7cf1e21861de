// Structural comparison of two graphs. The walk pairs objects of both graphs
// starting at the roots and insists the pairing stays one to one, so sharing
// and cycles must match too; it keeps its own work list and visits each pair
// once, so deep or cyclic graphs neither recurse nor loop.
#include <utility>

#include "engine/nrbf/nrbf.h"

namespace engine::nrbf {

namespace {

// Compares two values without following references. A pair of references is only queued in work,
// so true here means "equal so far" and Equivalent settles the rest when it pops the pair.
bool SameValue(const Graph& a, const Graph& b, const Value& va, const Value& vb,
               std::vector<std::pair<std::uint32_t, std::uint32_t>>& work) {
    if (va.GetKind() != vb.GetKind()) {
        return false;
    }
    switch (va.GetKind()) {
    case Value::Kind::Null: return true;
    case Value::Kind::NullRun: return va.Count() == vb.Count();
    case Value::Kind::Primitive:
        if (va.Type() != vb.Type()) {
            return false;
        }
        // Decimal bits are an index into each graph's own text table, so equal decimals may carry
        // different bits. The texts are compared instead, and a value whose text can't be found
        // equals nothing.
        if (va.Type() == PrimitiveType::Decimal) {
            const std::string* ta = a.DecimalText(va);
            const std::string* tb = b.DecimalText(vb);
            return ta != nullptr && tb != nullptr && *ta == *tb;
        }
        return va.Bits() == vb.Bits();
    case Value::Kind::Reference:
        // Equivalent indexes its pairing tables with queued numbers unchecked, so both must be in
        // range before they are queued.
        if (!a.Contains(va.AsReference()) || !b.Contains(vb.AsReference())) {
            return false;
        }
        work.emplace_back(va.AsReference().index, vb.AsReference().index);
        return true;
    }
    return false;
}

}  // namespace

bool Equivalent(const Graph& a, const Graph& b) {
    // Two graphs without a valid root are equivalent; a graph with one never matches a graph
    // without.
    if (!a.Contains(a.Root()) || !b.Contains(b.Root())) {
        return !a.Contains(a.Root()) && !b.Contains(b.Root());
    }
    constexpr std::uint32_t kUnpaired = 0xFFFFFFFFu;
    std::vector<std::uint32_t> aToB(a.ObjectCount(), kUnpaired);
    std::vector<std::uint32_t> bToA(b.ObjectCount(), kUnpaired);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> work{{a.Root().index, b.Root().index}};
    while (!work.empty()) {
        const auto [ia, ib] = work.back();
        work.pop_back();
        // If a holds object 1 twice and b holds objects 1 and 2 there, (1,2) is popped first and
        // recorded; (1,1) then finds aToB[1] is 2 and fails.
        if (aToB[ia] != kUnpaired || bToA[ib] != kUnpaired) {
            if (aToB[ia] != ib || bToA[ib] != ia) {
                return false;
            }
            continue;
        }
        aToB[ia] = ib;
        bToA[ib] = ia;
        const Object& oa = a.Get(ObjectRef{ia});
        const Object& ob = b.Get(ObjectRef{ib});
        // Equal sizes let the loop below index both value lists with one counter.
        if (oa.kind != ob.kind || oa.values.size() != ob.values.size()) {
            return false;
        }
        switch (oa.kind) {
        case ObjectKind::String:
            if (oa.text != ob.text) {
                return false;
            }
            break;
        case ObjectKind::Class:
            // Layout indexes are local to a graph, so the layouts' contents are compared.
            if (!(a.Layout(oa.layout) == b.Layout(ob.layout))) {
                return false;
            }
            break;
        case ObjectKind::Array:
            if (!(a.Array(ObjectRef{ia}) == b.Array(ObjectRef{ib}))) {
                return false;
            }
            break;
        }
        for (std::size_t i = 0; i < oa.values.size(); ++i) {
            if (!SameValue(a, b, oa.values[i], ob.values[i], work)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace engine::nrbf
