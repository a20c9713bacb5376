// The resource name of a mode's picture on the details screen: the few pictures that show text
// have one version per language, named after the picture and the device's system language (the
// raw system language: a language the device does not recognise gets the plain picture).
public static class ModePictureVariant
{
    public const string VariantSeparator = "_";

    public static readonly string[] VariantPictures = {
        "PictureWordTiles", "PictureWordHints", "PictureWordBoard", "PictureWordDay"
    };

    public static readonly string[] VariantLanguages = {
        "Portuguese", "Spanish", "French", "German", "Italian"
    };

    public static string For(string name, string systemLanguage)
    {
        if (System.Array.IndexOf(VariantPictures, name) < 0)
            return name;
        if (systemLanguage == LanguageHelper.DefaultLanguageName || System.Array.IndexOf(VariantLanguages, systemLanguage) >= 0)
            return name + VariantSeparator + systemLanguage;
        return name;
    }
}
