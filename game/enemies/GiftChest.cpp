/*
 * Offers OpenGift to designer bindings by name and also calls it from the trigger volume, so the
 * giftTaken test guards both ways of opening.
 */
#include "game/enemies/GiftChest.h"

#include "engine/physics/collider.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "engine/ui/actions.h"

namespace outpost {

OUTPOST_COMPONENT(GiftChest)

namespace {
[[maybe_unused]] const bool actionsOfGiftChest = [] {
    engine::ui::Actions::Register("GiftChest", "OpenGift", &GiftChest::OpenGift);
    return true;
}();
}  // namespace

void GiftChest::OnStart() {
    for (engine::SceneObject* o : giftPrefab)
        if (o) o->SetActive(false);
}

void GiftChest::OpenGift() {
    if (giftPrefab.empty() || giftTaken) return;
    // Marked before the draw, so a null entry still uses up the chest: the lid goes and nothing
    // appears.
    giftTaken = true;
    const int i = GetRuntime().GetRandom().Range(0, static_cast<int>(giftPrefab.size()));
    if (engine::SceneObject* gift = giftPrefab[static_cast<std::size_t>(i)]) gift->SetActive(true);
    if (lid) lid->SetActive(false);
}

void GiftChest::OnTriggerEnter(engine::Collider& other) {
    if (openByPlayer && other.Object().CompareTag("Player")) OpenGift();
}

}  // namespace outpost
