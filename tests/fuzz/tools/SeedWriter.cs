// Writes sample object graphs with the runtime's BinaryFormatter, to seed the
// decoder's fuzz corpus and to serve as fixtures of real-world streams.
//   mcs -out:SeedWriter.exe SeedWriter.cs && mono SeedWriter.exe <out-dir>
// `mono SeedWriter.exe --echo <in> <out>` reads a stream (of these types) and
// writes the object graph it got back out, to check what the runtime accepts.
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

public enum Tint { Red, Green = 5, Blue = -3 }

[Serializable]
public class Bonus {
    public Tint _tint;
    public float _point;
    public bool _on;
}

[Serializable]
public class Item {
    public int _name;
    public string _icon;
    public Tint _tint;
    public List<Bonus> _bonuses;
}

[Serializable]
public class Holder {
    public bool _flag;
    public int SaveInt;
    public float _time;
    public Tint _tint;
    public Dictionary<int, Item> _slots;
    public List<Item> _items;
    public Dictionary<int, List<Item>> _byScene;
    public Dictionary<int, Item> _empty;
    public Item _shared;
}

[Serializable]
public class Node {
    public string _label;
    public Node _next;
    public Node _self;
}

[Serializable]
public class Everything {
    public byte _byte; public sbyte _sbyte; public char _char; public char _wide;
    public short _short; public ushort _ushort; public int _int; public uint _uint;
    public long _long; public ulong _ulong; public float _single; public double _double;
    public decimal _decimal; public DateTime _date; public TimeSpan _span; public bool _bool;
    public object _boxed; public object _boxedString;
    public int[] _ints; public string[] _strings; public object[] _objects;
    public int[,] _grid; public int[][] _jagged; public Array _offset; public Item[] _classes;
    public double[] _doubles; public char[] _chars;
}

public static class SeedWriter {
    static void Write(string dir, string name, object graph) {
        using (var f = File.Create(Path.Combine(dir, name))) {
            new BinaryFormatter().Serialize(f, graph);
        }
    }

    public static void Main(string[] args) {
        if (args.Length == 3 && args[0] == "--echo") {
            object graph;
            using (var f = File.OpenRead(args[1])) {
                graph = new BinaryFormatter().Deserialize(f);
            }
            Write(".", args[2], graph);
            return;
        }
        string dir = args.Length > 0 ? args[0] : ".";

        var shared = new List<Bonus> { new Bonus { _tint = Tint.Blue, _point = 1.5f, _on = true } };
        var a = new Item { _name = 7, _icon = "sword", _tint = Tint.Green, _bonuses = shared };
        var b = new Item { _name = 8, _icon = "меч", _tint = Tint.Red, _bonuses = shared };
        var holder = new Holder {
            _flag = true, SaveInt = 0, _time = 12.25f, _tint = Tint.Blue,
            _slots = new Dictionary<int, Item> { { 0, a }, { 3, b } },
            _items = new List<Item> { a, b, null },
            _byScene = new Dictionary<int, List<Item>> { { 1, new List<Item> { b } } },
            _empty = new Dictionary<int, Item>(),
            _shared = a,
        };
        Write(dir, "mono_holder.bin", holder);

        var n1 = new Node { _label = "one" };
        var n2 = new Node { _label = "two", _next = n1 };
        n1._next = n2;
        n1._self = n1;
        Write(dir, "mono_cycle.bin", n1);

        // An array indexed from 5: written alone, since readers refuse it.
        var offset = Array.CreateInstance(typeof(int), new[] { 3 }, new[] { 5 });
        offset.SetValue(42, 6);
        Write(dir, "refused_mono_offset.bin", offset);
        var fromZero = Array.CreateInstance(typeof(int), new[] { 3 }, new[] { 0 });
        fromZero.SetValue(42, 1);
        var all = new Everything {
            _byte = 200, _sbyte = -5, _char = 'z', _wide = 'Ж', _short = -1234, _ushort = 60000,
            _int = -100000, _uint = 4000000000, _long = -1L << 40, _ulong = ulong.MaxValue,
            _single = -0.5f, _double = Math.PI, _decimal = -12.345m,
            _date = new DateTime(2020, 2, 29, 13, 45, 0, DateTimeKind.Utc), _span = TimeSpan.FromMinutes(90),
            _bool = true, _boxed = 17, _boxedString = "boxed",
            _ints = new[] { 1, -2, 3 }, _strings = new[] { "x", null, "x", "" },
            _objects = new object[] { 1.25, "s", null, null, null, Tint.Green, new Bonus() },
            _grid = new int[,] { { 1, 2, 3 }, { 4, 5, 6 } },
            _jagged = new[] { new[] { 1 }, null, new int[0] },
            _offset = fromZero,
            _classes = new[] { a, null, a },
            _doubles = new[] { 0.0, double.NaN, double.NegativeInfinity },
            _chars = new[] { 'a', 'я' },
        };
        Write(dir, "mono_everything.bin", all);

        var sparse = new object[600];
        sparse[0] = "first";
        sparse[599] = "last";
        Write(dir, "mono_sparse.bin", sparse);

        Write(dir, "mono_list_capacity.bin", new List<Item>(10) { a });
        Write(dir, "mono_string.bin", "just a string");
    }
}
