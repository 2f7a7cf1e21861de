#include "apps/outpost-save/save_json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <span>
#include <unordered_map>

namespace outpost::save_json {
namespace {

// --- enumeration names, indexed by value -----------------------------------

template <class E>
std::span<const char* const> Names();

#define OUTPOST_ENUM_NAMES(E, ...)                               \
    template <>                                                  \
    std::span<const char* const> Names<E>() {                    \
        static const char* const names[] = {__VA_ARGS__};        \
        return names;                                            \
    }
OUTPOST_ENUM_NAMES(SelPers, "boy", "girl")
OUTPOST_ENUM_NAMES(SlotItem, "Close", "weapon", "Glove", "Helmet", "Armor", "Boots", "Tree", "Stone", "Still")
OUTPOST_ENUM_NAMES(ItemCategory, "Clothes", "Weapon", "Tool")
OUTPOST_ENUM_NAMES(ExclusiveCategory, "Bronze", "Silver", "Gold", "Platinum")
OUTPOST_ENUM_NAMES(WeaponToolChouse, "Dubina", "molot", "kirka", "axe", "Pistolet", "Automat")
OUTPOST_ENUM_NAMES(UpgradeChouse, "SpeedAtaka", "SpeedMove", "AtakaDameg", "HelthPlass", "Armor", "Regen", "treeGet",
                   "stoneGet", "SteelGet")
OUTPOST_ENUM_NAMES(Building, "Sawmill", "StoneQuarry", "SteelOre", "Shop", "Bridge")
#undef OUTPOST_ENUM_NAMES

template <class E>
Json EnumJson(E e) {
    const int v = static_cast<int>(e);
    const auto names = Names<E>();
    Json out = Json::object();
    out["name"] = v >= 0 && static_cast<std::size_t>(v) < names.size() ? Json(names[v]) : Json(nullptr);
    out["value"] = v;
    return out;
}

Json FloatJson(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    // The shortest text of the float, read as a double: the JSON shows 0.1,
    // not 0.100000001490116.
    char text[32];
    const auto r = std::to_chars(text, text + sizeof text, f);
    *r.ptr = '\0';
    return std::strtod(text, nullptr);
}

// ============================================================================
// Writing

class Writer {
public:
    Json Root(const PlayerDataV& p) {
        Count(p._SlotsAll);
        Count(p._ItemObgAllInventa);
        Count(p._buildingHomeSave);
        Count(p._buildingNoUpdateSave);
        Count(p._characteristic);
        Count(p._bacPac);
        Count(p._kazna);
        Count(p._dangeOpen);

        Json j = Json::object();
        j["_tutorSow"] = p._tutorSow;
        j["SaveInt"] = p.SaveInt;
        j["_tempTimerInGame"] = FloatJson(p._tempTimerInGame);
        j["_selPers"] = EnumJson(p._selPers);
        j["_saveHave"] = p._saveHave;
        j["_levelLastSave"] = p._levelLastSave;
        j["_scenLoad"] = p._scenLoad;
        j["_playerLastPosX"] = FloatJson(p._playerLastPosX);
        j["_playerLastPosY"] = FloatJson(p._playerLastPosY);
        j["_playerLastPosZ"] = FloatJson(p._playerLastPosZ);
        j["_SlotsAll"] = Emit(p._SlotsAll);
        j["_ItemObgAllInventa"] = Emit(p._ItemObgAllInventa);
        j["_buildingHomeSave"] = Emit(p._buildingHomeSave);
        j["_buildingNoUpdateSave"] = Emit(p._buildingNoUpdateSave);
        j["_characteristic"] = Emit(p._characteristic);
        j["_bacPac"] = Emit(p._bacPac);
        j["_kazna"] = Emit(p._kazna);
        j["_dangeOpen"] = Emit(p._dangeOpen);
        return j;
    }

private:
    // Counting visits: children are visited on the first visit only.
    template <class T>
    void Count(const Ref<T>& r) {
        if (!r) return;
        if (seen_[r.get()]++ > 0) return;
        CountChildren(*r);
    }
    template <class T>
    void CountChildren(const List<T>& l) {
        for (const auto& e : l) Count(e);
    }
    template <class V>
    void CountChildren(const Dictionary<int, V>& d) {
        for (const auto& e : d.Entries()) Count(e.value);
    }
    void CountChildren(const SaveItemObg& x) { Count(x._achivkaList); }
    template <class T>
    void CountChildren(const T&) {}

