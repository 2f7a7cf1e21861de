// The interoperability peer: reads and writes save files with the runtime's
// own BinaryFormatter and prints what it read or wrote as JSON.
//
//   harness read FILE          deserialize FILE, print its graph
//   harness write CASE FILE    build a named graph, serialize it to FILE, print it
//   harness cases              list the case names
//   harness bench FILE N       time N serialize and N deserialize loops of FILE's graph
//
// The JSON form: class objects as JSON objects with their fields in
// declaration order, enumerations as {"name", "value"}, lists as arrays,
// dictionaries as arrays of {"key", "value"} in enumeration order. An object
// reached more than once carries "$id" (numbered in order of first
// appearance, depth first) and later appearances are {"$ref": id}; a list or
// dictionary with an id is wrapped as {"$id": id, "$values": [...]}.
// Floats print as the exact double of the float; NaN and infinities as strings.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Runtime.CompilerServices;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

sealed class ByReference : IEqualityComparer<object> {
    public new bool Equals(object a, object b) { return ReferenceEquals(a, b); }
    public int GetHashCode(object o) { return RuntimeHelpers.GetHashCode(o); }
}

static class GraphJson {
    static bool Tracked(object o) { return o != null && !(o is string) && !o.GetType().IsValueType; }

    static IEnumerable<FieldInfo> Fields(Type t) {
        return t.GetFields(BindingFlags.Public | BindingFlags.Instance).OrderBy(f => f.MetadataToken);
    }

    static IEnumerable<object> Children(object o) {
        if (o is IDictionary) {
            foreach (DictionaryEntry e in (IDictionary)o) yield return e.Value;
        } else if (o is IList) {
            foreach (object e in (IList)o) yield return e;
        } else {
            foreach (FieldInfo f in Fields(o.GetType())) yield return f.GetValue(o);
        }
    }

    static void Count(object o, Dictionary<object, int> seen) {
        if (!Tracked(o)) return;
        int n;
        seen.TryGetValue(o, out n);
        seen[o] = n + 1;
        if (n > 0) return;
        foreach (object c in Children(o)) Count(c, seen);
    }

    public static string Write(object root) {
        var seen = new Dictionary<object, int>(new ByReference());
        Count(root, seen);
        var ids = new Dictionary<object, int>(new ByReference());
        var sb = new StringBuilder();
        Value(root, sb, seen, ids);
        return sb.ToString();
    }

    static void Value(object o, StringBuilder sb, Dictionary<object, int> seen, Dictionary<object, int> ids) {
        if (o == null) { sb.Append("null"); return; }
        if (o is string) { Str((string)o, sb); return; }
        if (o is bool) { sb.Append((bool)o ? "true" : "false"); return; }
        if (o is int) { sb.Append(((int)o).ToString(CultureInfo.InvariantCulture)); return; }
        if (o is float) { Float((float)o, sb); return; }
        Type t = o.GetType();
        if (t.IsEnum) {
            string name = Enum.GetName(t, o);
            sb.Append("{\"name\":");
            if (name == null) sb.Append("null"); else Str(name, sb);
            sb.Append(",\"value\":").Append(Convert.ToInt32(o).ToString(CultureInfo.InvariantCulture)).Append('}');
            return;
        }
        int id;
        if (ids.TryGetValue(o, out id)) { sb.Append("{\"$ref\":").Append(id).Append('}'); return; }
        bool shared = seen[o] > 1;
        if (shared) { id = ids.Count + 1; ids[o] = id; }
        if (o is IDictionary || o is IList) {
            if (shared) sb.Append("{\"$id\":").Append(id).Append(",\"$values\":");
            sb.Append('[');
            bool first = true;
            if (o is IDictionary) {
                foreach (DictionaryEntry e in (IDictionary)o) {
                    if (!first) sb.Append(',');
                    first = false;
                    sb.Append("{\"key\":");
                    Value(e.Key, sb, seen, ids);
                    sb.Append(",\"value\":");
                    Value(e.Value, sb, seen, ids);
                    sb.Append('}');
                }
            } else {
                foreach (object e in (IList)o) {
                    if (!first) sb.Append(',');
                    first = false;
                    Value(e, sb, seen, ids);
                }
            }
            sb.Append(']');
            if (shared) sb.Append('}');
            return;
        }
        sb.Append('{');
        bool firstField = true;
        if (shared) { sb.Append("\"$id\":").Append(id); firstField = false; }
        foreach (FieldInfo f in Fields(t)) {
            if (!firstField) sb.Append(',');
            firstField = false;
            Str(f.Name, sb);
            sb.Append(':');
            Value(f.GetValue(o), sb, seen, ids);
        }
        sb.Append('}');
    }

