#include "apps/play/play_state.h"

#include "engine/content/enum_names.h"
#include "game/state/AllScore.h"
#include "game/state/RecordFields.h"

namespace outpost {
// Interim: record members for queries until the records describe themselves.
inline void DescribeRecord(Kazna& k, engine::Fields& f) {
    f("_lvPresNeedDust", k._lvPresNeedDust)("_LvPers", k._LvPers)("_dustTotal", k._dustTotal)("_goldTotal", k._goldTotal)(
        "_treeTotal", k._treeTotal)("_stonesTotal", k._stonesTotal)("_steelTotal", k._steelTotal);
}
inline void DescribeRecord(BackPac& b, engine::Fields& f) {
    f("_levelBacPac", b._levelBacPac)("_costUpgrade", b._costUpgrade)("_gold_Start_cost_Upgrade", b._gold_Start_cost_Upgrade)(
        "_dust", b._dust)("_gold", b._gold)("_tree", b._tree)("_stone", b._stone)("_steel", b._steel)(
        "_maxBackAPcTemp", b._maxBackAPcTemp)("_maxBackPacUpgrade", b._maxBackPacUpgrade);
}
inline void DescribeRecord(Characteristic& c, engine::Fields& f) {
    f("_chHelth", c._chHelth)("_chSpeedMove", c._chSpeedMove)("_chArmor", c._chArmor)("_chRegen", c._chRegen)(
        "_chAtacaDamade", c._chAtacaDamade)("_chSpeedAtaka", c._chSpeedAtaka)("_chTreesGet", c._chTreesGet)(
        "_chStoneGet", c._chStoneGet)("_chlStellGet", c._chlStellGet);
}
inline void DescribeRecord(SaveItemObg& i, engine::Fields& f) {
    f("_nameItem", i._nameItem)("_iconName", i._iconName)("_slotItem", i._slotItem)("_itemCategory", i._itemCategory)(
        "_excluCategory", i._excluCategory)("_weaponToolChouse", i._weaponToolChouse)("_levelItem", i._levelItem)(
        "_maxLevelItem", i._maxLevelItem)("_startCost", i._startCost)("_cost", i._cost)("_achivkaList", i._achivkaList);
}
inline void DescribeRecord(BuildingHomesSave& b, engine::Fields& f) {
    f("_building", b._building)("_amountProduced", b._amountProduced)("_storegeVolume", b._storegeVolume)("_level", b._level)(
        "_maxLevel", b._maxLevel)("_miningInSec", b._miningInSec)("_speedProduction", b._speedProduction)(
        "_startCostGoldUpgrade", b._startCostGoldUpgrade)("_costGoldUpgrade", b._costGoldUpgrade)("_costAutoGet", b._costAutoGet)(
        "_active", b._active)("_identifNamber", b._identifNamber);
}
inline void DescribeRecord(BuildingNoUpdateSave& b, engine::Fields& f) {
    f("_building", b._building)("_identifNamber", b._identifNamber)("_active", b._active);
}
inline void DescribeRecord(DangeEnterSave& d, engine::Fields& f) { f("_timeWiate", d._timeWiate)("_timeEnter", d._timeEnter); }
}  // namespace outpost