    template <class T>
    Json Emit(const Ref<T>& r) {
        if (!r) return nullptr;
        if (const auto it = ids_.find(r.get()); it != ids_.end()) return Json{{"$ref", it->second}};
        int id = 0;
        if (seen_[r.get()] > 1) {
            id = static_cast<int>(ids_.size()) + 1;
            ids_[r.get()] = id;
        }
        return Body(*r, id);
    }

    static Json Wrap(Json values, int id) {
        if (id == 0) return values;
        Json j = Json::object();
        j["$id"] = id;
        j["$values"] = std::move(values);
        return j;
    }
    static Json Object(int id) {
        Json j = Json::object();
        if (id != 0) j["$id"] = id;
        return j;
    }

    template <class T>
    Json Body(const List<T>& l, int id) {
        Json a = Json::array();
        for (const auto& e : l) a.push_back(Emit(e));
        return Wrap(std::move(a), id);
    }
    template <class V>
    Json Body(const Dictionary<int, V>& d, int id) {
        Json a = Json::array();
        for (const auto& e : d.Entries()) {
            Json pair = Json::object();
            pair["key"] = e.key;
            pair["value"] = Emit(e.value);
            a.push_back(std::move(pair));
        }
        return Wrap(std::move(a), id);
    }
    Json Body(const SaveItemObg& x, int id) {
        Json j = Object(id);
        j["_nameItem"] = x._nameItem;
        j["_iconName"] = x._iconName;
        j["_slotItem"] = EnumJson(x._slotItem);
        j["_itemCategory"] = EnumJson(x._itemCategory);
        j["_excluCategory"] = EnumJson(x._excluCategory);
        j["_weaponToolChouse"] = EnumJson(x._weaponToolChouse);
        j["_levelItem"] = x._levelItem;
        j["_maxLevelItem"] = x._maxLevelItem;
        j["_startCost"] = x._startCost;
        j["_cost"] = x._cost;
        j["_achivkaList"] = Emit(x._achivkaList);
        return j;
    }
    Json Body(const Achivka& x, int id) {
        Json j = Object(id);
        j["_upgradeChouse"] = EnumJson(x._upgradeChouse);
        j["_point"] = FloatJson(x._point);
        j["_upgrade"] = x._upgrade;
        return j;
    }
    Json Body(const BuildingHomesSave& x, int id) {
        Json j = Object(id);
        j["_building"] = EnumJson(x._building);
        j["_amountProduced"] = FloatJson(x._amountProduced);
        j["_storegeVolume"] = FloatJson(x._storegeVolume);
        j["_level"] = FloatJson(x._level);
        j["_maxLevel"] = FloatJson(x._maxLevel);
        j["_miningInSec"] = FloatJson(x._miningInSec);
        j["_speedProduction"] = FloatJson(x._speedProduction);
        j["_startCostGoldUpgrade"] = FloatJson(x._startCostGoldUpgrade);
        j["_costGoldUpgrade"] = FloatJson(x._costGoldUpgrade);
        j["_costAutoGet"] = FloatJson(x._costAutoGet);
        j["_active"] = x._active;
        j["_identifNamber"] = x._identifNamber;
        return j;
    }
    Json Body(const BuildingNoUpdateSave& x, int id) {
        Json j = Object(id);
        j["_building"] = EnumJson(x._building);
        j["_identifNamber"] = x._identifNamber;
        j["_active"] = x._active;
        return j;
    }
    Json Body(const Characteristic& x, int id) {
        Json j = Object(id);
        j["_chHelth"] = FloatJson(x._chHelth);
        j["_chSpeedMove"] = FloatJson(x._chSpeedMove);
        j["_chArmor"] = FloatJson(x._chArmor);
        j["_chRegen"] = FloatJson(x._chRegen);
        j["_chAtacaDamade"] = FloatJson(x._chAtacaDamade);
        j["_chSpeedAtaka"] = FloatJson(x._chSpeedAtaka);
        j["_chTreesGet"] = FloatJson(x._chTreesGet);
        j["_chStoneGet"] = FloatJson(x._chStoneGet);
        j["_chlStellGet"] = FloatJson(x._chlStellGet);
        return j;
    }
    Json Body(const BackPac& x, int id) {
        Json j = Object(id);
        j["_levelBacPac"] = x._levelBacPac;
        j["_costUpgrade"] = FloatJson(x._costUpgrade);
        j["_gold_Start_cost_Upgrade"] = FloatJson(x._gold_Start_cost_Upgrade);
        j["_dust"] = FloatJson(x._dust);
        j["_gold"] = FloatJson(x._gold);
        j["_tree"] = FloatJson(x._tree);
        j["_stone"] = FloatJson(x._stone);
        j["_steel"] = FloatJson(x._steel);
        j["_maxBackAPcTemp"] = FloatJson(x._maxBackAPcTemp);
        j["_maxBackPacUpgrade"] = FloatJson(x._maxBackPacUpgrade);
        return j;
    }
    Json Body(const Kazna& x, int id) {
        Json j = Object(id);
        j["_lvPresNeedDust"] = FloatJson(x._lvPresNeedDust);
        j["_LvPers"] = x._LvPers;
        j["_dustTotal"] = FloatJson(x._dustTotal);
        j["_goldTotal"] = FloatJson(x._goldTotal);
        j["_treeTotal"] = FloatJson(x._treeTotal);
        j["_stonesTotal"] = FloatJson(x._stonesTotal);
        j["_steelTotal"] = FloatJson(x._steelTotal);
        return j;
    }
    Json Body(const DangeEnterSave& x, int id) {
        Json j = Object(id);
        j["_timeWiate"] = x._timeWiate;
        j["_timeEnter"] = x._timeEnter;
        return j;
    }

