/*
 * Opens the Shop on entry and closes it on exit while isActive is set, looking the Shop up at each
 * contact and doing nothing if none is found.
 */
#include "game/camp/SimpleShopSite.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/shop/Shop.h"

namespace outpost {

OUTPOST_COMPONENT(SimpleShopSite)

void SimpleShopSite::OnTriggerEnter(engine::Collider&) {
    if (!isActive) return;
    if (Shop* shop = GetRuntime().FindObjectOfType<Shop>()) shop->OpenShop();
}

void SimpleShopSite::OnTriggerExit(engine::Collider&) {
    if (!isActive) return;
    if (Shop* shop = GetRuntime().FindObjectOfType<Shop>()) shop->CloseShop();
}

}  // namespace outpost
