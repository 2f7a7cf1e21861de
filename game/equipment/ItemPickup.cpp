/*
 * Turns an item the player touches into a saved record and removes its object from the world. The
 * trigger handler lets the template build the record, then files it in GameState: worn when the
 * slot number is valid and vacant, otherwise at the end of the inventory. The hint and the bonus
 * event come after the record is stored. The icon lookup stands apart and only reads
 * GameState::itemIcons.
 */
#include "game/equipment/ItemPickup.h"

#include "engine/core/log.h"
#include "engine/core/printable.h"
#include "engine/physics/collider.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/shell/EventHub.h"
#include "game/shell/HintLine.h"
#include "game/shell/PanelUi.h"
#include "game/shell/TextBinding.h"
#include "game/state/GameState.h"

namespace outpost {

OUTPOST_COMPONENT(ItemPickup)

namespace {
constexpr int kItemHintSeconds = 3;
}  // namespace

void ItemPickup::OnStart() { itemRecord = GetComponent<ItemTemplate>(); }

void ItemPickup::OnTriggerEnter(engine::Collider& other) {
    // Without a template beside it the contact is ignored and the object stays where it is.
    if (picked_ || !other.Object().CompareTag("Player") || !itemRecord) return;
    picked_ = true;
    AddToInventory();
    GetRuntime().Destroy(&Object());
}

void ItemPickup::AddToInventory() {
    PutIntoSlotOrInventory(static_cast<int>(itemRecord->slot), itemRecord->ToSaveRecord());
}

void ItemPickup::PutIntoSlotOrInventory(int slotNumber, Ref<SavedItem> savedItem) {
    // Only a slot of the nine is ever equipped: an item made in code with
    // another one is kept in the inventory.
    const bool slotKnown = slotNumber >= 0 && slotNumber <= static_cast<int>(SlotItem::Steel);
    if (!slotKnown) {
        engine::Log::Warning("equipment", "'" + engine::Printable(Object().Name()) + "': slot " +
                                              std::to_string(slotNumber) +
                                              " is not one of the 9 slots (0 to 8): the item goes to the inventory");
    }
    // Read first, because savedItem is moved away in either branch below and is null after that.
    const std::string name = panel_ui::ItemName(savedItem->nameId);
    const bool putOn = slotKnown && !GameState::equipped->ContainsKey(slotNumber);
    if (putOn) {
        GameState::equipped->Set(slotNumber, std::move(savedItem));
    } else {
        GameState::inventory->push_back(std::move(savedItem));
    }
    HintLine::Tell(GetRuntime(), AppTextWith(putOn ? AppTextId::ItemPickedUpAndPutOn : AppTextId::ItemPickedUp, name),
                   kItemHintSeconds);
    // Sent last, so a listener that reads GameState already finds the new record there.
    EventHub::ItemBonusesChanged();
}

const engine::Picture* ItemPickup::FindIcon(const SavedItem& record) {
    if (!record.iconName) return nullptr;
    for (const engine::Picture* p : GameState::itemIcons) {
        if (p && p->name == *record.iconName) return p;
    }
    return nullptr;
}

}  // namespace outpost