    static void Float(float f, StringBuilder sb) {
        if (float.IsNaN(f)) { sb.Append("\"NaN\""); return; }
        if (float.IsPositiveInfinity(f)) { sb.Append("\"Infinity\""); return; }
        if (float.IsNegativeInfinity(f)) { sb.Append("\"-Infinity\""); return; }
        sb.Append(((double)f).ToString("R", CultureInfo.InvariantCulture));
    }

    // Non-ASCII as \u escapes of UTF-16 units: the output is ASCII whatever
    // the console's encoding.
    static void Str(string s, StringBuilder sb) {
        sb.Append('"');
        foreach (char c in s) {
            if (c == '"') sb.Append("\\\"");
            else if (c == '\\') sb.Append("\\\\");
            else if (c < 0x20 || c > 0x7e) sb.Append("\\u").Append(((int)c).ToString("x4"));
            else sb.Append(c);
        }
        sb.Append('"');
    }
}

static class Cases {
    public static readonly string[] Names = { "typical", "shared", "empty", "nulls", "unicode", "many", "scenes", "extremes", "camp" };

    static PlayerDataV Fresh() {
        var p = new PlayerDataV();
        p._saveHave = true;
        p._SlotsAll = new Dictionary<int, SaveItemObg>();
        p._ItemObgAllInventa = new List<SaveItemObg>();
        p._buildingHomeSave = new Dictionary<int, List<BuildingHomesSave>>();
        p._buildingNoUpdateSave = new Dictionary<int, List<BuildingNoUpdateSave>>();
        p._characteristic = new Characteristic {
            _chHelth = 40f, _chSpeedMove = 2.5f, _chArmor = 0f, _chRegen = 1f, _chAtacaDamade = 5f,
            _chSpeedAtaka = 1f, _chTreesGet = 2f, _chStoneGet = 2f, _chlStellGet = 2f };
        p._bacPac = new BackPac();
        p._kazna = new Kazna();
        p._dangeOpen = new Dictionary<int, DangeEnterSave>();
        return p;
    }

    static List<Achivka> Bonuses(params object[] kindPointUpgrade) {
        var list = new List<Achivka>();
        for (int i = 0; i + 2 < kindPointUpgrade.Length; i += 3) {
            list.Add(new Achivka { _upgradeChouse = (UpgradeChouse)kindPointUpgrade[i],
                                   _point = (float)kindPointUpgrade[i + 1], _upgrade = (bool)kindPointUpgrade[i + 2] });
        }
        return list;
    }

    static SaveItemObg Item(int name, string icon, SlotItem slot, ItemCategory cat, ExclusiveCategory ex,
                            WeaponToolChouse kind, int level, List<Achivka> bonuses) {
        return new SaveItemObg { _nameItem = name, _iconName = icon, _slotItem = slot, _itemCategory = cat,
                                 _excluCategory = ex, _weaponToolChouse = kind, _levelItem = level, _maxLevelItem = 10,
                                 _startCost = 50, _cost = 50 * (level + 1), _achivkaList = bonuses };
    }

