#include "game/state/SaveGraph.h"

#include <string_view>
#include <unordered_map>

#include "engine/core/printable.h"

namespace outpost {
namespace {

namespace nrbf = engine::nrbf;
using nrbf::LayoutRef;
using nrbf::ObjectRef;
using nrbf::PrimitiveType;
using nrbf::TypeInfo;
using nrbf::Value;

const std::string kSystemLibrary = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
const std::string kInt32 = "System.Int32, " + kSystemLibrary;
const std::string kList = "System.Collections.Generic.List`1";
const std::string kDictionary = "System.Collections.Generic.Dictionary`2";
const std::string kPair = "System.Collections.Generic.KeyValuePair`2";
const std::string kComparer = "System.Collections.Generic.GenericEqualityComparer`1[[" + kInt32 + "]]";

std::string& Library() {
    static std::string library = SaveGraph::kDefaultLibrary;
    return library;
}

// --- type names without their library parts --------------------------------
// "System.Collections.Generic.List`1[[SaveItemObg, Assembly-CSharp, ...]]"
// becomes "System.Collections.Generic.List`1[[SaveItemObg]]", so names match
// whichever library wrote them.

// Parses one type name at `pos`; false when the text is not a type name.
bool ParseTypeName(std::string_view s, std::size_t& pos, std::string& out, int depth = 0) {
    if (depth > 16) return false;
    const std::size_t start = pos;
    while (pos < s.size() && s[pos] != '[' && s[pos] != ']' && s[pos] != ',') ++pos;
    if (pos == start) return false;
    out.append(s.substr(start, pos - start));
    if (pos + 1 < s.size() && s[pos] == '[' && s[pos + 1] == '[') {
        ++pos;
        out += '[';
        while (true) {
            if (pos >= s.size() || s[pos] != '[') return false;
            ++pos;
            out += '[';
            if (!ParseTypeName(s, pos, out, depth + 1)) return false;
            if (pos < s.size() && s[pos] == ',') {  // the argument's library: no brackets inside
                while (pos < s.size() && s[pos] != ']') ++pos;
            }
            if (pos >= s.size() || s[pos] != ']') return false;
            ++pos;
            out += ']';
            if (pos < s.size() && s[pos] == ',') {
                ++pos;
                out += ',';
                continue;
            }
            if (pos >= s.size() || s[pos] != ']') return false;
            ++pos;
            out += ']';
            break;
        }
    }
    while (pos + 1 < s.size() && s[pos] == '[' && s[pos + 1] == ']') {
        out += "[]";
        pos += 2;
    }
    return true;
}

std::string WithoutLibraries(std::string_view name) {
    std::string out;
    std::size_t pos = 0;
    if (!ParseTypeName(name, pos, out)) return std::string(name);
    return out;
}

// --- what each class of the file holds -------------------------------------

struct ClassDesc {
    std::string name;                       // without libraries
    std::vector<std::string_view> members;  // required members, in the order read
};

using Members = std::vector<std::string_view>;

const Members kPlayerDataMembers = {
    "_tutorSow", "SaveInt", "_tempTimerInGame", "_selPers", "_saveHave", "_levelLastSave",
    "_scenLoad", "_playerLastPosX", "_playerLastPosY", "_playerLastPosZ", "_SlotsAll", "_ItemObgAllInventa",
    "_buildingHomeSave", "_buildingNoUpdateSave", "_characteristic", "_bacPac", "_kazna", "_dangeOpen"};
const Members kItemMembers = {"_nameItem", "_iconName", "_slotItem", "_itemCategory", "_excluCategory", "_weaponToolChouse",
                              "_levelItem", "_maxLevelItem", "_startCost", "_cost", "_achivkaList"};
const Members kAchivkaMembers = {"_upgradeChouse", "_point", "_upgrade"};
const Members kHomesMembers = {"_building",     "_amountProduced",       "_storegeVolume",   "_level",
                               "_maxLevel",     "_miningInSec",          "_speedProduction", "_startCostGoldUpgrade",
                               "_costGoldUpgrade", "_costAutoGet",       "_active",          "_identifNamber"};
const Members kNoUpdateMembers = {"_building", "_identifNamber", "_active"};
const Members kCharacteristicMembers = {"_chHelth", "_chSpeedMove", "_chArmor", "_chRegen", "_chAtacaDamade",
                                        "_chSpeedAtaka", "_chTreesGet", "_chStoneGet", "_chlStellGet"};
const Members kBackPacMembers = {"_levelBacPac", "_costUpgrade", "_gold_Start_cost_Upgrade", "_dust", "_gold",
                                 "_tree", "_stone", "_steel", "_maxBackAPcTemp", "_maxBackPacUpgrade"};
const Members kKaznaMembers = {"_lvPresNeedDust", "_LvPers", "_dustTotal", "_goldTotal", "_treeTotal",
                               "_stonesTotal", "_steelTotal"};
const Members kDangeMembers = {"_timeWiate", "_timeEnter"};
const Members kEnumMembers = {"value__"};
const Members kListRequired = {"_items", "_size"};
const Members kPairMembers = {"key", "value"};

std::string ListName(const std::string& element) { return kList + "[[" + element + "]]"; }
std::string DictionaryName(const std::string& value) { return kDictionary + "[[System.Int32],[" + value + "]]"; }
std::string PairName(const std::string& value) { return kPair + "[[System.Int32],[" + value + "]]"; }

struct Descs {
    ClassDesc playerData{"PlayerDataV", kPlayerDataMembers};
    ClassDesc item{"SaveItemObg", kItemMembers};
    ClassDesc achivka{"Achivka", kAchivkaMembers};
    ClassDesc homes{"BuildingHomesSave", kHomesMembers};
    ClassDesc noUpdate{"BuildingNoUpdateSave", kNoUpdateMembers};
    ClassDesc characteristic{"Characteristic", kCharacteristicMembers};
    ClassDesc backPac{"BackPac", kBackPacMembers};
    ClassDesc kazna{"Kazna", kKaznaMembers};
    ClassDesc dange{"DangeEnterSave", kDangeMembers};

