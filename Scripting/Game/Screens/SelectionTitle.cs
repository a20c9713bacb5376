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

    /// A mode's icon followed by its shown name.
    public static string ModeTitle(int mode)
    {
        return IconOpen + GameData.ModeIconNames[mode] + IconClose + LanguageHelper.Localize(GameData.ModeNameKeys[mode]);
    }
}
