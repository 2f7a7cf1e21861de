#pragma once
// A production site of the camp: a sawmill, stone quarry or ore mine.
//
// Not bought, it shows its not-built look (_prev) and the player's entry
// offers it for sale (ByBuilding, with the CostBuilding on the same object).
// Bought, it shows its built look (_zamena) and its state lives in the saved
// record AllScore::_buildingHomeSave[scene][_listNamber]: the first twelve
// fields below are only the start values the purchase copies into it. While
// its scene is loaded it adds the record's _miningInSec every _speedProduction
// seconds of real time (so also while the game is paused), up to the
// capacity; the cycle after the one that filled the storage announces it once
// (ready queue and FinishWarkPanel notice), until the product is taken.
//
// The site finds its record again on start, on the check-building event and
// on the player's entry; so a scene loaded by any route (the menu, a
// dungeon's exit) shows and runs its bought buildings.
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "game/state/Records.h"

namespace outpost {

class BuildingPanal;

class BuildingHome : public engine::ComponentOf<BuildingHome> {
public:
    Building _building = Building::Sawmill;
    float _amountProduced = 0.0f;
    float _storegeVolume = 0.0f;
    float _level = 0.0f;
    float _maxLevel = 0.0f;
    float _miningInSec = 0.0f;      // product added per production cycle
    float _speedProduction = 0.0f;  // seconds of real time per cycle
    float _startCostGoldUpgrade = 0.0f;
    float _costGoldUpgrade = 0.0f;  // set to _startCostGoldUpgrade on start
    float _costAutoGet = 0.0f;      // carried into the record; nothing reads it
    bool _active = false;           // bought
    int _identifNamber = 0;         // from the IdentifiD on the same object, on start

    int _listNamber = 0;  // index of the record in its scene's list
    engine::SceneObject* _prev = nullptr;    // not-built look
    engine::SceneObject* _zamena = nullptr;  // built look
    bool _endProdact = false;  // the full storage was announced; not saved

    // Handler of the check-building event: a found record makes the site
    // bought, built-looking and producing.
    void CheckBuilding();
    // Finds the record of this site in the loaded scene's list by its
    // identification number (the first match wins).
    bool CheckactiveOrNo();
    void Zamena();
    // (Re)starts the production cycle.
    void ProdGet();
    void UpAfterSave(int listnam);
    // Text id of this kind's "finished work" notice; 0 for other kinds.
    int TextretBuilding() const;
    // The saved record this site addresses, or null.
    BuildingHomesSave* Record() const;

    void DeclareFields(engine::Fields& f) override;
    std::string CheckFields() const override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    engine::Routine Prodact();
    BuildingPanal* Panel();

    engine::Weak<BuildingPanal> _buildingPanal;
};

}  // namespace outpost