    ClassDesc selPers{"SelPers", kEnumMembers};
    ClassDesc slotItem{"SlotItem", kEnumMembers};
    ClassDesc itemCategory{"ItemCategory", kEnumMembers};
    ClassDesc exclusiveCategory{"ExclusiveCategory", kEnumMembers};
    ClassDesc weaponToolChouse{"WeaponToolChouse", kEnumMembers};
    ClassDesc upgradeChouse{"UpgradeChouse", kEnumMembers};
    ClassDesc building{"Building", kEnumMembers};

    ClassDesc listItems{ListName("SaveItemObg"), kListRequired};
    ClassDesc listAchivka{ListName("Achivka"), kListRequired};
    ClassDesc listHomes{ListName("BuildingHomesSave"), kListRequired};
    ClassDesc listNoUpdate{ListName("BuildingNoUpdateSave"), kListRequired};

    ClassDesc dictSlots{DictionaryName("SaveItemObg"), {}};
    ClassDesc dictHomes{DictionaryName(ListName("BuildingHomesSave")), {}};
    ClassDesc dictNoUpdate{DictionaryName(ListName("BuildingNoUpdateSave")), {}};
    ClassDesc dictDange{DictionaryName("DangeEnterSave"), {}};
    ClassDesc pairSlots{PairName("SaveItemObg"), kPairMembers};
    ClassDesc pairHomes{PairName(ListName("BuildingHomesSave")), kPairMembers};
    ClassDesc pairNoUpdate{PairName(ListName("BuildingNoUpdateSave")), kPairMembers};
    ClassDesc pairDange{PairName("DangeEnterSave"), kPairMembers};
};

const Descs& D() {
    static const Descs descs;
    return descs;
}

// Smallest prime not below n: the bucket count a .NET dictionary of n entries
// could have. Readers only need it non-zero when pairs follow.
std::int32_t HashSize(std::size_t n) {
    auto prime = [](std::size_t p) {
        if (p < 2) return false;
        for (std::size_t d = 2; d * d <= p; ++d) {
            if (p % d == 0) return false;
        }
        return true;
    };
    std::size_t p = n < 3 ? 3 : n;
    while (!prime(p)) ++p;
    return static_cast<std::int32_t>(p);
}

// ============================================================================
// Writing

class Builder {
public:
    explicit Builder(const std::string& library) : lib_(library) {
        const std::string q = ", " + lib_;
        auto cls = [&](const std::string& name) { return TypeInfo::Class(name, lib_); };
        auto sys = [](const std::string& name) { return TypeInfo::SystemClass(name); };
        auto i32 = TypeInfo::Primitive(PrimitiveType::Int32);
        auto f32 = TypeInfo::Primitive(PrimitiveType::Single);
        auto b = TypeInfo::Primitive(PrimitiveType::Boolean);

        // Generic arguments name their library; List`1 itself lives in the system library.
        const std::string itemQ = "SaveItemObg" + q;
        const std::string listHomesName = kList + "[[BuildingHomesSave" + q + "]]";
        const std::string listNoUpdateName = kList + "[[BuildingNoUpdateSave" + q + "]]";
        const std::string listAchivkaName = kList + "[[Achivka" + q + "]]";
        const std::string listItemsName = kList + "[[" + itemQ + "]]";
        const std::string homesQ = listHomesName + ", " + kSystemLibrary;
        const std::string noUpdateQ = listNoUpdateName + ", " + kSystemLibrary;
        const std::string dangeQ = "DangeEnterSave" + q;
        auto dictName = [](const std::string& v) { return kDictionary + "[[" + kInt32 + "],[" + v + "]]"; };
        auto pairName = [](const std::string& v) { return kPair + "[[" + kInt32 + "],[" + v + "]]"; };

        auto enumLayout = [&](const char* name) { return Add(name, false, {{"value__", i32}}); };
        selPers_ = enumLayout("SelPers");
        slotItem_ = enumLayout("SlotItem");
        itemCategory_ = enumLayout("ItemCategory");
        exclusiveCategory_ = enumLayout("ExclusiveCategory");
        weaponToolChouse_ = enumLayout("WeaponToolChouse");
        upgradeChouse_ = enumLayout("UpgradeChouse");
        building_ = enumLayout("Building");

        playerData_ = Add("PlayerDataV", false,
                          {{"_tutorSow", b},
                           {"SaveInt", i32},
                           {"_tempTimerInGame", f32},
                           {"_selPers", cls("SelPers")},
                           {"_saveHave", b},
                           {"_levelLastSave", i32},
                           {"_scenLoad", i32},
                           {"_playerLastPosX", f32},
                           {"_playerLastPosY", f32},
                           {"_playerLastPosZ", f32},
                           {"_SlotsAll", sys(dictName(itemQ))},
                           {"_ItemObgAllInventa", sys(listItemsName)},
                           {"_buildingHomeSave", sys(dictName(homesQ))},
                           {"_buildingNoUpdateSave", sys(dictName(noUpdateQ))},
                           {"_characteristic", cls("Characteristic")},
                           {"_bacPac", cls("BackPac")},
                           {"_kazna", cls("Kazna")},
                           {"_dangeOpen", sys(dictName(dangeQ))}});
        item_ = Add("SaveItemObg", false,
                    {{"_nameItem", i32},
                     {"_iconName", TypeInfo::String()},
                     {"_slotItem", cls("SlotItem")},
                     {"_itemCategory", cls("ItemCategory")},
                     {"_excluCategory", cls("ExclusiveCategory")},
                     {"_weaponToolChouse", cls("WeaponToolChouse")},
                     {"_levelItem", i32},
                     {"_maxLevelItem", i32},
                     {"_startCost", i32},
                     {"_cost", i32},
                     {"_achivkaList", sys(listAchivkaName)}});
        achivka_ = Add("Achivka", false, {{"_upgradeChouse", cls("UpgradeChouse")}, {"_point", f32}, {"_upgrade", b}});
        std::vector<nrbf::Member> homes{{"_building", cls("Building")}};
        for (std::size_t i = 1; i <= 9; ++i) homes.push_back({std::string(kHomesMembers[i]), f32});
        homes.push_back({"_active", b});
        homes.push_back({"_identifNamber", i32});
        homes_ = Add("BuildingHomesSave", false, std::move(homes));
        noUpdate_ = Add("BuildingNoUpdateSave", false,
                        {{"_building", cls("Building")}, {"_identifNamber", i32}, {"_active", b}});
        std::vector<nrbf::Member> characteristic;
        for (auto m : kCharacteristicMembers) characteristic.push_back({std::string(m), f32});
        characteristic_ = Add("Characteristic", false, std::move(characteristic));
        std::vector<nrbf::Member> backPac{{"_levelBacPac", i32}};
        for (std::size_t i = 1; i < kBackPacMembers.size(); ++i) backPac.push_back({std::string(kBackPacMembers[i]), f32});
        backPac_ = Add("BackPac", false, std::move(backPac));
        std::vector<nrbf::Member> kazna;
        for (auto m : kKaznaMembers) kazna.push_back({std::string(m), m == "_LvPers" ? i32 : f32});
        kazna_ = Add("Kazna", false, std::move(kazna));
        dange_ = Add("DangeEnterSave", false, {{"_timeWiate", i32}, {"_timeEnter", i32}});

        auto list = [&](ListDesc& out, const std::string& name, const char* element) {
            out.layout = Add(name, true,
                             {{"_items", cls(std::string(element) + "[]")}, {"_size", i32}, {"_version", i32}});
            out.element = cls(element);
        };
        list(listItems_, listItemsName, "SaveItemObg");
        list(listAchivka_, listAchivkaName, "Achivka");
        list(listHomes_, listHomesName, "BuildingHomesSave");
        list(listNoUpdate_, listNoUpdateName, "BuildingNoUpdateSave");

        auto dict = [&](DictDesc& out, const std::string& valueQ, TypeInfo valueType) {
            const std::string pair = pairName(valueQ);
            const std::string name = dictName(valueQ);
            out.empty = Add(name, true, {{"Version", i32}, {"Comparer", sys(kComparer)}, {"HashSize", i32}});
            out.full = Add(name, true,
                           {{"Version", i32},
                            {"Comparer", sys(kComparer)},
                            {"HashSize", i32},
                            {"KeyValuePairs", sys(pair + "[]")}});
            out.pair = Add(pair, true, {{"key", i32}, {"value", std::move(valueType)}});
            out.pairType = sys(pair);
        };
        dict(dictSlots_, itemQ, cls("SaveItemObg"));
        dict(dictHomes_, homesQ, sys(listHomesName));
        dict(dictNoUpdate_, noUpdateQ, sys(listNoUpdateName));
        dict(dictDange_, dangeQ, cls("DangeEnterSave"));
    }

