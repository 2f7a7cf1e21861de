#include "apps/play/play_state.h"

#include "engine/scene/enum_names.h"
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

// One overload per kind of AllScore field; records go through their member
// descriptions, so a member added to a record is seen here without edits.
PlayValue ValueOf(bool& v) { return PlayValue::Bool(v); }
PlayValue ValueOf(int& v) { return PlayValue::Number(v); }
PlayValue ValueOf(float& v) { return PlayValue::Number(v); }
PlayValue ValueOf(engine::Vec3& v) { return PlayValue::Vector({v.x, v.y, v.z}); }

template <class E>
    requires std::is_enum_v<E>
PlayValue ValueOf(E& e) {
    engine::FieldSlot slot{"", &e, engine::FieldTraits<E>::Ops()};
    return FromSlot(slot);
}

template <class R>
PlayValue ValueOf(outpost::Ref<R>& r);

template <class R>
PlayValue ValueOf(std::vector<outpost::Ref<R>>& list) {
    PlayValue out = PlayValue::List();
    for (std::size_t i = 0; i < list.size(); ++i) out.Add(std::to_string(i), ValueOf(list[i]));
    return out;
}

template <class V>
PlayValue ValueOf(outpost::Dictionary<int, V>& map) {
    PlayValue out = PlayValue::Map();
    for (auto& e : map.Entries()) out.Add(std::to_string(e.key), ValueOf(e.value));
    return out;
}

PlayValue ValueOf(outpost::Queue<int>& queue) {
    PlayValue out = PlayValue::List();
    for (std::size_t i = 0; i < queue.size(); ++i) out.Add(std::to_string(i), PlayValue::Number(queue[i]));
    return out;
}

// Templates and pictures by name.
template <class T>
PlayValue ValueOf(std::vector<const T*>& items) {
    PlayValue out = PlayValue::List();
    for (std::size_t i = 0; i < items.size(); ++i) {
        std::string name;
        if (items[i]) {
            if constexpr (std::is_base_of_v<engine::Asset, T>) {
                name = items[i]->name;
            } else {
                name = items[i]->Name();
            }
        }
        out.Add(std::to_string(i), items[i] ? PlayValue::String(name) : PlayValue::Null());
    }
    return out;
}

template <class R>
PlayValue ValueOf(outpost::Ref<R>& r) {
    if (!r) return PlayValue::Null();
    if constexpr (std::is_class_v<R> && requires(R& rec, engine::Fields& f) { outpost::DescribeRecord(rec, f); }) {
        engine::Fields f;
        outpost::DescribeRecord(*r, f);
        return FromFields(f.Slots());
    } else {
        return ValueOf(*r);
    }
}

}  // namespace

PlayValue StateValue() {
    PlayValue s = PlayValue::Record();
    outpost::AllScore::EachField([&s](const char* name, auto& field) { s.Add(name, ValueOf(field)); });
    return s;
}

}  // namespace outpost_play
