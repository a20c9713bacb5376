// The language of the game's texts: chosen once, when the helper wakes, from the device's system
// language (a language the device does not recognise is replaced by the default), loaded into
// the toolkit's string table, with the pair of fonts that suits it; and the lookup of a shown
// text by key that every script uses.
using OrvelEngine;

public class LanguageHelper : MonoBehaviour
{
    /// The language of the game's own texts: the string table's default language.
    public const string DefaultLanguageName = UIStringTable.DefaultLanguageName;
    /// The system language reported for a language the device does not recognise.
    public const string ReplacedLanguageName = "Unknown";
    /// The language whose texts need the alternative fonts.
    public const string AltFontLanguageName = "Japanese";

    public UITextFont RegularFont;
    public UITextFont AccentFont;
    public UITextFont RegularFontAlt;
    public UITextFont AccentFontAlt;

    /// The chosen fonts: most texts use the regular one.
    public static UITextFont CurrentFont;
    public static UITextFont CurrentAccentFont;
    /// The language chosen at start-up; the default until the helper wakes.
    public static string CurrentLanguage = DefaultLanguageName;

    /// The name of the device's system language, as the system-language enumeration names it.
    public static string SystemLanguageName()
    {
        return Application.systemLanguage.ToString();
    }

    /// The language shown for a system language.
    public static string ChooseLanguage(string systemLanguageName)
    {
        return systemLanguageName == ReplacedLanguageName ? DefaultLanguageName : systemLanguageName;
    }

    public static bool UsesAlternativeFonts(string language)
    {
        return language == AltFontLanguageName;
    }

    void Awake()
    {
        UseLanguageOf(SystemLanguageName());
    }

    /// Switches the shared string table (made when the scene has none) to the language shown for
    /// the system language and picks its fonts.
    public void UseLanguageOf(string systemLanguageName)
    {
        UIStringTable table = UIStringTable.Shared;
        table.defaultLanguage = DefaultLanguageName;
        string language = ChooseLanguage(systemLanguageName);
        table.activeLanguage = language;
        CurrentLanguage = language;
        bool alternative = UsesAlternativeFonts(language);
        CurrentFont = alternative ? RegularFontAlt : RegularFont;
        CurrentAccentFont = alternative ? AccentFontAlt : AccentFont;
        PlatformCommunicator.TextLookup = Localize;
    }

    /// The loaded language's name; null when no string table holds a language, and every key
    /// shows as itself.
    public static string LoadedLanguage()
    {
        if (!UIStringTable.Exists)
            return null;
        string language = UIStringTable.Shared.activeLanguage;
        return string.IsNullOrEmpty(language) ? null : language;
    }

    /// Whether the loaded language has a text for the key; true when no language is loaded.
    public static bool HasText(string key)
    {
        return LoadedLanguage() == null || UIStringTable.Shared.HasText(key);
    }

    /// The shown text of a key in the current language; the key itself when no string table
    /// exists.
    public static string Localize(string key)
    {
        return UIStringTable.Exists ? UIStringTable.Shared.Translate(key) : key;
    }
}