    static BuildingHomesSave Home(Building b, int id, float level) {
        return new BuildingHomesSave { _building = b, _amountProduced = 3.5f * id, _storegeVolume = 100f * level,
                                       _level = level, _maxLevel = 10f, _miningInSec = 1.5f, _speedProduction = 4f,
                                       _startCostGoldUpgrade = 200f, _costGoldUpgrade = 200f * level,
                                       _costAutoGet = 12.6f, _active = id % 2 == 0, _identifNamber = id };
    }

    public static PlayerDataV Build(string name) {
        var p = Fresh();
        switch (name) {
        case "typical": {
            p._tutorSow = true;
            p._tempTimerInGame = 431.25f;
            p._selPers = SelPers.girl;
            p._levelLastSave = 1;
            p._scenLoad = 1;
            p._playerLastPosX = 12.5f; p._playerLastPosY = 0.25f; p._playerLastPosZ = -7.75f;
            p._SlotsAll[1] = Item(101, "sword_01", SlotItem.weapon, ItemCategory.Weapon, ExclusiveCategory.Silver,
                                  WeaponToolChouse.molot, 3, Bonuses(UpgradeChouse.AtakaDameg, 4.5f, true));
            p._SlotsAll[3] = Item(102, "helmet_02", SlotItem.Helmet, ItemCategory.Clothes, ExclusiveCategory.Bronze,
                                  WeaponToolChouse.Dubina, 0, Bonuses(UpgradeChouse.Armor, 1f, false, UpgradeChouse.HelthPlass, 10f, true));
            p._SlotsAll[6] = Item(103, "axe_01", SlotItem.Tree, ItemCategory.Tool, ExclusiveCategory.Gold,
                                  WeaponToolChouse.axe, 1, Bonuses(UpgradeChouse.treeGet, 2f, true));
            p._ItemObgAllInventa.Add(Item(104, "boots_01", SlotItem.Boots, ItemCategory.Clothes, ExclusiveCategory.Platinum,
                                          WeaponToolChouse.Dubina, 2, Bonuses(UpgradeChouse.SpeedMove, 0.5f, false)));
            p._ItemObgAllInventa.Add(Item(105, "pistol_01", SlotItem.weapon, ItemCategory.Weapon, ExclusiveCategory.Gold,
                                          WeaponToolChouse.Pistolet, 0, Bonuses()));
            p._buildingHomeSave[1] = new List<BuildingHomesSave> { Home(Building.Sawmill, 0, 1f), Home(Building.StoneQuarry, 1, 2f) };
            p._buildingNoUpdateSave[1] = new List<BuildingNoUpdateSave> {
                new BuildingNoUpdateSave { _building = Building.Shop, _identifNamber = 2, _active = true },
                new BuildingNoUpdateSave { _building = Building.Bridge, _identifNamber = 3, _active = false } };
            p._dangeOpen[5] = new DangeEnterSave { _timeWiate = 120, _timeEnter = 2 };
            p._dangeOpen[6] = new DangeEnterSave { _timeWiate = 0, _timeEnter = 1 };
            p._kazna = new Kazna { _lvPresNeedDust = 400f, _LvPers = 2, _dustTotal = 33.5f, _goldTotal = 1250.75f,
                                   _treeTotal = 80f, _stonesTotal = 41.2f, _steelTotal = 7f };
            p._bacPac = new BackPac { _levelBacPac = 3, _costUpgrade = 400f, _dust = 5f, _gold = 12f, _tree = 20f,
                                      _stone = 10f, _steel = 1.5f, _maxBackAPcTemp = 85.69f, _maxBackPacUpgrade = 117.1875f };
            break;
        }
        case "shared": {
            var bonuses = Bonuses(UpgradeChouse.Regen, 0.75f, true, UpgradeChouse.Armor, 2f, false);
            var a = Item(201, "ring_a", SlotItem.Glove, ItemCategory.Clothes, ExclusiveCategory.Bronze, WeaponToolChouse.Dubina, 0, bonuses);
            var b = Item(202, "ring_b", SlotItem.Glove, ItemCategory.Clothes, ExclusiveCategory.Silver, WeaponToolChouse.Dubina, 1, bonuses);
            var worn = Item(203, "club", SlotItem.weapon, ItemCategory.Weapon, ExclusiveCategory.Gold, WeaponToolChouse.Dubina, 2,
                            Bonuses(UpgradeChouse.SpeedAtaka, 1f, true));
            var lone = Item(204, "hammer", SlotItem.weapon, ItemCategory.Weapon, ExclusiveCategory.Gold, WeaponToolChouse.molot, 0,
                            new List<Achivka> { bonuses[0] });
            p._SlotsAll[2] = a;
            p._SlotsAll[1] = worn;
            p._ItemObgAllInventa.Add(b);
            p._ItemObgAllInventa.Add(worn);
            p._ItemObgAllInventa.Add(lone);
            var homes = new List<BuildingHomesSave> { Home(Building.SteelOre, 4, 3f) };
            p._buildingHomeSave[1] = homes;
            p._buildingHomeSave[3] = homes;
            var cooldown = new DangeEnterSave { _timeWiate = 30, _timeEnter = 4 };
            p._dangeOpen[7] = cooldown;
            p._dangeOpen[8] = cooldown;
            break;
        }
        case "empty": {
            // Entries added and removed again: the dictionary keeps its
            // buckets and writes an empty KeyValuePairs array.
            p._dangeOpen[1] = new DangeEnterSave();
            p._dangeOpen.Remove(1);
            p._buildingNoUpdateSave[1] = new List<BuildingNoUpdateSave>();
            p._ItemObgAllInventa.Add(Item(301, "bare", SlotItem.Boots, ItemCategory.Clothes, ExclusiveCategory.Bronze,
                                          WeaponToolChouse.Dubina, 0, new List<Achivka>()));
            break;
        }
        case "nulls": {
            p._SlotsAll[4] = null;
            p._SlotsAll[5] = Item(401, null, SlotItem.Boots, ItemCategory.Clothes, ExclusiveCategory.Bronze,
                                  WeaponToolChouse.Dubina, 0, null);
            p._ItemObgAllInventa.Add(null);
            p._ItemObgAllInventa.Add(Item(402, "x", SlotItem.Armor, ItemCategory.Clothes, ExclusiveCategory.Bronze,
                                          WeaponToolChouse.Dubina, 0, new List<Achivka> { null }));
            p._buildingHomeSave[2] = null;
            p._buildingNoUpdateSave[2] = new List<BuildingNoUpdateSave> { null };
            p._dangeOpen[9] = null;
            break;
        }
        case "unicode": {
            string[] icons = { "Меч_01", "剣", "\U0001F5E1 sword", "", "tab\tquote\"back\\slash\nline",
                               new string('Ж', 300), "naïve café" };
            for (int i = 0; i < icons.Length; ++i) {
                p._ItemObgAllInventa.Add(Item(500 + i, icons[i], SlotItem.Armor, ItemCategory.Clothes,
                                              ExclusiveCategory.Bronze, WeaponToolChouse.Dubina, 0, Bonuses()));
            }
            // The same text as two distinct strings, and one string object twice.
            string once = "Щит";
            p._SlotsAll[4] = Item(510, once, SlotItem.Armor, ItemCategory.Clothes, ExclusiveCategory.Bronze, WeaponToolChouse.Dubina, 0, Bonuses());
            p._SlotsAll[5] = Item(511, once, SlotItem.Boots, ItemCategory.Clothes, ExclusiveCategory.Bronze, WeaponToolChouse.Dubina, 0, Bonuses());
            break;
        }
        case "many": return Many();
        case "scenes": {
            // Scene 2 removed and 12 added after it: 12 takes 2's place in
            // the enumeration order.
            foreach (int scene in new[] { 1, 2, 7 }) {
                p._buildingHomeSave[scene] = new List<BuildingHomesSave> { Home(Building.Sawmill, scene, scene) };
                p._buildingNoUpdateSave[scene] = new List<BuildingNoUpdateSave> {
                    new BuildingNoUpdateSave { _building = Building.Shop, _identifNamber = scene * 10, _active = true } };
            }
            p._buildingHomeSave.Remove(2);
            p._buildingHomeSave[12] = new List<BuildingHomesSave> { Home(Building.SteelOre, 1, 5f), Home(Building.Sawmill, 2, 6f) };
            p._scenLoad = 7;
            p._levelLastSave = 7;
            break;
        }
        case "extremes": {
            p.SaveInt = 12345;
            p._tempTimerInGame = float.MaxValue;
            p._playerLastPosX = float.Epsilon;
            p._playerLastPosY = -0f;
            p._playerLastPosZ = float.NaN;
            p._selPers = (SelPers)7;
            p._levelLastSave = int.MinValue;
            p._scenLoad = int.MaxValue;
            p._kazna._goldTotal = float.PositiveInfinity;
            p._kazna._steelTotal = float.NegativeInfinity;
            p._SlotsAll[-1] = Item(int.MinValue, "odd", (SlotItem)(-1), (ItemCategory)99, ExclusiveCategory.Platinum,
                                   WeaponToolChouse.Automat, int.MaxValue, Bonuses(UpgradeChouse.SteelGet, float.MinValue, true));
            p._dangeOpen[int.MaxValue] = new DangeEnterSave { _timeWiate = -5, _timeEnter = int.MaxValue };
            break;
        }
        case "camp": {
            // The overworld's camp (scene 1) with a sawmill and a shop, and
            // another location (scene 3) with a quarry and a bridge under the
            // same site numbers.
            p._levelLastSave = 1;
            p._scenLoad = 1;
            p._playerLastPosZ = -17f;
            p._buildingHomeSave[1] = new List<BuildingHomesSave> { new BuildingHomesSave {
                _building = Building.Sawmill, _amountProduced = 10f, _storegeVolume = 100f, _level = 3f, _maxLevel = 10f,
                _miningInSec = 2f, _speedProduction = 5f, _startCostGoldUpgrade = 40f, _costGoldUpgrade = 160f,
                _costAutoGet = 0f, _active = true, _identifNamber = 1 } };
            p._buildingNoUpdateSave[1] = new List<BuildingNoUpdateSave> {
                new BuildingNoUpdateSave { _building = Building.Shop, _identifNamber = 1, _active = true } };
            p._buildingHomeSave[3] = new List<BuildingHomesSave> { Home(Building.StoneQuarry, 2, 1f) };
            p._buildingNoUpdateSave[3] = new List<BuildingNoUpdateSave> {
                new BuildingNoUpdateSave { _building = Building.Bridge, _identifNamber = 2, _active = true } };
            break;
        }
        default:
            throw new ArgumentException("unknown case " + name);
        }
        return p;
    }