namespace outpost_play {
namespace {

using outpost::AllScore;

template <class E>
PlayValue EnumValue(E e) {
    engine::FieldSlot slot{"", &e, engine::FieldTraits<E>::Ops()};
    return FromSlot(slot);
}

PlayValue Vec(const engine::Vec3& v) { return PlayValue::Vector({v.x, v.y, v.z}); }

template <class T>
PlayValue Scalar(T& v) {
    engine::FieldSlot slot{"", &v, engine::FieldTraits<T>::Ops()};
    return FromSlot(slot);
}

// Records through their member descriptions.
template <class R>
PlayValue RecordValue(const outpost::Ref<R>& r) {
    if (!r) return PlayValue::Null();
    engine::Fields f;
    outpost::DescribeRecord(*r, f);
    return FromFields(f.Slots());
}

template <class R>
PlayValue ListValue(const outpost::Ref<outpost::List<R>>& list) {
    if (!list) return PlayValue::Null();
    PlayValue out = PlayValue::List();
    for (std::size_t i = 0; i < list->size(); ++i) out.Add(std::to_string(i), RecordValue((*list)[i]));
    return out;
}

template <class V, class F>
PlayValue MapValue(const outpost::Ref<outpost::Dictionary<int, V>>& map, F&& value) {
    if (!map) return PlayValue::Null();
    PlayValue out = PlayValue::Map();
    for (const auto& e : map->Entries()) out.Add(std::to_string(e.key), value(e.value));
    return out;
}

}  // namespace

PlayValue StateValue() {
    PlayValue s = PlayValue::Record();
    s.Add("_kazna", RecordValue(AllScore::_kazna));
    s.Add("_bacPac", RecordValue(AllScore::_bacPac));
    s.Add("_characteristic", RecordValue(AllScore::_characteristic));
    s.Add("_totaltHelth", Scalar(AllScore::_totaltHelth));
    s.Add("_totalSpeedMove", Scalar(AllScore::_totalSpeedMove));
    s.Add("_totalArmor", Scalar(AllScore::_totalArmor));
    s.Add("_totalRegen", Scalar(AllScore::_totalRegen));
    s.Add("_totalAtacaDamage", Scalar(AllScore::_totalAtacaDamage));
    s.Add("_totalSpeedAtaka", Scalar(AllScore::_totalSpeedAtaka));
    s.Add("_totalTreesGet", Scalar(AllScore::_totalTreesGet));
    s.Add("_totalStoneGet", Scalar(AllScore::_totalStoneGet));
    s.Add("_totalStellGet", Scalar(AllScore::_totalStellGet));
    s.Add("_SlotsAll", MapValue(AllScore::_SlotsAll, [](const auto& item) { return RecordValue(item); }));
    s.Add("_ItemObgAllInventa", ListValue(AllScore::_ItemObgAllInventa));
    s.Add("_buildingHomeSave", MapValue(AllScore::_buildingHomeSave, [](const auto& l) { return ListValue(l); }));
    s.Add("_buildingNoUpdateSave", MapValue(AllScore::_buildingNoUpdateSave, [](const auto& l) { return ListValue(l); }));
    s.Add("_dangeOpen", MapValue(AllScore::_dangeOpen, [](const auto& d) { return RecordValue(d); }));
    s.Add("_dungeonActive", Scalar(AllScore::_dungeonActive));
    s.Add("_dangeEnterPosition", Vec(AllScore::_dangeEnterPosition));
    s.Add("_selPers", EnumValue(AllScore::_selPers));
    s.Add("_saveHave", Scalar(AllScore::_saveHave));
    s.Add("_levelLastSave", Scalar(AllScore::_levelLastSave));
    s.Add("_scenLoad", Scalar(AllScore::_scenLoad));
    s.Add("_lastPlayerSavePosition", Vec(AllScore::_lastPlayerSavePosition));
    s.Add("_tutorSow", Scalar(AllScore::_tutorSow));
    s.Add("_tempTimerInGame", Scalar(AllScore::_tempTimerInGame));
    s.Add("_loadGameWate", Scalar(AllScore::_loadGameWate));
    s.Add("LangSel", Scalar(AllScore::LangSel));
    s.Add("_enemyAtaka", PlayValue::Number(static_cast<double>(AllScore::_enemyAtaka.size())));
    s.Add("_redyAutoget", PlayValue::Number(static_cast<double>(AllScore::_redyAutoget.size())));
    s.Add("_saveHomeZone", Scalar(AllScore::_saveHomeZone));
    s.Add("_autogetPanel", Scalar(AllScore::_autogetPanel));
    s.Add("_backPacUp", Scalar(AllScore::_backPacUp));
    s.Add("_playerDeathsNamber", Scalar(AllScore::_playerDeathsNamber));
    s.Add("_canDeath", Scalar(AllScore::_canDeath));
    s.Add("_adsSelect", EnumValue(AllScore::_adsSelect));
    s.Add("_pauseAds", Scalar(AllScore::_pauseAds));
    s.Add("_videoAdsGet", Scalar(AllScore::_videoAdsGet));
    s.Add("_showAds", Scalar(AllScore::_showAds));
    s.Add("_timerAds", Scalar(AllScore::_timerAds));
    s.Add("_defaltHelthNonMoveEnemy", Scalar(AllScore::_defaltHelthNonMoveEnemy));
    s.Add("_dustNonMoveEnemy", Scalar(AllScore::_dustNonMoveEnemy));
    s.Add("_levelUpEnemy", Scalar(AllScore::_levelUpEnemy));
    s.Add("_backPAc_Upgrade", Scalar(AllScore::_backPAc_Upgrade));
    s.Add("_costTrees", Scalar(AllScore::_costTrees));
    s.Add("_costStones", Scalar(AllScore::_costStones));
    s.Add("_costSteel", Scalar(AllScore::_costSteel));
    s.Add("_levelUp", Scalar(AllScore::_levelUp));
    s.Add("_startHelth", Scalar(AllScore::_startHelth));
    s.Add("_startSpeedMove", Scalar(AllScore::_startSpeedMove));
    s.Add("_startArmor", Scalar(AllScore::_startArmor));
    s.Add("_startRegen", Scalar(AllScore::_startRegen));
    s.Add("_startAtacaDamade", Scalar(AllScore::_startAtacaDamade));
    s.Add("_startSpeedataka", Scalar(AllScore::_startSpeedataka));
    s.Add("_StartTreesGet", Scalar(AllScore::_StartTreesGet));
    s.Add("_startStoneGet", Scalar(AllScore::_startStoneGet));
    s.Add("_startStellGet", Scalar(AllScore::_startStellGet));
    return s;
}

}  // namespace outpost_play
