/*
 * Moves the saved values between the static GameState and a SavedGame record, in both directions.
 * Scalars are copied, while the references end up pointing at the same objects on both sides, so a
 * change to an object made through one is seen through the other. MissingReference finds a null
 * reference before the record is used.
 */
#include "game/state/SavedGame.h"

#include "game/state/GameState.h"
#include "game/state/SaveSchema.h"

namespace outpost {

SavedGame SavedGame::FromState() {
    SavedGame data;
    data.tutorialShown = GameState::tutorialShown;
    data.unusedInt = 0;
    data.playTime = GameState::playTime;
    data.character = GameState::character;
    // Set whatever the state says, so that applying this record later marks the state as having a
    // save.
    data.saveExists = true;
    data.lastSavedScene = GameState::lastSavedScene;
    data.sceneToLoad = GameState::sceneToLoad;
    data.lastPositionX = GameState::lastSavedPosition.x;
    data.lastPositionY = GameState::lastSavedPosition.y;
    data.lastPositionZ = GameState::lastSavedPosition.z;
    data.equipped = GameState::equipped;
    data.inventory = GameState::inventory;
    data.productionSites = GameState::productionSites;
    data.fixedSites = GameState::fixedSites;
    data.characteristics = GameState::characteristics;
    data.backpack = GameState::backpack;
    data.treasury = GameState::treasury;
    data.dungeonCooldowns = GameState::dungeonCooldowns;
    return data;
}

void SavedGame::ApplyToState() const {
    GameState::playTime = playTime;
    GameState::tutorialShown = tutorialShown;
    GameState::saveExists = saveExists;
    GameState::character = character;
    GameState::lastSavedScene = lastSavedScene;
    GameState::sceneToLoad = sceneToLoad;
    GameState::lastSavedPosition = engine::Vec3(lastPositionX, lastPositionY, lastPositionZ);

    // Copied without a null test: a null reference here replaces the state's object with null.
    GameState::equipped = equipped;
    GameState::inventory = inventory;
    GameState::fixedSites = fixedSites;
    GameState::productionSites = productionSites;
    GameState::characteristics = characteristics;
    GameState::backpack = backpack;
    GameState::treasury = treasury;
    GameState::dungeonCooldowns = dungeonCooldowns;
    GameState::loadPending = false;
}

const char* SavedGame::MissingReference() const {
    const char* missing = nullptr;
    save::VisitFields(*this, [&](const char* name, const auto& member) {
        if constexpr (save::IsRef<std::remove_cvref_t<decltype(member)>>::value) {
            // The visit runs through every member, so only the first name is kept: with inventory
            // and treasury both null the result is "_ItemObgAllInventa", the file's name for
            // inventory.
            if (!missing && !member) missing = name;
        }
    });
    return missing;
}

}  // namespace outpost