    // The large state of the save benchmark: 600 inventory items with up to
    // four bonuses, 40 scenes of 8 production buildings, 100 dungeons.
    public static PlayerDataV Many() {
        var p = Fresh();
        var rng = new Random(7);
        for (int i = 0; i < 600; ++i) {
            var bonuses = new List<Achivka>();
            int n = rng.Next(5);
            for (int k = 0; k < n; ++k) {
                bonuses.Add(new Achivka { _upgradeChouse = (UpgradeChouse)rng.Next(9), _point = (float)rng.Next(1, 400) / 8f,
                                          _upgrade = rng.Next(2) == 1 });
            }
            p._ItemObgAllInventa.Add(Item(1000 + i, "item_icon_" + rng.Next(60), (SlotItem)rng.Next(9), (ItemCategory)rng.Next(3),
                                          (ExclusiveCategory)rng.Next(4), (WeaponToolChouse)rng.Next(6), rng.Next(10), bonuses));
        }
        for (int s = 1; s <= 9; ++s) {
            p._SlotsAll[s - 1] = Item(900 + s, "worn_" + s, (SlotItem)(s - 1), ItemCategory.Clothes, ExclusiveCategory.Gold,
                                      WeaponToolChouse.Dubina, s, Bonuses(UpgradeChouse.HelthPlass, s * 1.5f, true));
        }
        for (int scene = 1; scene <= 40; ++scene) {
            var homes = new List<BuildingHomesSave>();
            for (int b = 0; b < 8; ++b) homes.Add(Home((Building)(b % 3), b, 1 + rng.Next(9)));
            p._buildingHomeSave[scene] = homes;
            p._buildingNoUpdateSave[scene] = new List<BuildingNoUpdateSave> {
                new BuildingNoUpdateSave { _building = Building.Shop, _identifNamber = 8, _active = true },
                new BuildingNoUpdateSave { _building = Building.Bridge, _identifNamber = 9, _active = scene % 2 == 0 } };
        }
        for (int d = 0; d < 100; ++d) p._dangeOpen[100 + d] = new DangeEnterSave { _timeWiate = rng.Next(3600), _timeEnter = rng.Next(20) };
        p._levelLastSave = 3;
        p._scenLoad = 40;
        return p;
    }
}