    nrbf::Graph Finish(const PlayerDataV& p) {
        // Saves of one game grow slowly, so the last graph's size is a good
        // guess for this one and spares regrowing the pools.
        static thread_local std::size_t lastObjects = 0;
        static thread_local std::size_t lastValues = 0;
        graph_.Reserve(lastObjects + lastObjects / 8, lastValues + lastValues / 8);
        std::vector<Value> v;
        v.reserve(18);
        v.push_back(Value::Boolean(p._tutorSow));
        v.push_back(Value::Int32(p.SaveInt));
        v.push_back(Value::Single(p._tempTimerInGame));
        v.push_back(Enum(selPers_, p._selPers));
        v.push_back(Value::Boolean(p._saveHave));
        v.push_back(Value::Int32(p._levelLastSave));
        v.push_back(Value::Int32(p._scenLoad));
        v.push_back(Value::Single(p._playerLastPosX));
        v.push_back(Value::Single(p._playerLastPosY));
        v.push_back(Value::Single(p._playerLastPosZ));
        v.push_back(Dictionary(p._SlotsAll, dictSlots_, [this](const Ref<SaveItemObg>& x) { return Item(x); }));
        v.push_back(ListOf(p._ItemObgAllInventa, listItems_, [this](const Ref<SaveItemObg>& x) { return Item(x); }));
        v.push_back(Dictionary(p._buildingHomeSave, dictHomes_, [this](const Ref<List<BuildingHomesSave>>& x) {
            return ListOf(x, listHomes_, [this](const Ref<BuildingHomesSave>& h) { return Homes(h); });
        }));
        v.push_back(Dictionary(p._buildingNoUpdateSave, dictNoUpdate_, [this](const Ref<List<BuildingNoUpdateSave>>& x) {
            return ListOf(x, listNoUpdate_, [this](const Ref<BuildingNoUpdateSave>& h) { return NoUpdate(h); });
        }));
        v.push_back(Once(p._characteristic, [this](const Characteristic& c) {
            return graph_.AddClass(characteristic_, {Value::Single(c._chHelth), Value::Single(c._chSpeedMove),
                                                     Value::Single(c._chArmor), Value::Single(c._chRegen),
                                                     Value::Single(c._chAtacaDamade), Value::Single(c._chSpeedAtaka),
                                                     Value::Single(c._chTreesGet), Value::Single(c._chStoneGet),
                                                     Value::Single(c._chlStellGet)});
        }));
        v.push_back(Once(p._bacPac, [this](const BackPac& b) {
            return graph_.AddClass(backPac_, {Value::Int32(b._levelBacPac), Value::Single(b._costUpgrade),
                                              Value::Single(b._gold_Start_cost_Upgrade), Value::Single(b._dust),
                                              Value::Single(b._gold), Value::Single(b._tree), Value::Single(b._stone),
                                              Value::Single(b._steel), Value::Single(b._maxBackAPcTemp),
                                              Value::Single(b._maxBackPacUpgrade)});
        }));
        v.push_back(Once(p._kazna, [this](const Kazna& k) {
            return graph_.AddClass(kazna_, {Value::Single(k._lvPresNeedDust), Value::Int32(k._LvPers),
                                            Value::Single(k._dustTotal), Value::Single(k._goldTotal),
                                            Value::Single(k._treeTotal), Value::Single(k._stonesTotal),
                                            Value::Single(k._steelTotal)});
        }));
        v.push_back(Dictionary(p._dangeOpen, dictDange_, [this](const Ref<DangeEnterSave>& x) {
            return Once(x, [this](const DangeEnterSave& d) {
                return graph_.AddClass(dange_, {Value::Int32(d._timeWiate), Value::Int32(d._timeEnter)});
            });
        }));
        graph_.SetRoot(graph_.AddClass(playerData_, v));
        lastObjects = graph_.ObjectCount();
        lastValues = graph_.ValueCount();
        return std::move(graph_);
    }

private:
    struct ListDesc {
        LayoutRef layout;
        TypeInfo element;
    };
    struct DictDesc {
        LayoutRef empty, full, pair;
        TypeInfo pairType;
    };

