// The translated texts of the interface for one language at a time. Each language is a text
// resource of "key = value" lines named after the language; the choice is remembered in the
// preferences store and loaded again at the next start. A language name, stored or asked for,
// is only ever looked up among the table's language assets or the resources by name.
using System.Collections.Generic;
using OrvelEngine;

public class UIStringTable : MonoBehaviour
{
    public const string DefaultLanguageName = "English";
    public const string LanguagePrefKey = "Language";
    public const string StringTableObjectName = "String Table";
    /// A key with this appended holds a variant text that wins over the plain one.
    public const string VariantKeySuffix = "#variant";
    public const string LanguageChangedMessage = "OnUILanguageChanged";

    public string defaultLanguage = DefaultLanguageName;
    public TextAsset[] languageAssets;

    Dictionary<string, string> strings = new Dictionary<string, string>();
    string activeLanguageValue;

    static UIStringTable sharedTable;

    public static bool Exists
    {
        get { return sharedTable != null; }
    }

    /// The table in use: found in the scene or made on a persistent object of its own.
    public static UIStringTable Shared
    {
        get
        {
            if (sharedTable != null)
                return sharedTable;
            sharedTable = (UIStringTable)Object.FindObjectOfType(typeof(UIStringTable));
            if (sharedTable != null)
                return sharedTable;
            GameObject go = new GameObject(StringTableObjectName);
            Object.DontDestroyOnLoad(go);
            sharedTable = go.AddComponent<UIStringTable>();
            return sharedTable;
        }
    }

    public static string TranslateKey(string key)
    {
        return Shared.Translate(key);
    }

    public string activeLanguage
    {
        get { return activeLanguageValue; }
        set
        {
            if (string.CompareOrdinal(value, activeLanguageValue) == 0)
                return;
            if (string.IsNullOrEmpty(value))
            {
                // No language: keys show as they are and nothing is remembered; none is active,
                // so choosing the earlier language again loads it.
                defaultLanguage = value;
                activeLanguageValue = value;
                strings = new Dictionary<string, string>();
                PlayerPrefs.DeleteKey(LanguagePrefKey);
                return;
            }
            TextAsset asset = FindLanguage(value);
            if (asset == null)
            {
                // The texts and the remembered language of the last load stay in force, so that
                // choosing that language again still finds it active and loaded.
                Debug.LogWarning("No language " + value + " to load; the texts of "
                                 + (activeLanguageValue ?? "no language") + " stay", this);
                return;
            }
            defaultLanguage = value;
            LoadLanguage(asset);
        }
    }

    /// The language's asset among languageAssets when the table has them, else the resource of
    /// that name; null when there is none.
    TextAsset FindLanguage(string languageName)
    {
        if (languageAssets != null)
        {
            foreach (TextAsset asset in languageAssets)
            {
                if (asset != null && asset.name == languageName)
                    return asset;
            }
            return null;
        }
        return Resources.Load(languageName, typeof(TextAsset)) as TextAsset;
    }

    public void LoadLanguage(TextAsset asset)
    {
        if (asset == null)
            return;
        activeLanguageValue = asset.name;
        PlayerPrefs.SetString(LanguagePrefKey, activeLanguageValue);
        strings = new UIByteReader(asset).ReadKeyValues();
        BroadcastLanguageChanged();
    }

    void BroadcastLanguageChanged()
    {
        UIScreenRoot.BroadcastToRoots(LanguageChangedMessage, this);
    }

    /// Whether the loaded language has a text (or a variant text) for the key.
    public bool HasText(string key)
    {
        return key != null && (strings.ContainsKey(key + VariantKeySuffix) || strings.ContainsKey(key));
    }

    /// The variant text of the key, else its text, else the key itself; "" for a null key.
    public string Translate(string key)
    {
        if (key == null)
            return "";
        string text;
        if (strings.TryGetValue(key + VariantKeySuffix, out text))
            return text;
        if (strings.TryGetValue(key, out text))
            return text;
        return key;
    }

    void Awake()
    {
        if (sharedTable != null && sharedTable != this)
        {
            Object.Destroy(gameObject);
            return;
        }
        sharedTable = this;
        Object.DontDestroyOnLoad(gameObject);
        string fallback = defaultLanguage;
        string stored = PlayerPrefs.GetString(LanguagePrefKey, fallback);
        activeLanguage = stored;
        // A stored language that is no longer shipped falls back to the default language, which
        // the player then sees instead of bare keys.
        if (string.IsNullOrEmpty(activeLanguageValue) && string.CompareOrdinal(stored, fallback) != 0)
            activeLanguage = fallback;
        if (string.IsNullOrEmpty(activeLanguageValue) && languageAssets != null && languageAssets.Length > 0
            && languageAssets[0] != null)
            activeLanguage = languageAssets[0].name;
    }

    void OnEnable()
    {
        if (sharedTable == null)
            sharedTable = this;
    }

    void OnDestroy()
    {
        if (sharedTable == this)
            sharedTable = null;
    }
}