    std::unordered_map<const void*, int> seen_;
    std::unordered_map<const void*, int> ids_;
};

// ============================================================================
// Reading

class Reader {
public:
    bool Root(const Json& j, PlayerDataV& out) {
        PlayerDataV p;
        Fields f{j, "", *this};
        if (!f.Check({"_tutorSow", "SaveInt", "_tempTimerInGame", "_selPers", "_saveHave", "_levelLastSave", "_scenLoad",
                      "_playerLastPosX", "_playerLastPosY", "_playerLastPosZ", "_SlotsAll", "_ItemObgAllInventa",
                      "_buildingHomeSave", "_buildingNoUpdateSave", "_characteristic", "_bacPac", "_kazna",
                      "_dangeOpen"})) {
            return false;
        }
        const bool ok = f.Bool("_tutorSow", p._tutorSow) && f.Int("SaveInt", p.SaveInt) &&
                        f.Float("_tempTimerInGame", p._tempTimerInGame) && f.Enum("_selPers", p._selPers) &&
                        f.Bool("_saveHave", p._saveHave) && f.Int("_levelLastSave", p._levelLastSave) &&
                        f.Int("_scenLoad", p._scenLoad) && f.Float("_playerLastPosX", p._playerLastPosX) &&
                        f.Float("_playerLastPosY", p._playerLastPosY) && f.Float("_playerLastPosZ", p._playerLastPosZ) &&
                        f.Ref("_SlotsAll", p._SlotsAll) && f.Ref("_ItemObgAllInventa", p._ItemObgAllInventa) &&
                        f.Ref("_buildingHomeSave", p._buildingHomeSave) &&
                        f.Ref("_buildingNoUpdateSave", p._buildingNoUpdateSave) &&
                        f.Ref("_characteristic", p._characteristic) && f.Ref("_bacPac", p._bacPac) &&
                        f.Ref("_kazna", p._kazna) && f.Ref("_dangeOpen", p._dangeOpen);
        if (!ok) return false;
        out = std::move(p);
        return true;
    }