    LayoutRef Add(std::string name, bool system, std::vector<nrbf::Member> members) {
        nrbf::ClassLayout layout;
        layout.name = std::move(name);
        layout.library = system ? std::string() : lib_;
        layout.system = system;
        layout.typed = true;
        layout.members = std::move(members);
        return graph_.AddLayout(std::move(layout));
    }

    template <class E>
    Value Enum(LayoutRef layout, E e) {
        const ObjectRef o = graph_.AddClass(layout, {Value::Int32(static_cast<std::int32_t>(e))});
        graph_.SetInline(o, true);
        return Value::Reference(o);
    }

    // The object of `ref`, made by `make` the first time the pointer is seen.
    // An object with a single owner is reached once (its owner is written
    // once), so only objects with several owners are looked up.
    template <class T, class Make>
    Value Once(const Ref<T>& ref, Make&& make) {
        if (!ref) return Value::Null();
        if (ref.use_count() == 1) return Value::Reference(make(*ref));
        auto [it, fresh] = done_.try_emplace(ref.get());
        if (fresh) it->second = make(*ref);
        return Value::Reference(it->second);
    }

    template <class T, class Element>
    Value ListOf(const Ref<outpost::List<T>>& list, const ListDesc& desc, Element&& element) {
        return Once(list, [&](const outpost::List<T>& l) {
            // The elements go on a stack shared by all lists, since lists
            // nest; this list's elements are its tail once they are all made.
            const std::size_t base = scratch_.size();
            for (const auto& x : l) {
                const Value item = element(x);
                scratch_.push_back(item);
            }
            const auto n = static_cast<std::int32_t>(l.size());
            const ObjectRef array = graph_.AddArray(nrbf::ArrayInfo::OneDimensional(desc.element, n),
                                                    std::span<const Value>(scratch_.data() + base, scratch_.size() - base));
            scratch_.resize(base);
            return graph_.AddClass(desc.layout, {Value::Reference(array), Value::Int32(n), Value::Int32(n)});
        });
    }

    template <class V, class Element>
    Value Dictionary(const Ref<outpost::Dictionary<int, V>>& dict, const DictDesc& desc, Element&& element) {
        return Once(dict, [&](const outpost::Dictionary<int, V>& d) {
            const std::size_t n = d.Count();
            if (n == 0) return graph_.AddClass(desc.empty, {Value::Int32(0), Comparer(), Value::Int32(0)});
            const std::size_t base = scratch_.size();
            for (const auto& entry : d.Entries()) {
                const ObjectRef pair = graph_.AddClass(desc.pair, {Value::Int32(entry.key), element(entry.value)});
                graph_.SetInline(pair, true);
                scratch_.push_back(Value::Reference(pair));
            }
            const ObjectRef array =
                graph_.AddArray(nrbf::ArrayInfo::OneDimensional(desc.pairType, static_cast<std::int32_t>(n)),
                                std::span<const Value>(scratch_.data() + base, scratch_.size() - base));
            scratch_.resize(base);
            return graph_.AddClass(desc.full, {Value::Int32(static_cast<std::int32_t>(n)), Comparer(),
                                               Value::Int32(HashSize(n)), Value::Reference(array)});
        });
    }

    Value Comparer() {
        if (!comparer_.Valid()) comparer_ = graph_.AddClass(Add(kComparer, true, {}));
        return Value::Reference(comparer_);
    }

    Value Item(const Ref<SaveItemObg>& ref) {
        return Once(ref, [this](const SaveItemObg& it) {
            return graph_.AddClass(
                item_, {Value::Int32(it._nameItem), Value::Reference(graph_.AddString(it._iconName)),
                        Enum(slotItem_, it._slotItem), Enum(itemCategory_, it._itemCategory),
                        Enum(exclusiveCategory_, it._excluCategory), Enum(weaponToolChouse_, it._weaponToolChouse),
                        Value::Int32(it._levelItem), Value::Int32(it._maxLevelItem), Value::Int32(it._startCost),
                        Value::Int32(it._cost), ListOf(it._achivkaList, listAchivka_, [this](const Ref<Achivka>& a) {
                            return Once(a, [this](const Achivka& x) {
                                return graph_.AddClass(achivka_, {Enum(upgradeChouse_, x._upgradeChouse),
                                                                  Value::Single(x._point), Value::Boolean(x._upgrade)});
                            });
                        })});
        });
    }

    Value Homes(const Ref<BuildingHomesSave>& ref) {
        return Once(ref, [this](const BuildingHomesSave& h) {
            return graph_.AddClass(
                homes_, {Enum(building_, h._building), Value::Single(h._amountProduced), Value::Single(h._storegeVolume),
                         Value::Single(h._level), Value::Single(h._maxLevel), Value::Single(h._miningInSec),
                         Value::Single(h._speedProduction), Value::Single(h._startCostGoldUpgrade),
                         Value::Single(h._costGoldUpgrade), Value::Single(h._costAutoGet), Value::Boolean(h._active),
                         Value::Int32(h._identifNamber)});
        });
    }

    Value NoUpdate(const Ref<BuildingNoUpdateSave>& ref) {
        return Once(ref, [this](const BuildingNoUpdateSave& n) {
            return graph_.AddClass(noUpdate_, {Enum(building_, n._building), Value::Int32(n._identifNamber),
                                               Value::Boolean(n._active)});
        });
    }

