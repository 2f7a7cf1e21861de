/*
 * Registers GiftSpawn for designer bindings and calls it from the trigger as well; both ways share
 * the _getGif test and so give one gift between them.
 */
#include "game/enemies/GiftGet.h"

#include "engine/physics/collider.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "engine/ui/actions.h"

namespace outpost {

OUTPOST_COMPONENT(GiftGet)

namespace {
[[maybe_unused]] const bool actionsOfGiftGet = [] {
    engine::ui::Actions::Register("GiftGet", "GiftSpawn", &GiftGet::GiftSpawn);
    return true;
}();
}  // namespace

void GiftGet::OnStart() {
    for (engine::SceneObject* o : _prefabItemGift)
        if (o) o->SetActive(false);
}

void GiftGet::GiftSpawn() {
    if (_prefabItemGift.empty() || _getGif) return;
    _getGif = true;
    // The index must stay inside the list: with four entries, 0 to 3. The null check covers an
    // empty slot.
    const int i = GetRuntime().GetRandom().Range(0, static_cast<int>(_prefabItemGift.size()));
    if (engine::SceneObject* gift = _prefabItemGift[static_cast<std::size_t>(i)]) gift->SetActive(true);
    if (_lid) _lid->SetActive(false);
}

void GiftGet::OnTriggerEnter(engine::Collider& other) {
    if (_openByPlayer && other.Object().CompareTag("Player")) GiftSpawn();
}

}  // namespace outpost
