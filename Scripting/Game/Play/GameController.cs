// The behaviour that runs a round of play on the game screen (screen 8): its state, the mode
// predicates, the round's reset, the set-up and tear-down each time the screen is shown or left
// and the question step machine. The HUD is in GameController.Hud.cs, the map's colours,
// renderer helpers and framing in GameController.Map.cs; the steps themselves (building a
// question, answering, judging, the per-frame update) are in further GameController.*.cs files,
// reached through the partial methods below.
using OrvelEngine;
using OrvelSpriteSheets;

public partial class GameController : MonoBehaviour
{
    /// The game screen's index in the bootstrap's screen slots.
    public const int GameScreen = 8;
    public const int MapLayerCount = 12;
    public const int TargetLayer = 7;
    public const int TerritoryLayer = 2;
    public const int AnswerButtonCount = 6;
    public const int LifeIconCount = 4;
    public const int StartLives = 3;
    public const float StartQuestionTime = 10f;
    /// SelectedAnswer when the time ran out.
    public const int TimedOutAnswer = 999;
    /// The stagger of the life icons' slide-in, per icon.
    public const float LifeIconDelay = 0.25f;

    public static GameController Instance;
    public static GameObject SharedHeader;

    public static readonly Color BaseLayerColour = ColourOf(158, 230, 240);
    public static readonly Color SecondaryLayerColour = ColourOf(194, 240, 240);
    public static readonly Color DarkLayerColour = ColourOf(54, 140, 32);
    public static readonly Color HighlightColour = ColourOf(201, 232, 7);
    public static readonly Color AnswerPulseColour = ColourOf(250, 175, 175);
    public static readonly Color ClearWhite = new Color(1f, 1f, 1f, 0f);

    public GameObject MapRoot;
    public GameObject Globe;
    public GameObject TargetObject;
    public GameObject AnswerShape;
    public GameObject SecondShape;
    public GameObject PreviousAnswerShape;
    public GameObject PreviousSecondShape;
    /// Name suffix of the answer buttons' content widget: the picture in mode 4, else the background.
    public string AnswerContentSuffix = GameSceneNames.BackgroundSuffix;
    public GameObject FlightSoundObject;
    public GameObject ShakingObject;
    public Behaviour BlinkingWidget;
    // The arrays are found at run time and never stored with the scene, which would load them as
    // empty arrays: null means not found yet.
    [System.NonSerialized] public GameObject[] AnswerButtons;
    [System.NonSerialized] public GameObject[] Markers;
    public GameObject DistanceLine;
    public GameObject SliderThumb;
    public GameObject SliderValueGroup;
    public GameObject SliderValueLabel;
    public GameObject TimerPanel;
    public GameObject QuestionPanel;
    public GameObject BottomPanel;
    public GameObject CentrePanel;
    public GameObject TimerBar;
    [System.NonSerialized] public GameObject[] MapLayers;

    /// The game screen is covered by a pause screen; set and cleared by the menu action hub.
    public bool Paused;
    public Vector3 SavedAnswerPanelPosition = Vector3.zero;
    public Vector3 MapPosition = Vector3.zero;
    public Vector3 FlightTarget = Vector3.zero;
    public float FlightSpeed = 1f;
    public Vector3 FlightStart = Vector3.zero;
    /// The chosen answer 0-5, or TimedOutAnswer.
    public int SelectedAnswer;
    public Vector3 OffscreenPosition = new Vector3(8000f, 8000f, 8000f);
    public Vector3 ShakeHome = Vector3.zero;
    /// The marker (0 or 1) of the current question in mode 1.
    public int ActiveMarker;
    public bool ConfirmShown;
    public float SliderMin;
    public float SliderMax;
    public bool AnsweredCorrectly;
    public int Score;
    public int Streak;
    public int PreviousBest;
    public int Lives = StartLives;
    public float QuestionTime = StartQuestionTime;
    public float TimeLeft = StartQuestionTime;
    public Vector3 TimerBarFull = new Vector3(168.5f, -350.5f, 1f);
    public Vector3 TimerBarEmpty = new Vector3(-85.35f, -350.5f, 1f);
    /// The map's x and y ranges that the globe's turn follows (minimum, maximum).
    public Vector2 GlobeRangeX = new Vector2(0f, 41.4f);
    public Vector2 GlobeRangeY = new Vector2(-11.9f, 32.11f);
    /// The current step of the question step machine, 1-5 (0 before the first question).
    public int Step;