    const std::string& lib_;
    nrbf::Graph graph_;
    std::unordered_map<const void*, ObjectRef> done_;
    std::vector<Value> scratch_;  // elements of the lists being built, innermost last
    ObjectRef comparer_;
    LayoutRef playerData_, item_, achivka_, homes_, noUpdate_, characteristic_, backPac_, kazna_, dange_;
    LayoutRef selPers_, slotItem_, itemCategory_, exclusiveCategory_, weaponToolChouse_, upgradeChouse_, building_;
    ListDesc listItems_, listAchivka_, listHomes_, listNoUpdate_;
    DictDesc dictSlots_, dictHomes_, dictNoUpdate_, dictDange_;
};

// ============================================================================
// Reading

class Reader {
public:
    explicit Reader(const nrbf::Graph& graph) : g_(graph), layouts_(graph.LayoutCount()) { CountReferences(); }

    bool Run(PlayerDataV& out) {
        const Descs& d = D();
        if (!g_.Root().Valid() || !g_.Contains(g_.Root())) return Fail("the file has no root object");
        View c;
        if (!Class(g_.Root(), d.playerData, c)) return false;
        PlayerDataV p;
        const bool ok = Bool(c, 0, p._tutorSow) && Int(c, 1, p.SaveInt) && Float(c, 2, p._tempTimerInGame) &&
                        Enum(c, 3, d.selPers, p._selPers) && Bool(c, 4, p._saveHave) && Int(c, 5, p._levelLastSave) &&
                        Int(c, 6, p._scenLoad) && Float(c, 7, p._playerLastPosX) && Float(c, 8, p._playerLastPosY) &&
                        Float(c, 9, p._playerLastPosZ) &&
                        Required(c, 10, [&](ObjectRef r) { return Slots(r, p._SlotsAll); }) &&
                        Required(c, 11, [&](ObjectRef r) { return Items(r, p._ItemObgAllInventa); }) &&
                        Required(c, 12, [&](ObjectRef r) { return HomesByScene(r, p._buildingHomeSave); }) &&
                        Required(c, 13, [&](ObjectRef r) { return NoUpdateByScene(r, p._buildingNoUpdateSave); }) &&
                        Required(c, 14, [&](ObjectRef r) { return CharacteristicOf(r, p._characteristic); }) &&
                        Required(c, 15, [&](ObjectRef r) { return BackPacOf(r, p._bacPac); }) &&
                        Required(c, 16, [&](ObjectRef r) { return KaznaOf(r, p._kazna); }) &&
                        Required(c, 17, [&](ObjectRef r) { return Dange(r, p._dangeOpen); });
        if (!ok) return false;
        out = std::move(p);
        return true;
    }

    // "_ItemObgAllInventa[3]._achivkaList[0]._point: expected Single, found Int32"
    std::string Error() const {
        std::string path;
        for (auto it = failPath_.rbegin(); it != failPath_.rend(); ++it) {
            if (!it->member.empty()) {
                if (!path.empty()) path += '.';
                path.append(it->member);
            } else {
                path += (it->key ? "[key " : "[") + std::to_string(it->index) + "]";
            }
        }
        return path.empty() ? error_ : path + ": " + error_;
    }

private:
    // Kinds of object the reader makes, to catch one object read as two types.
    enum class Made : std::uint8_t {
        None, Item, Achivka, Homes, NoUpdate, Characteristic, BackPac, Kazna, Dange,
        ListItems, ListAchivka, ListHomes, ListNoUpdate, DictSlots, DictHomes, DictNoUpdate, DictDange,
    };
    struct Shared {
        std::shared_ptr<void> object;
        Made kind = Made::None;
    };
    // A class object with the indices of the members its description needs.
    // Kept to a few words: one is made for every object read.
    struct View {
        const Value* values = nullptr;  // the object's members, in layout order
        LayoutRef layout;
        const ClassDesc* desc = nullptr;
        const int* index = nullptr;
        const Value& At(std::size_t i) const { return values[static_cast<std::size_t>(index[i])]; }
    };
    struct LayoutCheck {
        const ClassDesc* desc = nullptr;
        std::vector<int> index;
    };
    // One step of the path to a failure, collected innermost first while the
    // failure returns; nothing is recorded on success.
    struct Step {
        std::string_view member;  // empty for an element step
        std::int64_t index = 0;
        bool key = false;
    };

    // Objects referred to more than once are the only ones to remember.
    void CountReferences() {
        refs_.assign(g_.ObjectCount(), 0);
        for (std::uint32_t i = 0; i < g_.ObjectCount(); ++i) {
            for (const Value& v : g_.Get(ObjectRef{i}).values) {
                if (!v.IsReference()) continue;
                const std::uint32_t target = v.AsReference().index;
                if (target < refs_.size() && refs_[target] < 2) ++refs_[target];
            }
        }
    }

    bool Fail(std::string what) {
        error_ = std::move(what);
        return false;
    }
    bool Within(std::string_view member) {
        failPath_.push_back({member});
        return false;
    }
    bool WithinIndex(std::int64_t index, bool key = false) {
        failPath_.push_back({{}, index, key});
        return false;
    }
    bool FailAt(const View& c, std::size_t i, std::string what) {
        Fail(std::move(what));
        return Within(c.desc->members[i]);
    }

    std::string Describe(ObjectRef ref) const {
        if (!g_.Contains(ref)) return "a missing object";
        const nrbf::Object& o = g_.Get(ref);
        switch (o.kind) {
            case nrbf::ObjectKind::String: return "a string";
            case nrbf::ObjectKind::Array: return "an array";
            case nrbf::ObjectKind::Class: return "a " + engine::Printable(g_.Layout(o.layout).name) + " object";
        }
        return "an object";
    }
    std::string Describe(const Value& v) const {
        if (v.IsNull()) return "null";
        if (v.IsPrimitive()) return nrbf::PrimitiveTypeName(v.Type());
        return Describe(v.AsReference());
    }

