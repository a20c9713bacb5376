// The product's settings: the analytics key, the store application identifier, the store's
// rating page, the game's web page and its three links, the achievement identifier prefix, the reminder's sound
// and the text salted into the progress store's hashes. They are kept out of the code in one file of the data folder ("name = value" lines,
// '#' starts a comment), which a release build replaces with the product's own. Values are
// never logged; a missing setting is reported by name and reads as empty.
using System;
using System.Collections.Generic;
using System.IO;
using OrvelEngine;

public sealed class ProductSettings
{
    public const string FileName = "ProductSettings.txt";

    static ProductSettings s_Current;

    readonly Dictionary<string, string> m_Values;

    ProductSettings(Dictionary<string, string> values)
    {
        m_Values = values;
    }

    /// The settings of the data folder, read on first use.
    public static ProductSettings Current
    {
        get
        {
            if (s_Current == null)
                s_Current = Load(Path.Combine(Application.dataPath, FileName));
            return s_Current;
        }
    }

    /// Reads the file and makes it the current settings; an unreadable file is reported and
    /// gives empty settings.
    public static ProductSettings Load(string path)
    {
        Dictionary<string, string> values = new Dictionary<string, string>();
        string[] lines = null;
        try
        {
            lines = File.ReadAllLines(path);
        }
        catch (Exception exception)
        {
            Debug.LogError("The product settings could not be read: " + exception.GetType().Name);
        }
        if (lines != null)
        {
            for (int i = 0; i < lines.Length; ++i)
            {
                string line = lines[i].Trim();
                if (line.Length == 0 || line[0] == '#')
                    continue;
                int equals = line.IndexOf('=');
                if (equals <= 0)
                {
                    Debug.LogError("Line " + (i + 1) + " of the product settings is not \"name = value\"");
                    continue;
                }
                values[line.Substring(0, equals).Trim()] = line.Substring(equals + 1).Trim();
            }
        }
        s_Current = new ProductSettings(values);
        return s_Current;
    }

    string Get(string name)
    {
        string value;
        if (m_Values.TryGetValue(name, out value))
            return value;
        Debug.LogError("The product setting " + name + " is missing");
        return "";
    }

    public string AnalyticsKey { get { return Get("AnalyticsKey"); } }
    public string StoreAppId { get { return Get("StoreAppId"); } }
    public string RatingPageUrl { get { return Get("RatingPageUrl"); } }
    public string WebPageUrl { get { return Get("WebPageUrl"); } }
    /// The three web links of the settings and information screens.
    public string LinkUrlA { get { return Get("LinkUrlA"); } }
    public string LinkUrlB { get { return Get("LinkUrlB"); } }
    public string LinkUrlC { get { return Get("LinkUrlC"); } }
    public string AchievementIdPrefix { get { return Get("AchievementIdPrefix"); } }
    public string ReminderSoundName { get { return Get("ReminderSoundName"); } }
    /// Appended to every stored value before hashing it: tamper evidence for the progress
    /// entries, not a secret that protects anything.
    public string HashSuffix { get { return Get("HashSuffix"); } }
}
