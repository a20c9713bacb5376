// The game's fixed description of its mode groups, modes and levels, and the player's selection.
// The tables come from the table file embedded in the assembly (GameTables.txt) and, for the
// daily round's record of each day, from the text resource it names (DailyRecordTablePath, baked
// from the generated content); they are filled once, when the class is first used; only the
// three selection numbers change afterwards. A table entry that is missing or has the wrong
// number of values is reported and filled with the NoneMarker (0 for numbers), so every table
// always has its full size.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using OrvelEngine;

public sealed class GameData
{
    public const int GroupCount = 3;
    public const int ModeCount = 12;
    public const int ModesPerGroup = 4;
    public const int LevelCount = 6;
    public const int DaysInYear = 366;
    public const int DailyMode = 3;

    public const string TablesResourceName = "GameTables.txt";

    public static int CurrentGroup;
    public static int CurrentMode;
    public static int CurrentLevel;

    public static readonly string NoneMarker;

    public static readonly string[] GroupNameKeys;
    public static readonly Color[] GroupColors;
    public static readonly Color[] GroupTextColors;

    public static readonly string[] ContentResourcePaths;
    public static readonly string DailyRecordTablePath;
    public static readonly string[] ModeNameKeys;
    public static readonly string[] ModeIconNames;
    public static readonly string[] ModeSummaryKeys;
    public static readonly string[] ModeDescriptionKeys;
    public static readonly string[] ModePictureNames;
    public static readonly string[][] LevelNames;
    public static readonly int[] AnswerCounts;
    public static readonly string[] AnswerAttributes;
    public static readonly string[][] LeaderboardIds;
    public static readonly int[] DailyRecordTable;

    GameData()
    {
    }

    static GameData()
    {
        CurrentGroup = 0;
        CurrentMode = 0;
        CurrentLevel = 0;
        Dictionary<string, string[]> tables = ReadEntries(ReadResource(TablesResourceName));
        string[] marker = Values(tables, "NoneMarker", 1, "-");
        NoneMarker = marker[0];

        GroupNameKeys = Values(tables, "GroupNameKeys", GroupCount, NoneMarker);
        GroupColors = new Color[] {ColorOf(64, 194, 16), ColorOf(239, 122, 29), ColorOf(217, 64, 144)};
        GroupTextColors = new Color[] {Color.white, Color.white, Color.white};
        ContentResourcePaths = Values(tables, "ContentResourcePaths", ModeCount, NoneMarker);
        ModeNameKeys = Values(tables, "ModeNameKeys", ModeCount, NoneMarker);
        ModeIconNames = Values(tables, "ModeIconNames", ModeCount, NoneMarker);
        ModeSummaryKeys = Values(tables, "ModeSummaryKeys", ModeCount, NoneMarker);
        ModeDescriptionKeys = Values(tables, "ModeDescriptionKeys", ModeCount, NoneMarker);
        ModePictureNames = Values(tables, "ModePictureNames", ModeCount, NoneMarker);
        LevelNames = ModeTable(tables, "LevelNames");
        AnswerCounts = Numbers(Values(tables, "AnswerCounts", ModeCount, "0"), "AnswerCounts");
        AnswerAttributes = Values(tables, "AnswerAttributes", ModeCount, NoneMarker);
        LeaderboardIds = ModeTable(tables, "LeaderboardIds");

        DailyRecordTablePath = Values(tables, "DailyRecordTablePath", 1, NoneMarker)[0];
        string[] days = ReadValues(ReadTextResource(DailyRecordTablePath));
        if (days.Length != DaysInYear)
        {
            Debug.LogError("The daily record table has " + days.Length + " entries instead of " + DaysInYear);
            days = Resized(days, DaysInYear, "0");
        }
        DailyRecordTable = Numbers(days, "DailyRecordTable");
    }

    /// Whether the mode has the level (its level name is not the NoneMarker).
    public static bool HasLevel(int mode, int level)
    {
        return mode >= 0 && mode < ModeCount && level >= 0 && level < LevelCount && LevelNames[mode][level] != NoneMarker;
    }

    static Color ColorOf(int red, int green, int blue)
    {
        return new Color(red / 255f, green / 255f, blue / 255f, 1f);
    }

    static string ReadResource(string name)
    {
        using (Stream stream = typeof(GameData).Assembly.GetManifestResourceStream(name))
        {
            if (stream == null)
            {
                Debug.LogError("The game's table " + name + " is missing");
                return "";
            }
            using (StreamReader reader = new StreamReader(stream))
                return reader.ReadToEnd();
        }
    }

    /// The text of a text resource of the bundle; empty (reported) when there is none.
    static string ReadTextResource(string path)
    {
        TextAsset asset = Resources.Load(path, typeof(TextAsset)) as TextAsset;
        if (asset == null)
        {
            Debug.LogError("The text resource " + path + " is missing");
            return "";
        }
        return asset.text;
    }

    static bool IsContent(string line)
    {
        return line.Length > 0 && line[0] != '#';
    }

    static readonly char[] s_Spaces = {' ', '\t'};

    static string[] Split(string text)
    {
        return text.Split(s_Spaces, StringSplitOptions.RemoveEmptyEntries);
    }

    /// The "Name = values" entries of a table file.
    static Dictionary<string, string[]> ReadEntries(string text)
    {
        Dictionary<string, string[]> entries = new Dictionary<string, string[]>();
        string[] lines = text.Split('\n');
        for (int i = 0; i < lines.Length; ++i)
        {
            string line = lines[i].Trim();
            if (!IsContent(line))
                continue;
            int equals = line.IndexOf('=');
            if (equals <= 0)
            {
                Debug.LogError("Line " + (i + 1) + " of the game's tables is not \"Name = values\"");
                continue;
            }
            entries[line.Substring(0, equals).Trim()] = Split(line.Substring(equals + 1));
        }
        return entries;
    }

    /// Every value of a file of white-space separated values.
    static string[] ReadValues(string text)
    {
        List<string> values = new List<string>();
        foreach (string line in text.Split('\n'))
        {
            string trimmed = line.Trim();
            if (IsContent(trimmed))
                values.AddRange(Split(trimmed));
        }
        return values.ToArray();
    }

    static string[] Resized(string[] values, int count, string filler)
    {
        string[] result = new string[count];
        for (int i = 0; i < count; ++i)
            result[i] = i < values.Length ? values[i] : filler;
        return result;
    }

    static string[] Values(Dictionary<string, string[]> tables, string name, int count, string filler)
    {
        string[] values;
        if (!tables.TryGetValue(name, out values))
        {
            Debug.LogError("The game's table " + name + " is missing");
            values = new string[0];
        }
        else if (values.Length != count)
        {
            Debug.LogError("The game's table " + name + " has " + values.Length + " values instead of " + count);
        }
        return Resized(values, count, filler);
    }

    static string[][] ModeTable(Dictionary<string, string[]> tables, string name)
    {
        string[][] table = new string[ModeCount][];
        for (int mode = 0; mode < ModeCount; ++mode)
            table[mode] = Values(tables, name + "." + mode, LevelCount, NoneMarker);
        return table;
    }

    static int[] Numbers(string[] values, string name)
    {
        int[] numbers = new int[values.Length];
        for (int i = 0; i < values.Length; ++i)
        {
            if (!int.TryParse(values[i], NumberStyles.Integer, CultureInfo.InvariantCulture, out numbers[i]))
            {
                Debug.LogError("Value " + (i + 1) + " of the game's table " + name + " is not a number");
                numbers[i] = 0;
            }
        }
        return numbers;
    }
}