    // Checks that `ref` is a class object named as `desc` with all its
    // required members.
    bool Class(ObjectRef ref, const ClassDesc& desc, View& out) {
        if (!g_.Contains(ref)) return Fail("reference to a missing object");
        const nrbf::Object& o = g_.Get(ref);
        if (o.kind != nrbf::ObjectKind::Class) return Fail("expected " + desc.name + ", found " + Describe(ref));
        if (o.layout.index >= layouts_.size()) return Fail("object without a class layout");
        LayoutCheck& check = layouts_[o.layout.index];
        if (check.desc != &desc) {
            const nrbf::ClassLayout& layout = g_.Layout(o.layout);
            if (WithoutLibraries(layout.name) != desc.name) {
                return Fail("expected " + desc.name + ", found a " + engine::Printable(layout.name) + " object");
            }
            std::vector<int> index(desc.members.size(), -1);
            for (std::size_t i = 0; i < desc.members.size(); ++i) {
                index[i] = layout.IndexOf(desc.members[i]);
                if (index[i] < 0) return Fail(desc.name + " has no member " + std::string(desc.members[i]));
            }
            check.index = std::move(index);
            check.desc = &desc;
        }
        if (o.values.size() < g_.Layout(o.layout).members.size()) return Fail(desc.name + " has too few values");
        out = View{o.values.data(), o.layout, &desc, check.index.data()};
        return true;
    }

    bool Bool(const View& c, std::size_t i, bool& out) {
        const auto v = c.At(i).AsBoolean();
        if (!v) return FailAt(c, i, "expected Boolean, found " + Describe(c.At(i)));
        out = *v;
        return true;
    }
    bool Int(const View& c, std::size_t i, int& out) {
        const auto v = c.At(i).AsInt32();
        if (!v) return FailAt(c, i, "expected Int32, found " + Describe(c.At(i)));
        out = *v;
        return true;
    }
    bool Float(const View& c, std::size_t i, float& out) {
        const auto v = c.At(i).AsSingle();
        if (!v) return FailAt(c, i, "expected Single, found " + Describe(c.At(i)));
        out = *v;
        return true;
    }
    // A null string reads as the empty string: the state has no null text.
    bool Str(const View& c, std::size_t i, std::string& out) {
        const Value& v = c.At(i);
        if (v.IsNull()) {
            out.clear();
            return true;
        }
        const std::string* s = g_.String(v);
        if (!s) return FailAt(c, i, "expected String, found " + Describe(v));
        out = *s;
        return true;
    }
    // An enumeration: its boxed form, or (as some writers declare it) a bare Int32.
    template <class E>
    bool Enum(const View& c, std::size_t i, const ClassDesc& desc, E& out) {
        const Value& v = c.At(i);
        if (const auto raw = v.AsInt32()) {
            out = static_cast<E>(*raw);
            return true;
        }
        if (!v.IsReference()) return FailAt(c, i, "expected " + desc.name + ", found " + Describe(v));
        View box;
        if (!Class(v.AsReference(), desc, box)) return Within(c.desc->members[i]);
        const auto value = box.At(0).AsInt32();
        if (!value) return FailAt(box, 0, "expected Int32, found " + Describe(box.At(0))) || Within(c.desc->members[i]);
        out = static_cast<E>(*value);
        return true;
    }

    // A reference member that must not be null.
    template <class F>
    bool Required(const View& c, std::size_t i, F&& read) {
        const Value& v = c.At(i);
        if (v.IsNull()) return FailAt(c, i, "missing (null)");
        if (!v.IsReference()) return FailAt(c, i, "expected an object, found " + Describe(v));
        return read(v.AsReference()) || Within(c.desc->members[i]);
    }
    // A reference that may be null (records and lists below the root).
    template <class T, class F>
    bool Optional(const Value& v, Ref<T>& out, F&& read) {
        if (v.IsNull()) {
            out.reset();
            return true;
        }
        if (!v.IsReference()) return Fail("expected an object, found " + Describe(v));
        return read(v.AsReference(), out);
    }

    // The object read for `ref` before, or a new one; `fresh` tells the
    // caller to fill it. An object read as one type cannot be read as another.
    template <class T>
    bool Make(ObjectRef ref, Made kind, const ClassDesc& desc, Ref<T>& out, bool& fresh) {
        if (!g_.Contains(ref)) return Fail("reference to a missing object");
        if (refs_[ref.index] < 2) {
            out = std::make_shared<T>();
            fresh = true;
            return true;
        }
        Shared& slot = shared_[ref.index];
        if (slot.kind == Made::None) {
            out = std::make_shared<T>();
            slot.object = out;
            slot.kind = kind;
            fresh = true;
            return true;
        }
        if (slot.kind != kind) {
            // Kinds and class names correspond, so the name check says what is wrong.
            View view;
            if (!Class(ref, desc, view)) return false;
            return Fail("one object used as two different types");
        }
        out = std::static_pointer_cast<T>(slot.object);
        fresh = false;
        return true;
    }

    // The elements of a List`1 object: the first `count` of its array.
    struct Elements {
        ObjectRef array;
        std::size_t count = 0;
        std::span<const Value> entries;  // when the array holds no null runs
        bool direct = false;
    };
    Value ElementAt(const Elements& e, std::size_t i) const {
        return e.direct ? e.entries[i] : g_.Element(e.array, i);
    }
    bool ListElements(ObjectRef ref, const ClassDesc& desc, Elements& out) {
        View c;
        if (!Class(ref, desc, c)) return false;
        const auto size = c.At(1).AsInt32();
        if (!size) return FailAt(c, 1, "expected Int32, found " + Describe(c.At(1)));
        const Value& items = c.At(0);
        if (items.IsNull()) {
            if (*size != 0) return FailAt(c, 1, "is " + std::to_string(*size) + " but _items is null");
            return true;
        }
        if (!items.IsReference() || !g_.Contains(items.AsReference()) ||
            g_.Get(items.AsReference()).kind != nrbf::ObjectKind::Array) {
            return FailAt(c, 0, "expected an array, found " + Describe(items));
        }
        out.array = items.AsReference();
        if (g_.Array(out.array).lengths.size() != 1) return FailAt(c, 0, "is not a one-dimensional array");
        const std::uint64_t stored = g_.ElementCount(out.array);
        if (*size < 0 || static_cast<std::uint64_t>(*size) > stored) {
            return FailAt(c, 1, "is " + std::to_string(*size) + " but _items holds " + std::to_string(stored));
        }
        out.count = static_cast<std::size_t>(*size);
        const nrbf::Object a = g_.Get(out.array);
        if (a.values.size() == stored) {
            out.entries = a.values;
            out.direct = true;
        }
        return true;
    }