static class Harness {
    static PlayerDataV Read(string path) {
        using (var stream = File.OpenRead(path)) {
            return (PlayerDataV)new BinaryFormatter().Deserialize(stream);
        }
    }

    static void Bench(string path, int loops) {
        PlayerDataV graph = Read(path);
        var formatter = new BinaryFormatter();
        var buffer = new MemoryStream();
        for (int i = 0; i < Math.Min(loops, 5); ++i) {  // warm-up: JIT and type caches
            buffer.SetLength(0);
            formatter.Serialize(buffer, graph);
            buffer.Position = 0;
            formatter.Deserialize(buffer);
        }
        var watch = Stopwatch.StartNew();
        for (int i = 0; i < loops; ++i) {
            buffer.SetLength(0);
            formatter.Serialize(buffer, graph);
        }
        double serializeUs = watch.Elapsed.TotalMilliseconds * 1000.0 / loops;
        byte[] bytes = buffer.ToArray();
        watch.Restart();
        for (int i = 0; i < loops; ++i) {
            using (var input = new MemoryStream(bytes)) formatter.Deserialize(input);
        }
        double deserializeUs = watch.Elapsed.TotalMilliseconds * 1000.0 / loops;
        CultureInfo c = CultureInfo.InvariantCulture;
        Console.WriteLine("{\"loops\":" + loops.ToString(c) + ",\"bytes\":" + bytes.Length.ToString(c) +
                          ",\"serialize_us\":" + serializeUs.ToString("F1", c) +
                          ",\"deserialize_us\":" + deserializeUs.ToString("F1", c) + "}");
    }

    static int Main(string[] args) {
        try {
            if (args.Length == 2 && args[0] == "read") {
                Console.WriteLine(GraphJson.Write(Read(args[1])));
            } else if (args.Length == 3 && args[0] == "write") {
                PlayerDataV graph = Cases.Build(args[1]);
                using (var stream = File.Create(args[2])) new BinaryFormatter().Serialize(stream, graph);
                Console.WriteLine(GraphJson.Write(graph));
            } else if (args.Length == 1 && args[0] == "cases") {
                foreach (string name in Cases.Names) Console.WriteLine(name);
            } else if (args.Length == 3 && args[0] == "bench") {
                Bench(args[1], int.Parse(args[2], CultureInfo.InvariantCulture));
            } else {
                Console.Error.WriteLine("usage: harness read FILE | write CASE FILE | cases | bench FILE N");
                return 2;
            }
            return 0;
        } catch (Exception e) {
            Console.Error.WriteLine("harness: " + e.GetType().Name + ": " + e.Message);
            return 1;
        }
    }
}
