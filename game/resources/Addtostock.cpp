/*
 * Turns the player's entry into a delivery: the backpack empties into the treasury, which may
 * bring one level, then the respawn point is stored and the upgrade check runs on the new totals.
 * Backpack, treasury and characteristics are shared through AllScore.
 */
#include "game/resources/Addtostock.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/flow/EventMenu.h"
#include "game/state/AllScore.h"
#include "game/state/LevelUp.h"

namespace outpost {

OUTPOST_COMPONENT(Addtostock)

std::string Addtostock::CheckFields() const {
    if (!_homSavePos) return "no respawn point (_homSavePos)";
    return {};
}

void Addtostock::OnTriggerEnter(engine::Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    AllScore::_playerDeathsNamber = 0;
    AddInventar();
    Saveposition();
    if (!_inventarUpgrade) _inventarUpgrade = GetRuntime().FindObjectOfType<InventarUpgrade>();
    if (_inventarUpgrade) _inventarUpgrade->CheckUpgradeReady();
}

void Addtostock::AddInventar() {
    if (!AllScore::_bacPac || !AllScore::_kazna) return;
    BackPac& bag = *AllScore::_bacPac;
    Kazna& kazna = *AllScore::_kazna;
    kazna._steelTotal += bag._steel;
    kazna._dustTotal += bag._dust;
    kazna._goldTotal += bag._gold;
    kazna._treeTotal += bag._tree;
    kazna._stonesTotal += bag._stone;
    // Cleared only after all five amounts have been added to the totals; earlier, the delivery
    // would be lost.
    bag._gold = bag._tree = bag._stone = bag._steel = bag._dust = 0.0f;
    bag._maxBackAPcTemp = bag._maxBackPacUpgrade;
    // The old need is subtracted before it grows. With 500 dust, a need of 200 and a factor of
    // 1.5, 300 dust stays and the next need is 300, which the next entry meets even with an empty
    // backpack.
    if (kazna._dustTotal >= kazna._lvPresNeedDust) {
        kazna._LvPers += 1;
        IpHarakteristika();
        kazna._dustTotal -= kazna._lvPresNeedDust;
        kazna._lvPresNeedDust *= AllScore::_levelUp;
    }
    EventMenu::BackPacGamePanelUpdate();
}

void Addtostock::Saveposition() {
    if (_homSavePos) AllScore::_lastPlayerSavePosition = _homSavePos->Position();
}

// Multiplies the stored values in place, so levels compound: at a factor of 1.1, 100 becomes 110,
// then 121.
void Addtostock::IpHarakteristika() {
    if (!AllScore::_characteristic) return;
    Characteristic& c = *AllScore::_characteristic;
    const float up = LevelUp::Stndart();
    for (float* v : {&c._chHelth, &c._chSpeedMove, &c._chArmor, &c._chRegen, &c._chAtacaDamade, &c._chSpeedAtaka,
                     &c._chTreesGet, &c._chStoneGet, &c._chlStellGet}) {
        *v *= up;
    }
}

}  // namespace outpost