    template <class T, class F>
    bool ListOf(ObjectRef ref, Made kind, const ClassDesc& desc, Ref<outpost::List<T>>& out, F&& element) {
        bool fresh = false;
        if (!Make(ref, kind, desc, out, fresh)) return false;
        if (!fresh) return true;
        Elements elements;
        if (!ListElements(ref, desc, elements)) return false;
        outpost::List<T>& list = *out;
        list.reserve(elements.count);
        for (std::size_t i = 0; i < elements.count; ++i) {
            Ref<T> x;
            if (!Optional(ElementAt(elements, i), x, element)) return WithinIndex(static_cast<std::int64_t>(i));
            list.push_back(std::move(x));
        }
        return true;
    }

    // The pairs of a Dictionary`2 object. No KeyValuePairs member, or a null
    // one, is an empty dictionary.
    template <class V, class F>
    bool DictionaryOf(ObjectRef ref, Made kind, const ClassDesc& desc, const ClassDesc& pairDesc,
                      Ref<outpost::Dictionary<int, V>>& out, F&& value) {
        bool fresh = false;
        if (!Make(ref, kind, desc, out, fresh)) return false;
        if (!fresh) return true;
        View c;
        if (!Class(ref, desc, c)) return false;
        const nrbf::ClassLayout& layout = g_.Layout(c.layout);
        const int at = layout.IndexOf("KeyValuePairs");
        if (at < 0) return true;
        const Value& pairs = c.values[static_cast<std::size_t>(at)];
        if (pairs.IsNull()) return true;
        if (!pairs.IsReference() || !g_.Contains(pairs.AsReference()) ||
            g_.Get(pairs.AsReference()).kind != nrbf::ObjectKind::Array ||
            g_.Array(pairs.AsReference()).lengths.size() != 1) {
            return Fail("expected a one-dimensional array, found " + Describe(pairs)) || Within("KeyValuePairs");
        }
        const ObjectRef array = pairs.AsReference();
        const std::uint64_t n = g_.ElementCount(array);
        outpost::Dictionary<int, V>& dict = *out;
        for (std::uint64_t i = 0; i < n; ++i) {
            const Value pv = g_.Element(array, i);
            const auto index = static_cast<std::int64_t>(i);
            if (!pv.IsReference()) return Fail("expected a " + pairDesc.name + ", found " + Describe(pv)) || WithinIndex(index);
            View pair;
            int key = 0;
            if (!Class(pv.AsReference(), pairDesc, pair) || !Int(pair, 0, key)) return WithinIndex(index);
            if (dict.ContainsKey(key)) return Fail("the key appears twice") || WithinIndex(key, true);
            V v;
            if (!Optional(pair.At(1), v, value)) return WithinIndex(key, true);
            dict.Add(key, std::move(v));
        }
        return true;
    }

    // --- the records ----------------------------------------------------------

    bool AchivkaOf(ObjectRef ref, Ref<Achivka>& out) {
        bool fresh = false;
        if (!Make(ref, Made::Achivka, D().achivka, out, fresh)) return false;
        if (!fresh) return true;
        View c;
        Achivka& a = *out;
        return Class(ref, D().achivka, c) && Enum(c, 0, D().upgradeChouse, a._upgradeChouse) && Float(c, 1, a._point) &&
               Bool(c, 2, a._upgrade);
    }

    bool ItemOf(ObjectRef ref, Ref<SaveItemObg>& out) {
        bool fresh = false;
        const Descs& d = D();
        if (!Make(ref, Made::Item, d.item, out, fresh)) return false;
        if (!fresh) return true;
        View c;
        SaveItemObg& it = *out;
        if (!(Class(ref, d.item, c) && Int(c, 0, it._nameItem) && Str(c, 1, it._iconName) &&
              Enum(c, 2, d.slotItem, it._slotItem) && Enum(c, 3, d.itemCategory, it._itemCategory) &&
              Enum(c, 4, d.exclusiveCategory, it._excluCategory) &&
              Enum(c, 5, d.weaponToolChouse, it._weaponToolChouse) && Int(c, 6, it._levelItem) &&
              Int(c, 7, it._maxLevelItem) && Int(c, 8, it._startCost) && Int(c, 9, it._cost))) {
            return false;
        }
        return Optional(c.At(10), it._achivkaList,
                        [&](ObjectRef r, Ref<List<Achivka>>& list) {
                            return ListOf(r, Made::ListAchivka, d.listAchivka, list,
                                          [&](ObjectRef a, Ref<Achivka>& x) { return AchivkaOf(a, x); });
                        }) ||
               Within("_achivkaList");
    }

    bool HomesOf(ObjectRef ref, Ref<BuildingHomesSave>& out) {
        bool fresh = false;
        if (!Make(ref, Made::Homes, D().homes, out, fresh)) return false;
        if (!fresh) return true;
        View c;
        BuildingHomesSave& h = *out;
        return Class(ref, D().homes, c) && Enum(c, 0, D().building, h._building) && Float(c, 1, h._amountProduced) &&
               Float(c, 2, h._storegeVolume) && Float(c, 3, h._level) && Float(c, 4, h._maxLevel) &&
               Float(c, 5, h._miningInSec) && Float(c, 6, h._speedProduction) &&
               Float(c, 7, h._startCostGoldUpgrade) && Float(c, 8, h._costGoldUpgrade) &&
               Float(c, 9, h._costAutoGet) && Bool(c, 10, h._active) && Int(c, 11, h._identifNamber);
    }

    bool NoUpdateOf(ObjectRef ref, Ref<BuildingNoUpdateSave>& out) {
        bool fresh = false;
        if (!Make(ref, Made::NoUpdate, D().noUpdate, out, fresh)) return false;
        if (!fresh) return true;
        View c;
        BuildingNoUpdateSave& n = *out;
        return Class(ref, D().noUpdate, c) && Enum(c, 0, D().building, n._building) && Int(c, 1, n._identifNamber) &&
               Bool(c, 2, n._active);
    }