    std::string error;

private:
    enum class Kind {
        Item, Achivka, Homes, NoUpdate, Characteristic, BackPac, Kazna, Dange,
        ListItems, ListAchivka, ListHomes, ListNoUpdate, DictSlots, DictHomes, DictNoUpdate, DictDange,
    };
    template <class T> static constexpr Kind KindOf();

    struct Made {
        std::shared_ptr<void> object;
        Kind kind;
    };

    bool Fail(const std::string& path, const std::string& what) {
        error = (path.empty() ? std::string("top level") : path) + ": " + what;
        return false;
    }

    // The members of one JSON object, read by name.
    struct Fields {
        const Json& j;
        std::string path;
        Reader& r;

        std::string At(const char* name) const { return path.empty() ? name : path + "." + name; }

        // Exactly these members (and "$id") must be there.
        bool Check(std::initializer_list<const char*> names) {
            if (!j.is_object()) return r.Fail(path, "expected an object");
            for (const char* n : names) {
                if (!j.contains(n)) return r.Fail(path, std::string("missing member ") + n);
            }
            for (const auto& [key, value] : j.items()) {
                if (key == "$id") continue;
                bool known = false;
                for (const char* n : names) known = known || key == n;
                if (!known) return r.Fail(path, "unknown member " + key);
            }
            return true;
        }
        bool Bool(const char* name, bool& out) {
            const Json& v = j.at(name);
            if (!v.is_boolean()) return r.Fail(At(name), "expected true or false");
            out = v.get<bool>();
            return true;
        }
        bool Int(const char* name, int& out) { return r.IntValue(j.at(name), At(name), out); }
        bool Float(const char* name, float& out) { return r.FloatValue(j.at(name), At(name), out); }
        bool Str(const char* name, std::string& out) {
            const Json& v = j.at(name);
            if (v.is_null()) {
                out.clear();
                return true;
            }
            if (!v.is_string()) return r.Fail(At(name), "expected a string");
            out = v.get<std::string>();
            return true;
        }
        template <class E>
        bool Enum(const char* name, E& out) {
            return r.EnumValue(j.at(name), At(name), out);
        }
        template <class T>
        bool Ref(const char* name, outpost::Ref<T>& out) {
            return r.RefValue(j.at(name), At(name), out);
        }
    };

    bool IntValue(const Json& v, const std::string& path, int& out) {
        if (!v.is_number_integer()) return Fail(path, "expected an integer");
        const auto n = v.get<std::int64_t>();
        if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX)) {
            return Fail(path, "out of the Int32 range");
        }
        if (n < INT32_MIN || n > INT32_MAX) return Fail(path, "out of the Int32 range");
        out = static_cast<int>(n);
        return true;
    }

    bool FloatValue(const Json& v, const std::string& path, float& out) {
        if (v.is_string()) {
            const auto& s = v.get_ref<const std::string&>();
            if (s == "NaN") out = std::numeric_limits<float>::quiet_NaN();
            else if (s == "Infinity") out = std::numeric_limits<float>::infinity();
            else if (s == "-Infinity") out = -std::numeric_limits<float>::infinity();
            else return Fail(path, "expected a number, \"NaN\", \"Infinity\" or \"-Infinity\"");
            return true;
        }
        if (!v.is_number()) return Fail(path, "expected a number");
        const double d = v.get<double>();
        const float f = static_cast<float>(d);
        if (std::isinf(f)) return Fail(path, "out of the Single range");
        out = f;
        return true;
    }

