// The fixed texts a round shows and reports: the answer sprites, the text keys and their
// placeholders, the number formats, the picture path, the marker texts of the word puzzle's
// objects and the achievement identifiers. Texts of the game's content, written once here.
using System.Globalization;

public static class RoundTexts
{
    /// Atlas entries of the answer buttons and marks.
    public const string NeutralSprite = "ButtonNeutral";
    public const string RightSprite = "ButtonRight";
    public const string WrongSprite = "ButtonWrong";
    public const string RightPictureFrameSprite = "PictureFrameRight";
    public const string WrongPictureFrameSprite = "PictureFrameWrong";
    public const string TickSprite = "Tick";
    public const string CrossSprite = "Cross";

    /// The slider's mark image (a child of the value group) and particle burst, the word's burst.
    public const string SliderMark = "SliderMark";
    public const string SliderBurst = "SliderBurst";
    public const string WordBurst = "WordBurst";
    /// Objects whose names contain this are templates, never shown or removed.
    public const string TemplateMarker = "Template";
    /// Children of the word panel whose names contain this fade in through their own children: the
    /// letter tiles, whose back and letter carry the fades (the tile itself has none).
    public const string GroupMarker = "LetterTile";
    /// The child of a letter tile that shows its letter.
    public const string TileLetterLabel = "LetterLabel";

    /// Mode 4's answer pictures, the content's outline of each shape: the resource path prefix and
    /// the text removed from the option.
    public const string PicturePathPrefix = "Silhouettes/";
    public const string PictureNameMarker = "#";

    /// The header of mode 2 by level (0-2: area, land borders, coastline), of modes 6 and 11 with
    /// the subject placeholder.
    public static readonly string[] ComparisonHeaderKeys = {"HeaderLargerArea", "HeaderLongerBorders", "HeaderLongerCoastline"};
    public const string NeighbourHeaderKey = "HeaderNeighbour";
    public const string CapitalHeaderKey = "HeaderCapital";
    public const string SubjectPlaceholder = "{subject}";
    /// The slider questions: the distance between two places, the area of a place.
    public const string DistanceQuestionKey = "QuestionDistance";
    public const string ValueQuestionKey = "QuestionArea";
    public const string FirstPlacePlaceholder = "{place1}";
    public const string SecondPlacePlaceholder = "{place2}";
    /// The distance units, each with the value placeholder.
    public const string MetricUnitKey = "UnitKilometres";
    public const string ImperialUnitKey = "UnitMiles";
    public const string ValuePlaceholder = "{value}";
    public const string DistanceFormat = "#,##0";
    public const string ValueFormat = "#,##0";

    /// The keyboard and controller axes that select the first answer.
    public const string HorizontalAxis = "Horizontal";
    public const string VerticalAxis = "Vertical";

    /// Achievement identifiers (the platform bridge adds the product's prefix).
    public const string RoundScoreSuffix = ".score15";
    public const string ModeTotalSuffix = ".total250";
    public const string ModeKeyMarker = " ";
    public const string FiveInARowId = "streak5";
    public const string TwentyFiveInARowId = "streak25";
    public const string EveryModeId = "everymode";

    /// The 15-right-answers achievement of the mode.
    public static string RoundScoreAchievement(int mode)
    {
        return ((GameMode)mode).ToString().ToLowerInvariant() + RoundScoreSuffix;
    }

    /// The 250-points-in-total achievement of the mode.
    public static string ModeTotalAchievement(int mode)
    {
        return GameData.ModeNameKeys[mode].ToLowerInvariant().Replace(ModeKeyMarker, "") + ModeTotalSuffix;
    }

    /// A distance in the chosen units, in its unit's text.
    public static string DistanceText(float kilometres, bool metric)
    {
        string number = SliderJudging.InShownUnits(kilometres, metric).ToString(DistanceFormat, CultureInfo.InvariantCulture);
        return LanguageHelper.Localize(metric ? MetricUnitKey : ImperialUnitKey).Replace(ValuePlaceholder, number);
    }

    public static string ValueText(float value)
    {
        return value.ToString(ValueFormat, CultureInfo.InvariantCulture);
    }

    /// A content number as a whole number; a text that is none is reported and read as 0.
    public static int ParseWholeValue(string text)
    {
        int value;
        if (int.TryParse(text, NumberStyles.Integer, CultureInfo.InvariantCulture, out value))
            return value;
        OrvelEngine.Debug.LogError("The question's value \"" + text + "\" is not a whole number");
        return 0;
    }

    /// A content number, read with "." whatever the locale; a text that is no number is
    /// reported and read as 0.
    public static float ParseValue(string text)
    {
        float value;
        if (float.TryParse(text, NumberStyles.Float, CultureInfo.InvariantCulture, out value))
            return value;
        OrvelEngine.Debug.LogError("The question's value \"" + text + "\" is not a number");
        return 0f;
    }
}