    static Color ColourOf(int red, int green, int blue)
    {
        return new Color(red / 255f, green / 255f, blue / 255f, 1f);
    }

    /// Questions are answered with up to six answer buttons.
    public static bool IsChoiceMode
    {
        get { int mode = GameData.CurrentMode; return mode != 3 && mode != 5 && mode != 8; }
    }

    /// A countdown runs while the player answers.
    public static bool IsTimedMode
    {
        get { return IsChoiceMode; }
    }

    /// Questions are answered by setting a value on a slider.
    public static bool IsSliderMode
    {
        get { int mode = GameData.CurrentMode; return mode == 5 || mode == 8; }
    }

    /// A question header label and its frame are shown.
    public static bool UsesQuestionHeader
    {
        get { int mode = GameData.CurrentMode; return mode == 2 || mode == 4 || mode == 6 || mode == 9 || mode == 11; }
    }

    /// Only the target's outline is shown and the map jumps instead of flying.
    public static bool IsShapeOnlyMode
    {
        get { int mode = GameData.CurrentMode; return mode == 9 || mode == 10; }
    }

    /// Whether map layer n is shown in the mode.
    public static bool IsLayerShown(int layer, int mode)
    {
        bool shapeOnly = mode == 9 || mode == 10;
        switch (layer)
        {
            case TerritoryLayer: return mode == 7;
            case TargetLayer: return true;
            case 10:
            case 11: return mode == 1 || mode == 8;
            default: return !shapeOnly;
        }
    }

    // The steps and the widget preparation of a question, written with the round.
    partial void PrepareAnswerWidgets();
    partial void StartOpeningDelay();
    partial void BuildQuestion();
    partial void ShowAnswers();
    partial void EnableAnswering();
    partial void JudgeAnswer();
    partial void FadeQuestionOut();

    void Awake()
    {
        Instance = this;
    }

    /// Finds the map layers, the distance line and the markers once the map level is in.
    public void FindSceneObjects()
    {
        if (MapLayers == null)
            MapLayers = new GameObject[MapLayerCount];
        for (int layer = 0; layer < MapLayerCount; ++layer)
            MapLayers[layer] = GameObject.Find(GameSceneNames.MapLayers[layer]);
        DistanceLine = GameObject.Find(GameSceneNames.DistanceLine);
        if (Markers == null)
        {
            Markers = new GameObject[2];
            Markers[0] = GameObject.Find(GameSceneNames.Marker);
            if (Markers[0] != null)
            {
                Transform first = Markers[0].transform;
                GameObject copy = (GameObject)Object.Instantiate(Markers[0]);
                copy.transform.parent = first.parent;
                copy.transform.localScale = first.localScale;
                Markers[1] = copy;
            }
        }
    }

    /// The round's counters before a game of the chosen mode and level, and the mode's content.
    public void ResetRound()
    {
        Score = 0;
        Streak = 0;
        PreviousBest = ProgressStore.BestScores != null
                           ? ProgressStore.GetBestScore(GameData.CurrentMode, GameData.CurrentLevel)
                           : 0;
        Lives = StartLives;
        QuestionTime = StartQuestionTime;
        TimeLeft = StartQuestionTime;
        Paused = false;
        ContentProvider.LoadContent();
    }