    template <class E>
    bool EnumValue(const Json& v, const std::string& path, E& out) {
        const auto names = Names<E>();
        auto byName = [&](const std::string& name) {
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (name == names[i]) {
                    out = static_cast<E>(i);
                    return true;
                }
            }
            return Fail(path, "unknown name " + name);
        };
        if (v.is_string()) return byName(v.get<std::string>());
        int n = 0;
        if (v.is_number()) {
            if (!IntValue(v, path, n)) return false;
            out = static_cast<E>(n);
            return true;
        }
        if (!v.is_object()) return Fail(path, "expected {\"name\", \"value\"}, a name or a number");
        for (const auto& [key, value] : v.items()) {
            if (key != "name" && key != "value") return Fail(path, "unknown member " + key);
        }
        if (v.contains("value")) {
            if (!IntValue(v.at("value"), path + ".value", n)) return false;
            out = static_cast<E>(n);
            return true;
        }
        if (v.contains("name") && v.at("name").is_string()) return byName(v.at("name").get<std::string>());
        return Fail(path, "needs a value or a name");
    }

    // A nullable reference: null, {"$ref": id}, or the object itself.
    template <class T>
    bool RefValue(const Json& v, const std::string& path, Ref<T>& out) {
        if (v.is_null()) {
            out.reset();
            return true;
        }
        if (v.is_object() && v.contains("$ref")) {
            if (v.size() != 1) return Fail(path, "a $ref object has no other members");
            const Json& id = v.at("$ref");
            if (!id.is_number_integer()) return Fail(path, "$ref must be a number");
            const auto it = made_.find(id.get<std::int64_t>());
            if (it == made_.end()) return Fail(path, "$ref " + id.dump() + " names no object seen before it");
            if (it->second.kind != KindOf<T>()) return Fail(path, "$ref " + id.dump() + " names an object of another type");
            out = std::static_pointer_cast<T>(it->second.object);
            return true;
        }
        auto made = std::make_shared<T>();
        const Json* body = &v;
        if (v.is_object() && v.contains("$id")) {
            const Json& id = v.at("$id");
            if (!id.is_number_integer()) return Fail(path, "$id must be a number");
            if (!made_.emplace(id.get<std::int64_t>(), Made{made, KindOf<T>()}).second) {
                return Fail(path, "$id " + id.dump() + " given twice");
            }
            if (v.contains("$values")) {
                if (v.size() != 2) return Fail(path, "an object with $values has only $id besides");
                body = &v.at("$values");
            }
        }
        if (!Body(*body, path, *made)) return false;
        out = std::move(made);
        return true;
    }

    template <class T>
    bool Body(const Json& a, const std::string& path, List<T>& out) {
        if (!a.is_array()) return Fail(path, "expected an array");
        for (std::size_t i = 0; i < a.size(); ++i) {
            Ref<T> x;
            if (!RefValue(a[i], path + "[" + std::to_string(i) + "]", x)) return false;
            out.push_back(std::move(x));
        }
        return true;
    }
    template <class V>
    bool Body(const Json& a, const std::string& path, Dictionary<int, V>& out) {
        if (!a.is_array()) return Fail(path, "expected an array of {\"key\", \"value\"}");
        for (std::size_t i = 0; i < a.size(); ++i) {
            const std::string at = path + "[" + std::to_string(i) + "]";
            Fields f{a[i], at, *this};
            if (!f.Check({"key", "value"})) return false;
            int key = 0;
            if (!f.Int("key", key)) return false;
            if (out.ContainsKey(key)) return Fail(at, "key " + std::to_string(key) + " appears twice");
            V value;
            if (!f.Ref("value", value)) return false;
            out.Add(key, std::move(value));
        }
        return true;
    }
    bool Body(const Json& j, const std::string& path, SaveItemObg& x) {
        Fields f{j, path, *this};
        return f.Check({"_nameItem", "_iconName", "_slotItem", "_itemCategory", "_excluCategory", "_weaponToolChouse",
                        "_levelItem", "_maxLevelItem", "_startCost", "_cost", "_achivkaList"}) &&
               f.Int("_nameItem", x._nameItem) && f.Str("_iconName", x._iconName) && f.Enum("_slotItem", x._slotItem) &&
               f.Enum("_itemCategory", x._itemCategory) && f.Enum("_excluCategory", x._excluCategory) &&
               f.Enum("_weaponToolChouse", x._weaponToolChouse) && f.Int("_levelItem", x._levelItem) &&
               f.Int("_maxLevelItem", x._maxLevelItem) && f.Int("_startCost", x._startCost) && f.Int("_cost", x._cost) &&
               f.Ref("_achivkaList", x._achivkaList);
    }
    bool Body(const Json& j, const std::string& path, Achivka& x) {
        Fields f{j, path, *this};
        return f.Check({"_upgradeChouse", "_point", "_upgrade"}) && f.Enum("_upgradeChouse", x._upgradeChouse) &&
               f.Float("_point", x._point) && f.Bool("_upgrade", x._upgrade);
    }
    bool Body(const Json& j, const std::string& path, BuildingHomesSave& x) {
        Fields f{j, path, *this};
        return f.Check({"_building", "_amountProduced", "_storegeVolume", "_level", "_maxLevel", "_miningInSec",
                        "_speedProduction", "_startCostGoldUpgrade", "_costGoldUpgrade", "_costAutoGet", "_active",
                        "_identifNamber"}) &&
               f.Enum("_building", x._building) && f.Float("_amountProduced", x._amountProduced) &&
               f.Float("_storegeVolume", x._storegeVolume) && f.Float("_level", x._level) &&
               f.Float("_maxLevel", x._maxLevel) && f.Float("_miningInSec", x._miningInSec) &&
               f.Float("_speedProduction", x._speedProduction) &&
               f.Float("_startCostGoldUpgrade", x._startCostGoldUpgrade) &&
               f.Float("_costGoldUpgrade", x._costGoldUpgrade) && f.Float("_costAutoGet", x._costAutoGet) &&
               f.Bool("_active", x._active) && f.Int("_identifNamber", x._identifNamber);
    }
    bool Body(const Json& j, const std::string& path, BuildingNoUpdateSave& x) {
        Fields f{j, path, *this};
        return f.Check({"_building", "_identifNamber", "_active"}) && f.Enum("_building", x._building) &&
               f.Int("_identifNamber", x._identifNamber) && f.Bool("_active", x._active);
    }
    bool Body(const Json& j, const std::string& path, Characteristic& x) {
        Fields f{j, path, *this};
        return f.Check({"_chHelth", "_chSpeedMove", "_chArmor", "_chRegen", "_chAtacaDamade", "_chSpeedAtaka",
                        "_chTreesGet", "_chStoneGet", "_chlStellGet"}) &&
               f.Float("_chHelth", x._chHelth) && f.Float("_chSpeedMove", x._chSpeedMove) &&
               f.Float("_chArmor", x._chArmor) && f.Float("_chRegen", x._chRegen) &&
               f.Float("_chAtacaDamade", x._chAtacaDamade) && f.Float("_chSpeedAtaka", x._chSpeedAtaka) &&
               f.Float("_chTreesGet", x._chTreesGet) && f.Float("_chStoneGet", x._chStoneGet) &&
               f.Float("_chlStellGet", x._chlStellGet);
    }
    bool Body(const Json& j, const std::string& path, BackPac& x) {
        Fields f{j, path, *this};
        return f.Check({"_levelBacPac", "_costUpgrade", "_gold_Start_cost_Upgrade", "_dust", "_gold", "_tree", "_stone",
                        "_steel", "_maxBackAPcTemp", "_maxBackPacUpgrade"}) &&
               f.Int("_levelBacPac", x._levelBacPac) && f.Float("_costUpgrade", x._costUpgrade) &&
               f.Float("_gold_Start_cost_Upgrade", x._gold_Start_cost_Upgrade) && f.Float("_dust", x._dust) &&
               f.Float("_gold", x._gold) && f.Float("_tree", x._tree) && f.Float("_stone", x._stone) &&
               f.Float("_steel", x._steel) && f.Float("_maxBackAPcTemp", x._maxBackAPcTemp) &&
               f.Float("_maxBackPacUpgrade", x._maxBackPacUpgrade);
    }
    bool Body(const Json& j, const std::string& path, Kazna& x) {
        Fields f{j, path, *this};
        return f.Check({"_lvPresNeedDust", "_LvPers", "_dustTotal", "_goldTotal", "_treeTotal", "_stonesTotal",
                        "_steelTotal"}) &&
               f.Float("_lvPresNeedDust", x._lvPresNeedDust) && f.Int("_LvPers", x._LvPers) &&
               f.Float("_dustTotal", x._dustTotal) && f.Float("_goldTotal", x._goldTotal) &&
               f.Float("_treeTotal", x._treeTotal) && f.Float("_stonesTotal", x._stonesTotal) &&
               f.Float("_steelTotal", x._steelTotal);
    }
    bool Body(const Json& j, const std::string& path, DangeEnterSave& x) {
        Fields f{j, path, *this};
        return f.Check({"_timeWiate", "_timeEnter"}) && f.Int("_timeWiate", x._timeWiate) &&
               f.Int("_timeEnter", x._timeEnter);
    }

    std::unordered_map<std::int64_t, Made> made_;
};

