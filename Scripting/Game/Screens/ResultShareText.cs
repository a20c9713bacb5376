// The text the results screen offers for sharing: the share text of the current language with the
// round's score and the shown (localized) name of the mode played; the mode's key itself would be
// shared as it stands ("ModeCountry").
using System;

public static class ResultShareText
{
    public const string ShareTextKey = "ShareResultText";
    public const string ModePlaceholder = "%m";

    public static string For(Func<string, string> localize, int score, int mode)
    {
        string modeName = mode >= 0 && mode < GameData.ModeCount ? localize(GameData.ModeNameKeys[mode]) : "";
        return NumberedText.Fill(localize(ShareTextKey), score).Replace(ModePlaceholder, modeName);
    }
}