    /// Runs one step of the question step machine; nothing while another screen is current, so
    /// late coroutines and tween callbacks after leaving the game do not act.
    public void GoToStep(int step)
    {
        if (AppBootstrap.GetCurrentScreen() != GameScreen)
            return;
        Step = step;
        Paused = false;
        switch (step)
        {
            case 1: BuildQuestion(); break;
            case 2: ShowAnswers(); break;
            case 3: EnableAnswering(); break;
            case 4: JudgeAnswer(); break;
            case 5: FadeQuestionOut(); break;
        }
    }

    static GameObject FindOnce(GameObject cached, string name)
    {
        return cached != null ? cached : GameObject.Find(name);
    }

    static void SetLocalPosition(GameObject target, Vector3 position)
    {
        if (target != null)
            target.transform.localPosition = position;
    }

    /// Parks a HUD object off the screen without disabling it.
    public void Park(GameObject target)
    {
        SetLocalPosition(target, OffscreenPosition);
    }

    /// The answer panel of the current mode: choice, slider, or the word panel of the daily mode.
    public static GameObject AnswerPanelOfMode()
    {
        if (IsChoiceMode)
            return GameObject.Find(GameSceneNames.ChoicePanel);
        if (IsSliderMode)
            return GameObject.Find(GameSceneNames.SliderPanel);
        return GameObject.Find(GameSceneNames.WordPanel);
    }

    /// The confirm button and the six answer buttons become interactive or not.
    public void SetButtonsInteractive(bool interactive)
    {
        SetButtonInteractive(GameSceneNames.ConfirmButton, interactive);
        for (int i = 0; i < AnswerButtonCount; ++i)
            SetButtonInteractive(GameSceneNames.AnswerButton(i), interactive);
    }

    static void SetButtonInteractive(string name, bool interactive)
    {
        GameObject button = GameObject.Find(name);
        UIActionButton action = button != null ? button.GetComponent<UIActionButton>() : null;
        if (action != null)
            action.SetInteractive(interactive);
    }

    static void SetMainCameraCompanionEnabled(bool enabled)
    {
        Camera main = Camera.main;
        if (main == null)
            return;
        CameraViewportFit companion = main.GetComponent<CameraViewportFit>();
        if (companion != null)
            companion.enabled = enabled;
    }

    /// Set-up each time the game screen becomes active; after a pause it stops once the HUD is
    /// back, so the question in progress goes on.
    void OnEnable()
    {
        SetUpGame();
    }

    /// Tear-down each time the game screen stops being active.
    void OnDisable()
    {
        LeaveGame();
    }

    public void SetUpGame()
    {
        if (SharedHeader == null)
        {
            SharedHeader = GameObject.Find(GameSceneNames.SharedHeader);
            SetUpSharedHeader();
            GiveHudFontsAndAtlas();
        }
        SetButtonsInteractive(true);
        SetMainCameraCompanionEnabled(true);
        UICamera.SetSelected(null);
        // The back button pauses the round; the daily puzzle has no pause and leaves it.
        if (GameData.CurrentMode == GameData.DailyMode)
            SharedBackButton.Configure(true, MenuActionHub.ActionQuitRound);
        else
            SharedBackButton.Configure(false, MenuActionHub.ActionPause);

        TimerPanel = FindOnce(TimerPanel, GameSceneNames.TimerPanel);
        QuestionPanel = FindOnce(QuestionPanel, GameSceneNames.QuestionPanel);
        BottomPanel = FindOnce(BottomPanel, GameSceneNames.BottomPanel);
        CentrePanel = FindOnce(CentrePanel, GameSceneNames.CentrePanel);
        TimerBar = FindOnce(TimerBar, GameSceneNames.TimerBar);
        Globe = FindOnce(Globe, GameSceneNames.Globe);
        SliderThumb = FindOnce(SliderThumb, GameSceneNames.SliderThumb);
        SliderValueGroup = FindOnce(SliderValueGroup, GameSceneNames.SliderValueGroup);
        SliderValueLabel = FindOnce(SliderValueLabel, GameSceneNames.SliderValueLabel);
        FlightSoundObject = FindOnce(FlightSoundObject, GameSceneNames.FlightSound);

        ShowHud();
        if (Paused)
            return;

        ColourMapLayers();
        if (AnswerButtons == null)
        {
            AnswerButtons = new GameObject[AnswerButtonCount];
            for (int i = 0; i < AnswerButtonCount; ++i)
                AnswerButtons[i] = GameObject.Find(GameSceneNames.AnswerButton(i));
        }
        AnswerShape = null;
        PreviousAnswerShape = null;
        SetOverlayAlpha(0f);

        Park(GameObject.Find(GameSceneNames.ChoicePanel));
        Park(GameObject.Find(GameSceneNames.SliderPanel));
        Park(GameObject.Find(GameSceneNames.WordPanel));
        if (Markers != null)
            foreach (GameObject marker in Markers)
                Park(marker);

        if (TimerPanel != null)
        {
            UIPositionTween slide = TimerPanel.GetComponent<UIPositionTween>();
            if (slide != null)
                TimerPanel.transform.localPosition = slide.startValue;
            TimerPanel.SetActive(IsTimedMode);
        }
        SetLocalPosition(CentrePanel, Vector3.zero);

        PrepareAnswerWidgets();

        HideChildShapes(Layer(TargetLayer));
        HideChildShapes(Layer(TerritoryLayer));
        Step = 0;
        QuestionTime = StartQuestionTime;
        MapRoot = FindOnce(MapRoot, GameSceneNames.MapRoot);
        ShowLayersOfMode();
        OpenRound();
        SetModeTitle();
    }

