// How the mode selection marks the daily round of group 0: an open mark and the hint before
// today's round is played, a done mark (drawn taller) and no hint after it.
public static class DailyMarkLook
{
    public const string DailyOpenImage = "DailyMarkOpen";
    public const string DailyDoneImage = "DailyMarkDone";
    public const float OpenScaleY = 14.0f;
    public const float DoneScaleY = 17.5f;
    /// The group that holds the daily mode.
    public const int DailyGroup = GameData.DailyMode / GameData.ModesPerGroup;

    public static string ImageName(bool done)
    {
        return done ? DailyDoneImage : DailyOpenImage;
    }

    public static float ScaleY(bool done)
    {
        return done ? DoneScaleY : OpenScaleY;
    }

    /// The hint text: empty once today's round is played.
    public static string Hint(bool done, string dailyText)
    {
        return done ? "" : dailyText;
    }
}