template <> constexpr Reader::Kind Reader::KindOf<SaveItemObg>() { return Kind::Item; }
template <> constexpr Reader::Kind Reader::KindOf<Achivka>() { return Kind::Achivka; }
template <> constexpr Reader::Kind Reader::KindOf<BuildingHomesSave>() { return Kind::Homes; }
template <> constexpr Reader::Kind Reader::KindOf<BuildingNoUpdateSave>() { return Kind::NoUpdate; }
template <> constexpr Reader::Kind Reader::KindOf<Characteristic>() { return Kind::Characteristic; }
template <> constexpr Reader::Kind Reader::KindOf<BackPac>() { return Kind::BackPac; }
template <> constexpr Reader::Kind Reader::KindOf<Kazna>() { return Kind::Kazna; }
template <> constexpr Reader::Kind Reader::KindOf<DangeEnterSave>() { return Kind::Dange; }
template <> constexpr Reader::Kind Reader::KindOf<List<SaveItemObg>>() { return Kind::ListItems; }
template <> constexpr Reader::Kind Reader::KindOf<List<Achivka>>() { return Kind::ListAchivka; }
template <> constexpr Reader::Kind Reader::KindOf<List<BuildingHomesSave>>() { return Kind::ListHomes; }
template <> constexpr Reader::Kind Reader::KindOf<List<BuildingNoUpdateSave>>() { return Kind::ListNoUpdate; }
template <> constexpr Reader::Kind Reader::KindOf<Dictionary<int, Ref<SaveItemObg>>>() { return Kind::DictSlots; }
template <> constexpr Reader::Kind Reader::KindOf<Dictionary<int, Ref<List<BuildingHomesSave>>>>() { return Kind::DictHomes; }
template <> constexpr Reader::Kind Reader::KindOf<Dictionary<int, Ref<List<BuildingNoUpdateSave>>>>() {
    return Kind::DictNoUpdate;
}
template <> constexpr Reader::Kind Reader::KindOf<Dictionary<int, Ref<DangeEnterSave>>>() { return Kind::DictDange; }

}  // namespace

Json ToJson(const PlayerDataV& data) { return Writer().Root(data); }

bool FromJson(const Json& json, PlayerDataV& out, std::string* error) {
    Reader reader;
    if (reader.Root(json, out)) return true;
    if (error) *error = reader.error;
    return false;
}

}  // namespace outpost::save_json
