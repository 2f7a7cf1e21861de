#pragma once
// An item lying in the world: beside its ItemGO and a trigger volume. When
// the player walks into it, it becomes a record, equipped at once when its
// slot is free, else appended to the inventory, and the world copy goes.
#include "engine/scene/component.h"
#include "game/equipment/ItemGO.h"

namespace outpost {

class PicUpItem : public engine::ComponentOf<PicUpItem> {
public:
    ItemGO* _item = nullptr;  // the ItemGO of the same object, looked up on start

    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // The icon of a record: the first picture of AllScore::_allItemSprite
    // named as its _iconName; null when none is (or the record has no name).
    static const engine::Picture* FindIcon(const SaveItemObg& record);

private:
    void AdToInventar();
    void PuToOSlotInventar(int _slotNamber, Ref<SaveItemObg> _svObj);

    bool picked_ = false;  // a second contact in the same step takes nothing
};

}  // namespace outpost
