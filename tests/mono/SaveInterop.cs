// A small .NET program around the runtime's own BinaryFormatter, so the tests can check our
// MS-NRBF reader and writer against the real thing in both directions.
//
//   SaveInterop.exe write-player FILE [field=value ...]   ints; arrays as 0/1 lists or "null"
//   SaveInterop.exe read-player FILE                      one "field=value" line per member
//   SaveInterop.exe write-sample FILE | read-sample FILE  every primitive type and array of one
//   SaveInterop.exe write-graph FILE                      nested objects, structs, shared refs
//   SaveInterop.exe write-other FILE                      a record of another class
//
// Reading binds every type by name alone, so files that name another library load too.
using System;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[Serializable]
public class PlayerData_Storage {
    public int currentCarIndex;
    public int currentMapIndex;
    public int currentConditionIndex;
    public int currentDayTimeIndex;
    public int currentWeatherIndex;
    public int postEffects;
    public int bloom;
    public int vignette;
    public int colorAdjustment;
    public int money;
    public int highScore;
    public bool[] carsUnlocked;
    public bool[] mapUnlocked;
}

[Serializable]
public class Sample {
    public bool b;
    public byte u8;
    public sbyte i8;
    public char c;
    public char cWide;
    public short i16;
    public ushort u16;
    public int i32;
    public uint u32;
    public long i64;
    public ulong u64;
    public float f32;
    public double f64;
    public decimal dec;
    public DateTime when;
    public TimeSpan span;
    public string text;
    public string nullText;
    public bool[] bools;
    public byte[] bytes;
    public sbyte[] sbytes;
    public char[] chars;
    public short[] shorts;
    public ushort[] ushorts;
    public int[] ints;
    public uint[] uints;
    public long[] longs;
    public ulong[] ulongs;
    public float[] floats;
    public double[] doubles;
    public decimal[] decimals;
    public DateTime[] dates;
    public TimeSpan[] spans;
    public int[] emptyInts;
    public int[] nullInts;
    public string[] strings;
}

[Serializable]
public class Inner {
    public int a;
    public string s;
}

[Serializable]
public struct Point {
    public int x;
    public int y;
}

[Serializable]
public class Graph {
    public Inner first;
    public Inner second;
    public Inner same;
    public Point point;
    public Guid guid;
    public object boxed;
    public object[] objects;
    public int[] ints;
    public int[] sharedInts;
    public Inner[] inners;
}

[Serializable]
public class OtherRecord {
    public int money;
    public string note;
}

sealed class AnyLibraryBinder : SerializationBinder {
    public override Type BindToType(string assemblyName, string typeName) {
        Type t = typeof(PlayerData_Storage).Assembly.GetType(typeName);
        return t ?? Type.GetType(typeName + ", " + assemblyName);
    }
}

static class SaveInterop {
    static int Main(string[] args) {
        try {
            if (args.Length < 2) return Usage();
            string file = args[1];
            switch (args[0]) {
                case "write-player": Write(file, Player(args)); return 0;
                case "read-player": PrintPlayer((PlayerData_Storage)Read(file)); return 0;
                case "write-sample": Write(file, MakeSample()); return 0;
                case "read-sample": PrintFields(Read(file)); return 0;
                case "write-graph": Write(file, MakeGraph()); return 0;
                case "write-other": Write(file, new OtherRecord { money = 77, note = "not a save" }); return 0;
                default: return Usage();
            }
        } catch (Exception e) {
            Console.WriteLine("error: " + e.GetType().Name + ": " + e.Message);
            return 1;
        }
    }

    static int Usage() {
        Console.Error.WriteLine("usage: SaveInterop.exe write-player|read-player|write-sample|read-sample|write-graph|write-other FILE ...");
        return 2;
    }

    static void Write(string file, object o) {
        using (var f = File.Create(file)) new BinaryFormatter().Serialize(f, o);
    }

    static object Read(string file) {
        using (var f = File.OpenRead(file)) {
            var bf = new BinaryFormatter();
            bf.Binder = new AnyLibraryBinder();
            return bf.Deserialize(f);
        }
    }

    static PlayerData_Storage Player(string[] args) {
        var d = new PlayerData_Storage();
        for (int i = 2; i < args.Length; ++i) {
            int eq = args[i].IndexOf('=');
            string name = args[i].Substring(0, eq), value = args[i].Substring(eq + 1);
            FieldInfo f = typeof(PlayerData_Storage).GetField(name);
            if (f == null) throw new ArgumentException("no field " + name);
            if (f.FieldType == typeof(int)) f.SetValue(d, int.Parse(value, CultureInfo.InvariantCulture));
            else f.SetValue(d, ParseFlags(value));
        }
        return d;
    }

    static bool[] ParseFlags(string value) {
        if (value == "null") return null;
        if (value == "") return new bool[0];
        string[] parts = value.Split(',');
        var flags = new bool[parts.Length];
        for (int i = 0; i < parts.Length; ++i) flags[i] = parts[i] == "1";
        return flags;
    }

