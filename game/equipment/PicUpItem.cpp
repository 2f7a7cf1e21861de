/*
 * Moves a touched world item into the player's equipment or inventory in AllScore, then destroys
 * the world object. Contact leads to the template's record, then to a slot if it is valid and
 * vacant, else to the list, and last to the event that announces the change.
 */
#include "game/equipment/PicUpItem.h"

#include "engine/core/log.h"
#include "engine/core/printable.h"
#include "engine/physics/collider.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/flow/EventMenu.h"
#include "game/state/AllScore.h"

namespace outpost {

OUTPOST_COMPONENT(PicUpItem)

void PicUpItem::OnStart() { _item = GetComponent<ItemGO>(); }

void PicUpItem::OnTriggerEnter(engine::Collider& other) {
    if (picked_ || !other.Object().CompareTag("Player") || !_item) return;
    // Set before anything is stored, so another contact before the object goes cannot add a second
    // record.
    picked_ = true;
    AdToInventar();
    GetRuntime().Destroy(&Object());
}

void PicUpItem::AdToInventar() {
    PuToOSlotInventar(static_cast<int>(_item->_slotItem), _item->ToSaveRecord());
}

void PicUpItem::PuToOSlotInventar(int _slotNamber, Ref<SaveItemObg> _svObj) {
    // Only a slot of the nine is ever equipped: an item made in code with
    // another one is kept in the inventory.
    const bool slotKnown = _slotNamber >= 0 && _slotNamber <= static_cast<int>(SlotItem::Still);
    if (!slotKnown) {
        engine::Log::Warning("equipment", "'" + engine::Printable(Object().Name()) + "': slot " +
                                              std::to_string(_slotNamber) +
                                              " is not one of the 9 slots (0 to 8): the item goes to the inventory");
    }
    // An occupied slot is never overwritten. If slot 3 already holds an item, a new item for slot
    // 3 is appended to the list and the worn one stays.
    if (!slotKnown || AllScore::_SlotsAll->ContainsKey(_slotNamber)) {
        AllScore::_ItemObgAllInventa->push_back(std::move(_svObj));
    } else {
        AllScore::_SlotsAll->Set(_slotNamber, std::move(_svObj));
    }
    EventMenu::CharPlassItemUpdate();
}

const engine::Picture* PicUpItem::FindIcon(const SaveItemObg& record) {
    if (!record._iconName) return nullptr;
    for (const engine::Picture* p : AllScore::_allItemSprite) {
        if (p && p->name == *record._iconName) return p;
    }
    return nullptr;
}

}  // namespace outpost
