/*
 * Opens the Shop when a collider enters and closes it when one leaves; the Shop is searched for at
 * each contact, and without one nothing happens.
 */
#include "game/camp/ShopBuiding.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/shop/Shop.h"

namespace outpost {

OUTPOST_COMPONENT(ShopBuiding)

void ShopBuiding::OnTriggerEnter(engine::Collider&) {
    if (!_active) return;
    if (Shop* shop = GetRuntime().FindObjectOfType<Shop>()) shop->OpenShop();
}

void ShopBuiding::OnTriggerExit(engine::Collider&) {
    if (!_active) return;
    if (Shop* shop = GetRuntime().FindObjectOfType<Shop>()) shop->CloseShop();
}

}  // namespace outpost