    static void PrintPlayer(PlayerData_Storage d) {
        foreach (FieldInfo f in typeof(PlayerData_Storage).GetFields()) {
            object v = f.GetValue(d);
            string text;
            if (v == null) text = "null";
            else if (v is bool[]) {
                var sb = new StringBuilder();
                foreach (bool b in (bool[])v) sb.Append(sb.Length > 0 ? "," : "").Append(b ? "1" : "0");
                text = sb.ToString();
            } else text = ((int)v).ToString(CultureInfo.InvariantCulture);
            Console.WriteLine(f.Name + "=" + text);
        }
    }

    static Sample MakeSample() {
        var s = new Sample();
        s.b = true;
        s.u8 = 200;
        s.i8 = -100;
        s.c = 'Q';
        s.cWide = '\u20ac';
        s.i16 = -12345;
        s.u16 = 54321;
        s.i32 = int.MinValue;
        s.u32 = uint.MaxValue;
        s.i64 = long.MinValue;
        s.u64 = ulong.MaxValue;
        s.f32 = 1.5e-3f;
        s.f64 = -2.718281828459045;
        s.dec = 1234.5678m;
        s.when = new DateTime(2024, 5, 17, 12, 30, 45, DateTimeKind.Utc);
        s.span = TimeSpan.FromMilliseconds(-1500);
        s.text = "gr\u00fc\u00dfe \u2764";
        s.nullText = null;
        s.bools = new bool[] { true, false, true };
        s.bytes = new byte[] { 0, 127, 255 };
        s.sbytes = new sbyte[] { -128, 0, 127 };
        s.chars = new char[] { 'a', '\u00e9', '\u4e2d' };
        s.shorts = new short[] { short.MinValue, -1, short.MaxValue };
        s.ushorts = new ushort[] { 0, ushort.MaxValue };
        s.ints = new int[] { int.MinValue, -1, 0, 1, int.MaxValue };
        s.uints = new uint[] { 0, uint.MaxValue };
        s.longs = new long[] { long.MinValue, long.MaxValue };
        s.ulongs = new ulong[] { 0, ulong.MaxValue };
        s.floats = new float[] { -0.0f, float.PositiveInfinity, 3.25f };
        s.doubles = new double[] { double.NegativeInfinity, 1e300, -0.5 };
        s.decimals = new decimal[] { 0m, -79228162514264337593543950335m, 0.0001m };
        s.dates = new DateTime[] { new DateTime(1, 1, 1), new DateTime(2000, 2, 29, 0, 0, 0, DateTimeKind.Local) };
        s.spans = new TimeSpan[] { TimeSpan.Zero, TimeSpan.MaxValue };
        s.emptyInts = new int[0];
        s.nullInts = null;
        var strings = new string[305];
        strings[0] = "a";
        strings[3] = "b";
        strings[304] = "c";
        s.strings = strings;
        return s;
    }

    static Graph MakeGraph() {
        var g = new Graph();
        g.first = new Inner { a = 1, s = "one" };
        g.second = new Inner { a = 2, s = null };
        g.same = g.first;
        g.point = new Point { x = -3, y = 4 };
        g.guid = new Guid("00112233-4455-6677-8899-aabbccddeeff");
        g.boxed = 2.5;
        g.objects = new object[] { 5, "five", null, g.second, null, null, null, new int[] { 9 } };
        g.ints = new int[] { 10, 20 };
        g.sharedInts = g.ints;
        g.inners = new Inner[] { g.first, null, new Inner { a = 3, s = "three" } };
        return g;
    }

    // One "name=value" line per field in declaration order; arrays as "[a,b,...]".
    static void PrintFields(object o) {
        foreach (FieldInfo f in o.GetType().GetFields()) Console.WriteLine(f.Name + "=" + Text(f.GetValue(o)));
    }

    static string Text(object v) {
        if (v == null) return "null";
        if (v is Array) {
            var sb = new StringBuilder("[");
            int i = 0;
            foreach (object item in (Array)v) sb.Append(i++ > 0 ? "," : "").Append(Text(item));
            return sb.Append("]").ToString();
        }
        if (v is bool) return (bool)v ? "true" : "false";
        if (v is char) return "U+" + ((int)(char)v).ToString("X4");
        if (v is float) return ((float)v).ToString("R", CultureInfo.InvariantCulture);
        if (v is double) return ((double)v).ToString("R", CultureInfo.InvariantCulture);
        if (v is DateTime) return ((DateTime)v).Ticks.ToString(CultureInfo.InvariantCulture) + "/" + ((DateTime)v).Kind;
        if (v is TimeSpan) return ((TimeSpan)v).Ticks.ToString(CultureInfo.InvariantCulture);
        if (v is string) return "\"" + v + "\"";
        return Convert.ToString(v, CultureInfo.InvariantCulture);
    }
}
