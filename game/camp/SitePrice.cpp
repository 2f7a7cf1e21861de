/*
 * Describes the price list of a site to the engine's field system and checks its content.
 */
#include "game/camp/SitePrice.h"

#include <set>

#include "engine/scene/component_registry.h"

namespace outpost {
namespace {

void DeclareCostLine(ResourceCost& line, engine::Fields& f) { f("resource", line.resource)("price", line.price); }

}  // namespace
}  // namespace outpost

namespace engine {

// This specialization must stand before DeclareFields, which passes resourceCosts to the field
// system and so needs it.
template <>
struct FieldTraits<outpost::CostLines> {
    static const FieldOps* Ops() {
        return SharedRecordListOps<outpost::ResourceCost, &outpost::DeclareCostLine>("List<CostresurseBuil>");
    }
};

}  // namespace engine

namespace outpost {

OUTPOST_COMPONENT(SitePrice)

void SitePrice::DeclareFields(engine::Fields& f) {
    f("iconSprite", iconSprite)("siteName", siteName)("resourceCosts", resourceCosts);
}

std::string SitePrice::CheckFields() const {
    if (!resourceCosts) return {};
    std::set<int> seen;
    for (const auto& line : *resourceCosts) {
        // Empty entries are skipped, so they count neither as a negative price nor as a duplicate.
        if (!line) continue;
        const int r = static_cast<int>(line->resource);
        if (line->price < 0.0f) return "a price line has a negative amount";
        // Insert reports false for a resource already seen: two Tree lines fail at the second.
        if (!seen.insert(r).second) return "the price names resource " + std::to_string(r) + " twice";
    }
    return {};
}

}  // namespace outpost
