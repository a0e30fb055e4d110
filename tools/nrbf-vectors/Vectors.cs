// Writes the reference object streams of the save and level records with the platform's binary
// formatter, and reads streams written by the game's own writer back through it.
//
//   mono ZarnothGame.exe write <folder>     writes every vector and a .txt with its values
//   mono ZarnothGame.exe read <file>...     prints the values of each file, one line per file
//
// The value text is the same one the engine's tests build from their own reader:
// null, true/false, integers and enumerations in decimal, Single as f: and its 8 hex digits,
// strings in double quotes, records as Name{member=value,...}, arrays as [value,...].
using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

// Binds every record to the local class of the same name, whatever library the stream names.
sealed class AnyLibraryBinder : SerializationBinder
{
    public override Type BindToType(string assemblyName, string typeName)
    {
        return typeof(AnyLibraryBinder).Assembly.GetType(typeName);
    }
}

static class Vectors
{
    static string Describe(object value)
    {
        if (value == null) return "null";
        if (value is bool) return (bool)value ? "true" : "false";
        if (value is float) return "f:" + BitConverter.ToUInt32(BitConverter.GetBytes((float)value), 0).ToString("X8");
        if (value is string) return "\"" + ((string)value).Replace("\\", "\\\\").Replace("\"", "\\\"") + "\"";
        if (value is Enum) return Convert.ToInt64(value).ToString();
        if (value is int || value is long || value is ulong || value is uint || value is short || value is ushort || value is byte || value is sbyte)
            return Convert.ToString(value, System.Globalization.CultureInfo.InvariantCulture);
        var array = value as Array;
        if (array != null)
        {
            var items = new List<string>();
            foreach (object item in array) items.Add(Describe(item));
            return "[" + string.Join(",", items) + "]";
        }
        var fields = value.GetType()
            .GetFields(BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic)
            .OrderBy(f => f.MetadataToken);
        var parts = fields.Select(f => f.Name + "=" + Describe(f.GetValue(value)));
        return value.GetType().Name + "{" + string.Join(",", parts) + "}";
    }

    static void Write(string folder, string name, object root)
    {
        string path = Path.Combine(folder, name);
        using (var file = File.Create(path)) new BinaryFormatter().Serialize(file, root);
        File.WriteAllText(path + ".txt", Describe(root) + "\n");
    }

    static Ondata Wave(ArmyPlaceType deployment, params Animal[] animals)
    {
        var wave = new Ondata();
        wave.enemyAnimals = animals;
        wave.enemyDeployment = deployment;
        return wave;
    }

    static void WriteAll(string folder)
    {
        Directory.CreateDirectory(folder);

        Write(folder, "settings_default.zsv", new SavedSettings());

        var army = new SavedSettings();
        army.graphicQuality = 2;
        army.currentArmySlot = 1;
        army.deployedArmy = new DeployedUnit[] {
            new DeployedUnit(0, 0, -1.5f, 2.25f),
            new DeployedUnit(5, 12, 0.5f, -3f),
            new DeployedUnit(34, 34, 10f, 0f),
        };
        army.musicVolume = 0.75f;
        army.ratedOnSteam = true;
        Write(folder, "settings_army.zsv", army);

        // One null, a run of three and a run of 300 between the units.
        var gaps = new SavedSettings();
        var units = new List<DeployedUnit>();
        units.Add(new DeployedUnit(1, 1, 1f, 1f));
        units.Add(null);
        units.Add(new DeployedUnit(2, 3, 2f, 2f));
        units.AddRange(new DeployedUnit[3]);
        units.Add(new DeployedUnit(4, 4, 3f, 3f));
        units.AddRange(new DeployedUnit[300]);
        units.Add(new DeployedUnit(6, 7, 4f, 4f));
        gaps.deployedArmy = units.ToArray();
        Write(folder, "settings_nulls.zsv", gaps);

        Write(folder, "gamedata_default.zsv", new GameData());

        // The digest member holds the very string object of the list: written once, then referenced.
        var shared = new GameData();
        shared.SP = 250;
        shared._cmpPrgs = 7;
        shared.offlGamesPlayed = 12;
        shared.offlGamesWon = 9;
        shared.Kills = 17;
        shared.savesPerformeds = 4;
        shared.isNewPlayer = false;
        shared.packedAnimalList = "5.5.1/5.12.2";
        shared.validationSTR = shared.packedAnimalList;
        Write(folder, "gamedata_shared.zsv", shared);

        // Equal texts in two different string objects: both written in full.
        var distinct = new GameData();
        distinct.packedAnimalList = new string("0.0.1".ToCharArray());
        distinct.validationSTR = new string("0.0.1".ToCharArray());
        Write(folder, "gamedata_distinct.zsv", distinct);

        Write(folder, "level_default.zrn", new SandboxLevelData());

        var level = new SandboxLevelData();
        level.author = "";
        level.ownerID = 18446744073709551615UL;
        level.levelName = "Arena 1";
        level.date = "03/14/2024";
        level.map = PlacerStateType.ZodozAdedud;
        level.music_index = 2;
        level.ondate = new Ondata[] {
            Wave(ArmyPlaceType.spear, new Animal(0, 0), null, null, new Animal(1, 2)),
            null,
            Wave(ArmyPlaceType.rows_3, null),
            Wave(ArmyPlaceType.custom, new Animal(3, 3)),
        };
        level.ondate[2].enemyAnimals = null;
        level.uploaded = true;
        level.gameVersionNeeded = 4;
        Write(folder, "level_waves.zrn", level);

        var owned = new AnimalInfoData[258];
        owned[0] = new AnimalInfoData(5, 12, 2);
        owned[257] = new AnimalInfoData(1, 1, 1);
        Write(folder, "animal_info.bin", owned);
    }

    static int Main(string[] args)
    {
        if (args.Length == 2 && args[0] == "write")
        {
            WriteAll(args[1]);
            return 0;
        }
        if (args.Length >= 2 && args[0] == "read")
        {
            var formatter = new BinaryFormatter();
            formatter.Binder = new AnyLibraryBinder();
            foreach (string path in args.Skip(1))
            {
                using (var file = File.OpenRead(path)) Console.WriteLine(Describe(formatter.Deserialize(file)));
            }
            return 0;
        }
        Console.Error.WriteLine("usage: write <folder> | read <file>...");
        return 2;
    }
}