    bool CharacteristicOf(ObjectRef ref, Ref<Characteristic>& out) {
        bool fresh = false;
        if (!Make(ref, Made::Characteristic, D().characteristic, out, fresh)) return false;
        if (!fresh) return true;
        View c;
        Characteristic& x = *out;
        return Class(ref, D().characteristic, c) && Float(c, 0, x._chHelth) && Float(c, 1, x._chSpeedMove) &&
               Float(c, 2, x._chArmor) && Float(c, 3, x._chRegen) && Float(c, 4, x._chAtacaDamade) &&
               Float(c, 5, x._chSpeedAtaka) && Float(c, 6, x._chTreesGet) && Float(c, 7, x._chStoneGet) &&
               Float(c, 8, x._chlStellGet);
    }

    bool BackPacOf(ObjectRef ref, Ref<BackPac>& out) {
        bool fresh = false;
        if (!Make(ref, Made::BackPac, D().backPac, out, fresh)) return false;
        if (!fresh) return true;
        View c;
        BackPac& b = *out;
        return Class(ref, D().backPac, c) && Int(c, 0, b._levelBacPac) && Float(c, 1, b._costUpgrade) &&
               Float(c, 2, b._gold_Start_cost_Upgrade) && Float(c, 3, b._dust) && Float(c, 4, b._gold) &&
               Float(c, 5, b._tree) && Float(c, 6, b._stone) && Float(c, 7, b._steel) &&
               Float(c, 8, b._maxBackAPcTemp) && Float(c, 9, b._maxBackPacUpgrade);
    }

    bool KaznaOf(ObjectRef ref, Ref<Kazna>& out) {
        bool fresh = false;
        if (!Make(ref, Made::Kazna, D().kazna, out, fresh)) return false;
        if (!fresh) return true;
        View c;
        Kazna& k = *out;
        return Class(ref, D().kazna, c) && Float(c, 0, k._lvPresNeedDust) && Int(c, 1, k._LvPers) &&
               Float(c, 2, k._dustTotal) && Float(c, 3, k._goldTotal) && Float(c, 4, k._treeTotal) &&
               Float(c, 5, k._stonesTotal) && Float(c, 6, k._steelTotal);
    }

    bool DangeOf(ObjectRef ref, Ref<DangeEnterSave>& out) {
        bool fresh = false;
        if (!Make(ref, Made::Dange, D().dange, out, fresh)) return false;
        if (!fresh) return true;
        View c;
        return Class(ref, D().dange, c) && Int(c, 0, out->_timeWiate) && Int(c, 1, out->_timeEnter);
    }

    bool Items(ObjectRef ref, Ref<List<SaveItemObg>>& out) {
        return ListOf(ref, Made::ListItems, D().listItems, out,
                      [&](ObjectRef r, Ref<SaveItemObg>& x) { return ItemOf(r, x); });
    }
    bool Slots(ObjectRef ref, Ref<Dictionary<int, Ref<SaveItemObg>>>& out) {
        return DictionaryOf(ref, Made::DictSlots, D().dictSlots, D().pairSlots, out,
                            [&](ObjectRef r, Ref<SaveItemObg>& x) { return ItemOf(r, x); });
    }
    bool HomesByScene(ObjectRef ref, Ref<Dictionary<int, Ref<List<BuildingHomesSave>>>>& out) {
        return DictionaryOf(ref, Made::DictHomes, D().dictHomes, D().pairHomes, out,
                            [&](ObjectRef r, Ref<List<BuildingHomesSave>>& list) {
                                return ListOf(r, Made::ListHomes, D().listHomes, list,
                                              [&](ObjectRef h, Ref<BuildingHomesSave>& x) { return HomesOf(h, x); });
                            });
    }
    bool NoUpdateByScene(ObjectRef ref, Ref<Dictionary<int, Ref<List<BuildingNoUpdateSave>>>>& out) {
        return DictionaryOf(ref, Made::DictNoUpdate, D().dictNoUpdate, D().pairNoUpdate, out,
                            [&](ObjectRef r, Ref<List<BuildingNoUpdateSave>>& list) {
                                return ListOf(r, Made::ListNoUpdate, D().listNoUpdate, list,
                                              [&](ObjectRef h, Ref<BuildingNoUpdateSave>& x) { return NoUpdateOf(h, x); });
                            });
    }
    bool Dange(ObjectRef ref, Ref<Dictionary<int, Ref<DangeEnterSave>>>& out) {
        return DictionaryOf(ref, Made::DictDange, D().dictDange, D().pairDange, out,
                            [&](ObjectRef r, Ref<DangeEnterSave>& x) { return DangeOf(r, x); });
    }

    const nrbf::Graph& g_;
    std::vector<std::uint8_t> refs_;  // references to each object, counted up to 2
    std::unordered_map<std::uint32_t, Shared> shared_;
    std::vector<LayoutCheck> layouts_;
    std::string error_;
    std::vector<Step> failPath_;
};

}  // namespace

const std::string& SaveGraph::LibraryName() { return Library(); }

void SaveGraph::SetLibraryName(std::string library) {
    Library() = library.empty() ? std::string(kDefaultLibrary) : std::move(library);
}

engine::nrbf::Graph SaveGraph::Build(const PlayerDataV& data) { return Builder(Library()).Finish(data); }

bool SaveGraph::Encode(const PlayerDataV& data, std::vector<std::uint8_t>& bytes, std::string* error) {
    nrbf::EncodeResult result = nrbf::Encode(Build(data));
    if (!result) {
        if (error) *error = "cannot encode the save: " + result.error->Message();
        return false;
    }
    bytes = std::move(result.bytes);
    return true;
}

bool SaveGraph::Read(const engine::nrbf::Graph& graph, PlayerDataV& out, std::string* error) {
    Reader reader(graph);
    if (reader.Run(out)) return true;
    if (error) *error = reader.Error();
    return false;
}

bool SaveGraph::Decode(std::span<const std::uint8_t> bytes, PlayerDataV& out, std::string* error) {
    nrbf::DecodeResult decoded = nrbf::Decode(bytes);
    if (!decoded) {
        if (error) *error = decoded.error.Message();
        return false;
    }
    return Read(*decoded.graph, out, error);
}

}  // namespace outpost
