// The names of the game screen's scene objects (the map level's map and HUD), the suffixes of the
// answer buttons' child widgets, the tags and the text keys the game controller shows: fixed
// texts of the game's scene, written once here for the controller, the map level's description
// and the tests.
public static class GameSceneNames
{
    public const string MapRoot = "MapRoot";
    /// The map layers by number; layer 7 is the target container, the parent of every answer shape.
    public static readonly string[] MapLayers = {
        "MapLayer0", "MapLayer1", "MapLayer2", "MapLayer3", "MapLayer4", "MapLayer5",
        "MapLayer6", "MapLayer7", "MapLayer8", "MapLayer9", "MapLayer10", "MapLayer11"
    };
    public const string DistanceLine = "DistanceLine";
    public const string Marker = "PlaceMarker";
    /// The colour material's resource path (ColourMapLayers).
    public const string ColourMaterial = "Materials/MapColour";

    public const string HudCamera = "HudCamera";
    /// The screen root every HUD widget is under.
    public const string HudRoot = "HudRoot";
    /// The game's widget atlas, a resource of the baked content.
    public const string GameAtlasResource = "GameAtlas";
    public const string SharedHeader = "SharedHeader";
    public const string SharedHeaderLabel = "SharedHeaderLabel";
    public const string TimerPanel = "TimerPanel";
    public const string TimerBar = "TimerBar";
    public const string QuestionPanel = "QuestionPanel";
    public const string BottomPanel = "BottomPanel";
    public const string CentrePanel = "CentrePanel";
    public const string Globe = "HudGlobe";
    public const string ScoreFrame = "ScoreFrame";
    public const string ScoreLabel = "ScoreLabel";
    public const string ModeTitleLabel = "ModeTitleLabel";
    public const string HudButtonBar = "HudButtonBar";
    /// The tag of the HUD button bar's children that fade with the HUD.
    public const string HudTag = "HudFade";
    public const string FlightSound = "FlightSound";
    public const string WrongOverlay = "WrongOverlay";
    public const string LifeIconPrefix = "LifeIcon";

    public const string ChoicePanel = "ChoicePanel";
    public const string SliderPanel = "SliderPanel";
    public const string WordPanel = "WordPanel";

    /// Answer button i is AnswerPrefix + i; its child widgets are AnswerPrefix + i + a suffix.
    public const string AnswerPrefix = "Answer";
    public const string BackgroundSuffix = "Background";
    public const string PictureSuffix = "Picture";
    public const string LabelSuffix = "Label";
    public const string MarkSuffix = "Mark";
    public const string InfoLabelSuffix = "InfoLabel";
    public const string InfoFrameSuffix = "InfoFrame";
    public const string BurstSuffix = "Burst";

    public const string HeaderLabel = "QuestionHeaderLabel";
    public const string HeaderFrame = "QuestionHeaderFrame";

    public const string SliderQuestionLabel = "SliderQuestionLabel";
    public const string SliderQuestionFrame = "SliderQuestionFrame";
    public const string Slider = "ValueSlider";
    public const string SliderTrack = "SliderTrack";
    public const string SliderThumb = "SliderThumb";
    public const string SliderValueGroup = "SliderValueGroup";
    public const string SliderValueLabel = "SliderValueLabel";
    public const string ConfirmButton = "ConfirmButton";
    public const string AnswerMarker = "AnswerMarker";
    public const string ToleranceBand = "ToleranceBand";

    public const string WordSlotTemplate = "WordSlotTemplate";
    public const string LetterTileTemplate = "LetterTileTemplate";
    public const string WordHintGroup = "WordHintGroup";

    /// Text keys: the shared header's text and the mode title of the daily and the other modes,
    /// whose marker text is removed before it is shown.
    public const string SharedHeaderKey = "GameHeader";
    public const string ModeTitleKey = "GameModeTitle";
    public const string DailyModeTitleKey = "GameDailyTitle";
    public const string TitleMarker = "|";

    public static string AnswerButton(int index)
    {
        return AnswerPrefix + index;
    }

    public static string AnswerWidget(int index, string suffix)
    {
        return AnswerPrefix + index + suffix;
    }

    public static string LifeIcon(int index)
    {
        return LifeIconPrefix + index;
    }
}
