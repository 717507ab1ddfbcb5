// Writes and reads save files with Mono's own MS-NRBF serializer, so that the game's reader and writer
// can be checked against an implementation that owes them nothing.
//
//   mono save-check.exe write CASE FILE   writes the slots of CASE as the platform's serializer does
//   mono save-check.exe write-untyped CASE FILE   the same, giving member types only when needed
//   mono save-check.exe read FILE         prints the slots FILE holds as one line of JSON
//
// The record class here has its own name; a binder maps it to and from the game's recorded names.
// The serializer takes the library of the root array from the array type's own assembly without
// asking the binder, so the program is built twice: once as an assembly named like the game's
// library (its files then match the game's byte for byte), once under another name (its files then
// carry an extra, unused library record).
using System;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[assembly: AssemblyVersion("1.0.0.0")]

[Serializable]
public class ProgressRecord {
  public int distance;
  public int kill;
  public int headshot;
  public List<int> weaponList;
  public bool[] missionStatus;

  public ProgressRecord() {
    weaponList = new List<int>();
    missionStatus = new bool[10];
  }

  public ProgressRecord(int kill, int headshot, int distance) : this() {
    this.kill = kill;
    this.headshot = headshot;
    this.distance = distance;
    for (int i = 0; i < 10; i++) missionStatus[i] = false;
  }
}

// The names the game records for its class, mapped both ways.
public class GameNames : SerializationBinder {
  public const string Library = "ShambleGame, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

  public override void BindToName(Type type, out string assemblyName, out string typeName) {
    if (type == typeof(ProgressRecord)) {
      assemblyName = Library;
      typeName = "GameData";
    } else {
      assemblyName = null;
      typeName = null;
    }
  }

  public override Type BindToType(string assemblyName, string typeName) {
    if (typeName == "GameData") return typeof(ProgressRecord);
    if (typeName == "GameData[]") return typeof(ProgressRecord[]);
    return null;
  }
}

public static class SaveCheck {
  static ProgressRecord[] Case(string name) {
    var s = new ProgressRecord[6];
    switch (name) {
      case "empty":
        break;
      case "fresh":
        for (int i = 0; i < 6; i++) s[i] = new ProgressRecord();
        break;
      case "mixed": {
        var weapons = new ProgressRecord();
        foreach (int id in new[] {1, 5, 5, 12, 3}) weapons.weaponList.Add(id);
        var level = new ProgressRecord(3, 2, 1);
        level.missionStatus[1] = true;
        level.missionStatus[3] = true;
        var run = new ProgressRecord();
        run.missionStatus = level.missionStatus;
        s[0] = weapons;
        s[2] = level;
        s[3] = run;
        s[4] = level;
        break;
      }
      case "grown": {
        var full = new ProgressRecord(10, 20, 30);
        for (int i = 0; i < 4; i++) full.weaponList.Add(i);
        var many = new ProgressRecord();
        for (int i = 0; i < 17; i++) many.weaponList.Add(i % 13);
        many.missionStatus[9] = true;
        s[1] = full;
        s[3] = many;
        break;
      }
      default:
        throw new ArgumentException("unknown case " + name);
    }
    return s;
  }

  static BinaryFormatter Formatter() {
    var f = new BinaryFormatter();
    f.Binder = new GameNames();
    return f;
  }

  static BinaryFormatter UntypedFormatter() {
    var f = Formatter();
    f.TypeFormat = FormatterTypeStyle.TypesWhenNeeded;
    return f;
  }

  static string Bools(bool[] b) {
    var parts = new List<string>();
    foreach (bool x in b) parts.Add(x ? "true" : "false");
    return "[" + string.Join(",", parts) + "]";
  }

  static string Ints(List<int> l) {
    var parts = new List<string>();
    foreach (int x in l) parts.Add(x.ToString());
    return "[" + string.Join(",", parts) + "]";
  }

  static int Version(List<int> l) {
    var f = typeof(List<int>).GetField("_version", BindingFlags.NonPublic | BindingFlags.Instance);
    return (int) f.GetValue(l);
  }

  // Each slot's values, then for each slot the first slot holding the same record and the first
  // slot holding the same status array (-1 for an empty slot).
  static string Describe(ProgressRecord[] s) {
    var slots = new List<string>();
    var same = new List<string>();
    var sameStatus = new List<string>();
    for (int i = 0; i < s.Length; i++) {
      var r = s[i];
      if (r == null) {
        slots.Add("null");
        same.Add("-1");
        sameStatus.Add("-1");
        continue;
      }
      slots.Add("{\"distance\":" + r.distance + ",\"kill\":" + r.kill + ",\"headshot\":" + r.headshot +
                ",\"weaponList\":" + Ints(r.weaponList) + ",\"capacity\":" + r.weaponList.Capacity +
                ",\"version\":" + Version(r.weaponList) + ",\"missionStatus\":" + Bools(r.missionStatus) + "}");
      int first = i, firstStatus = i;
      for (int j = i - 1; j >= 0; j--) {
        if (s[j] == null) continue;
        if (object.ReferenceEquals(s[j], r)) first = j;
        if (object.ReferenceEquals(s[j].missionStatus, r.missionStatus)) firstStatus = j;
      }
      same.Add(first.ToString());
      sameStatus.Add(firstStatus.ToString());
    }
    return "{\"slots\":[" + string.Join(",", slots) + "],\"same\":[" + string.Join(",", same) +
           "],\"sameStatus\":[" + string.Join(",", sameStatus) + "]}";
  }

  public static int Main(string[] args) {
    try {
      if (args.Length == 3 && args[0] == "write") {
        using (var f = File.Create(args[2])) Formatter().Serialize(f, Case(args[1]));
        return 0;
      }
      if (args.Length == 3 && args[0] == "write-untyped") {
        using (var f = File.Create(args[2])) UntypedFormatter().Serialize(f, Case(args[1]));
        return 0;
      }
      if (args.Length == 2 && args[0] == "read") {
        ProgressRecord[] slots;
        using (var f = File.OpenRead(args[1])) slots = (ProgressRecord[]) Formatter().Deserialize(f);
        Console.Out.Write(Describe(slots));
        return 0;
      }
      Console.Error.WriteLine("usage: save-check write|write-untyped CASE FILE | read FILE");
      return 2;
    } catch (Exception e) {
      Console.Error.WriteLine(e.GetType().Name + ": " + e.Message);
      return 1;
    }
  }
}
