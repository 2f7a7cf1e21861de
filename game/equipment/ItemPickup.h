#pragma once
// An item lying in the world: beside its ItemTemplate and a trigger volume. When
// the player walks into it, it becomes a record, equipped at once when its
// slot is free, else appended to the inventory, and the world copy goes.
#include "engine/scene/component.h"
#include "game/equipment/ItemTemplate.h"

namespace outpost {

class ItemPickup : public engine::ComponentOf<ItemPickup> {
public:
    ItemTemplate* itemRecord = nullptr;  // the ItemTemplate of the same object, looked up on start

    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // The icon of a record: the first picture of GameState::itemIcons
    // named as its iconName; null when none is (or the record has no name).
    static const engine::Picture* FindIcon(const SavedItem& record);

private:
    void AddToInventory();
    void PutIntoSlotOrInventory(int slotNumber, Ref<SavedItem> savedItem);

    bool picked_ = false;  // a second contact in the same step takes nothing
};

}  // namespace outpost
