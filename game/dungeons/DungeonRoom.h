#pragma once
// A dungeon room's entry trigger (a trigger volume on the same object).
//
// On start the room's pack (enemyGroup) is hidden. Each time a collider
// tagged "Player" walks in, the room's position becomes the revival point
// inside the dungeon (GameState::dungeonEntrancePosition), startRoom runs and a
// watch starts: every 0.05 real seconds it looks for active objects tagged
// "Enemy" anywhere in the scene, and the first time it finds none, endRoom
// runs and the watch ends. Packs still hidden are not found, every other
// active enemy of the scene keeps the room open. The room does not remember
// being cleared: walking in again starts it again.
//
// What the two events do is designer data: calls bound in the content like a
// button's ("SceneObject.SetActive(true)" on the pack, "(false)" on a door,
// a gift chest's GiftChest.OpenGift). The game never shows the pack itself.
#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/actions.h"

namespace outpost {

class DungeonRoom : public engine::ComponentOf<DungeonRoom> {
public:
    static constexpr double kWatchSeconds = 0.05;

    engine::SceneObject* enemyGroup = nullptr;  // optional
    engine::ui::BoundCalls startRoom;
    engine::ui::BoundCalls endRoom;
    std::vector<engine::SceneObject*> allEnemies;  // the latest search

    // How many times each event ran, for tests and play scripts.
    int startCount = 0;
    int endCount = 0;

    void OnCreate() override;
    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void DeclareFields(engine::Fields& f) override;

private:
    engine::Routine RoomExit();
    void FindEnemies();
};

}  // namespace outpost
