/*
 * Declares a site's picture, name id and price list to the field system and checks the price
 * lines. The FieldTraits specialisation stands before DeclareFields because it must be declared
 * before its first use.
 */
#include "game/camp/CostBuilding.h"

#include <set>

#include "engine/scene/component_registry.h"

namespace outpost {
namespace {

void DeclareCostLine(CostresurseBuil& line, engine::Fields& f) { f("_resurse", line._resurse)("_cost", line._cost); }

}  // namespace
}  // namespace outpost

namespace engine {

template <>
struct FieldTraits<outpost::CostLines> {
    static const FieldOps* Ops() {
        return SharedRecordListOps<outpost::CostresurseBuil, &outpost::DeclareCostLine>("List<CostresurseBuil>");
    }
};

}  // namespace engine

namespace outpost {

OUTPOST_COMPONENT(CostBuilding)

void CostBuilding::DeclareFields(engine::Fields& f) {
    f("_iconSprite", _iconSprite)("_nameBuilding", _nameBuilding)("_cosstresurse", _cosstresurse);
}

std::string CostBuilding::CheckFields() const {
    if (!_cosstresurse) return {};
    std::set<int> seen;
    for (const auto& line : *_cosstresurse) {
        if (!line) continue;
        const int r = static_cast<int>(line->_resurse);
        if (line->_cost < 0.0f) return "a price line has a negative amount";
        // The second member is false when the resource was already in the set. Buyers test lines
        // singly, so with 100 in stock two lines of 60 would both pass.
        if (!seen.insert(r).second) return "the price names resource " + std::to_string(r) + " twice";
    }
    return {};
}

}  // namespace outpost
