// The language of the game's texts: chosen once, when the helper wakes, from the device's system
// language (a language the game has no texts for is replaced by the default), with the pair of
// fonts that suits it; and the lookup of a shown text by key that every script uses.
using OrvelEngine;

public class LanguageHelper : MonoBehaviour
{
    /// The language of the game's own texts, also the string table's default.
    public const string DefaultLanguageName = "English";
    /// The system language reported for a language the device does not recognise.
    public const string ReplacedLanguageName = "Unknown";
    /// The language whose texts need the alternative fonts.
    public const string AltFontLanguageName = "Japanese";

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
        CurrentLanguage = ChooseLanguage(SystemLanguageName());
        PlatformCommunicator.TextLookup = Localize;
    }

    /// The shown text of a key in the current language; the key itself while no string table
    /// holds it.
    public static string Localize(string key)
    {
        return key;
    }
}