    /// The opening of a round: the day's place at once when the daily puzzle was solved today,
    /// else one of the opening views and the opening delay.
    void OpenRound()
    {
        Vector3 opening;
        if (GameData.CurrentMode == GameData.DailyMode && ProgressStore.IsDailyPlayedToday())
        {
            ContentProvider.NextQuestion();
            TargetObject = GameObject.Find(ContentProvider.GetTargetName());
            opening = TargetObject != null ? MapOffsetForRect(TargetBounds(TargetObject.transform)) : MapPosition;
            SetMapPosition(opening);
            FlightSpeed = 0f;
            GoToStep(1);
            return;
        }
        SetMapPosition(RandomOpeningPosition());
        StartOpeningDelay();
    }

    void SetMapPosition(Vector3 position)
    {
        FlightStart = position;
        FlightTarget = position;
        MapPosition = position;
        SetLocalPosition(MapRoot, position);
    }

    void SetModeTitle()
    {
        GameObject title = GameObject.Find(GameSceneNames.ModeTitleLabel);
        UITextWidget label = title != null ? title.GetComponent<UITextWidget>() : null;
        if (label == null)
            return;
        string key = GameData.CurrentMode == GameData.DailyMode ? GameSceneNames.DailyModeTitleKey : GameSceneNames.ModeTitleKey;
        label.text = LanguageHelper.Localize(key).Replace(GameSceneNames.TitleMarker, "");
    }

    /// The shared header's label: the current language's font and the header's text.
    public void SetUpSharedHeader()
    {
        GameObject labelObject = GameObject.Find(GameSceneNames.SharedHeaderLabel);
        UITextWidget label = labelObject != null ? labelObject.GetComponent<UITextWidget>() : null;
        if (label == null)
            return;
        if (LanguageHelper.CurrentFont != null)
            label.font = LanguageHelper.CurrentFont;
        label.text = LanguageHelper.Localize(GameSceneNames.SharedHeaderKey);
    }

    public void LeaveGame()
    {
        SetButtonsInteractive(false);
        HideHud();
        SetMainCameraCompanionEnabled(false);
    }

    void SetOverlayAlpha(float alpha)
    {
        GameObject overlay = GameObject.Find(GameSceneNames.WrongOverlay);
        UIAlphaTween fade = overlay != null ? overlay.GetComponent<UIAlphaTween>() : null;
        if (fade != null)
            fade.CurrentValue = alpha;
    }
}
