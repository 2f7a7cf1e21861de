#pragma once
// The camp's stock pile: a trigger volume the player walks into to deliver.
// Each entry, in order: the count of extra lives taken starts again; the
// backpack empties into the treasury and gets its normal free volume back
// (which also ends a doubled backpack); at most one character level is
// gained, none at SaveValues::kMaxCharacterLevel (experience beyond the
// requirement waits for the next entry, even
// with an empty backpack); the camp becomes the respawn point; the mark on
// the inventory button that tells an upgrade is affordable is refreshed.
// The save itself is written by the camp zone around it.
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "game/equipment/BackpackScreen.h"

namespace outpost {

class StockPile : public engine::ComponentOf<StockPile> {
public:
    engine::SceneObject* campSavePosition = nullptr;       // the respawn point (required)
    BackpackScreen* backpackScreen = nullptr;      // looked up in the scene when not set

    void OnTriggerEnter(engine::Collider& other) override;
    void DeclareFields(engine::Fields& f) override {
        f("campSavePosition", campSavePosition)("backpackScreen", backpackScreen);
    }
    std::string CheckFields() const override;

    void AddToInventory();
    void SavePosition();
    // Every characteristic of the character times 1.2 (one level).
    static void RaiseLevel();
};

}  // namespace outpost
