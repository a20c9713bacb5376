// The titles of the selection screens: a key's text inside the title markup, and the caption key
// the group, mode and loading screens share.
public static class SelectionTitle
{
    /// The colour of a title's text, around it.
    public const string TitlePrefix = "[FFE14D]";
    public const string TitleSuffix = "[-]";
    public const string SharedCaptionKey = "ScreenCaption";
    /// Around a mode's icon name in a title, so that the font shows the icon.
    public const string IconOpen = "{";
    public const string IconClose = "}";

    public static string Of(string text)
    {
        return TitlePrefix + text + TitleSuffix;
    }

    /// A mode's icon followed by its shown name; the name alone with a font that has no symbol for
    /// the icon, which would print the icon's name instead.
    public static string ModeTitle(int mode)
    {
        string icon = IconOpen + GameData.ModeIconNames[mode] + IconClose;
        UITextFont font = LanguageHelper.CurrentFont;
        if (font == null || font.FindSymbol(icon, false) == null)
            icon = "";
        return icon + LanguageHelper.Localize(GameData.ModeNameKeys[mode]);
    }
}
