// Screen 6: the levels the chosen mode has, each with the player's best score, packed into the
// middle of the six slots the scene lays out, and the units toggle of the distance mode.
using OrvelEngine;

public class LevelSelectScreen : ScreenController
{
    public const string LevelsRootName = "LevelsRoot";
    public const string LevelsLabelAName = "LevelsLabelA";
    public const string LevelsLabelBName = "LevelsLabelB";
    public const string LevelsTitleName = "LevelsTitle";
    public const string LevelButtonSuffix = "Button";
    public const string LevelNameSuffix = "Name";
    public const string LevelBadgeSuffix = "Badge";
    public const string LevelBestSuffix = "Best";
    public const string LevelsBackdropName = "LevelsBackdrop";
    public const string LevelsTintImageName = "LevelsTint";
    public const string LevelsAccentImageName = "LevelsAccent";
    public const string UnitsButtonName = "LevelsUnits";
    public const string LevelsPanelAName = "LevelsPanelA";
    public const string LevelsPanelBName = "LevelsPanelB";
    public const string LevelsDefaultName = "level:0Button";
    public const string LevelsKeyA = "ScreenLevelsTitle";
    public const string LevelsKeyB = "ScreenLevelsHint";
    public const string BestScoreKey = "ScreenLevelBest";
    public static readonly Vector3 UnitsButtonPosition = new Vector3(118.5f, -335f, 0f);

    public static LevelSelectScreen Instance;
    static GameObject s_Root;

    // The scene's layout, recorded on the first entry (never serialized with the scene).
    [System.NonSerialized] public GameObject[] levelButtons;
    [System.NonSerialized] public Vector3[] slotPositions;
    [System.NonSerialized] public Vector3[] slotAngles;
    [System.NonSerialized] public Vector3 hiddenPosition = HiddenPosition;

    protected override GameObject Root
    {
        get { return s_Root; }
        set { s_Root = value; }
    }

    protected override string RootName
    {
        get { return LevelsRootName; }
    }

    protected override string[] ButtonNames
    {
        get
        {
            string[] names = new string[GameData.LevelCount];
            for (int level = 0; level < names.Length; ++level)
                names[level] = LevelObjectName(level, LevelButtonSuffix);
            return names;
        }
    }

    protected override string DefaultButtonName
    {
        get { return LevelsDefaultName; }
    }

    protected override string BackActionName
    {
        get { return MenuActionHub.ActionLevelsBack; }
    }

    public static string LevelObjectName(int level, string suffix)
    {
        return MenuActionHub.ActionPrefixLevel + NumberedText.Decimal(level) + suffix;
    }

    void Awake()
    {
        Instance = this;
    }

    protected override Label[] Labels()
    {
        return new[] {
            new Label(LevelsLabelAName, false, LanguageHelper.Localize(LevelsKeyA)),
            new Label(LevelsLabelBName, false, LanguageHelper.Localize(LevelsKeyB))
        };
    }

    /// Records the scene's six buttons and their places before the screen moves any of them.
    void RecordLayout()
    {
        levelButtons = new GameObject[GameData.LevelCount];
        slotPositions = new Vector3[GameData.LevelCount];
        slotAngles = new Vector3[GameData.LevelCount];
        for (int level = 0; level < GameData.LevelCount; ++level)
        {
            levelButtons[level] = Find(LevelObjectName(level, LevelButtonSuffix));
            slotPositions[level] = levelButtons[level].transform.localPosition;
            slotAngles[level] = levelButtons[level].transform.localEulerAngles;
        }
    }

    bool HasLayout
    {
        get { return levelButtons != null && levelButtons.Length == GameData.LevelCount && levelButtons[0]; }
    }

    GameObject LevelButton(int level)
    {
        return HasLayout ? levelButtons[level] : Find(LevelObjectName(level, LevelButtonSuffix));
    }

    /// Every button active, with the given interactivity; the next entry sorts them again.
    public override void SetButtonsInteractive(bool interactive)
    {
        for (int level = 0; level < GameData.LevelCount; ++level)
        {
            GameObject button = LevelButton(level);
            button.SetActive(true);
            button.GetComponent<UIActionButton>().SetInteractive(interactive);
        }
    }

    static void SetText(UITextWidget label, string text)
    {
        if (LanguageHelper.CurrentFont != null)
            label.font = LanguageHelper.CurrentFont;
        label.text = text;
    }

    protected override void PrepareEntry()
    {
        if (!HasLayout)
            RecordLayout();
        Transform backdrop = Find(LevelsBackdropName).transform;
        Vector3 scale = backdrop.localScale;
        scale.x = scale.y * Screen.width / Screen.height;
        backdrop.localScale = scale;

        GameObject character = GameObject.Find(MainMenuScreen.CharacterName);
        if (character && character.GetComponent<SkeletonAnimator>())
            character.GetComponent<SkeletonAnimator>().enabled = false;

        int mode = GameData.CurrentMode, group = GameData.CurrentGroup;
        Color textColour = GameData.GroupTextColors[group];
        UITextWidget title = Find(LevelsTitleName).GetComponent<UITextWidget>();
        SetText(title, SelectionTitle.ModeTitle(mode));
        title.color = textColour;
        Find(LevelsLabelAName).GetComponent<UITextWidget>().color = textColour;
        Find(LevelsTintImageName).GetComponent<UIImageWidget>().color = textColour;

        for (int level = 0; level < GameData.LevelCount; ++level)
            ShowLevel(mode, level);
        PackLevels(mode);
        Find(LevelsAccentImageName).GetComponent<UIImageWidget>().color = GameData.GroupColors[group];
        ShowUnitsToggle(mode);
    }

    void ShowLevel(int mode, int level)
    {
        GameObject button = levelButtons[level];
        if (!GameData.HasLevel(mode, level))
        {
            button.SetActive(false);
            button.GetComponent<UIActionButton>().SetInteractive(false);
            return;
        }
        button.SetActive(true);
        SetText(Find(LevelObjectName(level, LevelNameSuffix)).GetComponent<UITextWidget>(),
                LanguageHelper.Localize(GameData.LevelNames[mode][level]));
        int best = ProgressStore.BestScores[mode][level];
        UIImageWidget badge = Find(LevelObjectName(level, LevelBadgeSuffix)).GetComponent<UIImageWidget>();
        UITextWidget bestLabel = Find(LevelObjectName(level, LevelBestSuffix)).GetComponent<UITextWidget>();
        badge.enabled = best > 0;
        bestLabel.enabled = best > 0;
        if (best <= 0)
            return;
        GameSprites.Show(badge, GameSprites.BadgeImage);
        SetText(bestLabel, NumberedText.Fill(LanguageHelper.Localize(BestScoreKey), best));
    }

    void PackLevels(int mode)
    {
        int[] slots = LevelSlotLayout.SlotsOfMode(mode);
        for (int level = 0; level < GameData.LevelCount; ++level)
        {
            GameObject button = levelButtons[level];
            if (slots[level] == LevelSlotLayout.NoSlot)
            {
                button.transform.localPosition = hiddenPosition;
                continue;
            }
            int slot = slots[level];
            button.transform.localPosition = slotPositions[slot];
            button.transform.localEulerAngles = slotAngles[slot];
            button.GetComponent<UIPositionTween>().endValue = slotPositions[slot];
            button.GetComponent<UIRotationTween>().endValue = slotAngles[slot];
        }
    }

    void ShowUnitsToggle(int mode)
    {
        GameObject units = Find(UnitsButtonName);
        bool distance = mode == MenuActionHub.DistanceMode;
        units.transform.localPosition = distance ? UnitsButtonPosition : hiddenPosition;
        units.GetComponent<UIActionButton>().enabled = distance;
        if (distance)
            Find(MenuActionHub.UnitsToggleImage).GetComponent<UIImageWidget>().imageName =
                ProgressStore.UseMetricUnits ? MenuActionHub.ImageOn : MenuActionHub.ImageOff;
    }

    void PlayLevelTweens(bool forward)
    {
        for (int level = 0; level < GameData.LevelCount; ++level)
        {
            GameObject button = LevelButton(level);
            button.GetComponent<UIPositionTween>().Play(forward);
            button.GetComponent<UIRotationTween>().Play(forward);
        }
    }

    public override void PlayEntry()
    {
        Root.transform.localPosition = Vector3.zero;
        TweenOf<UIAlphaTween>(LevelsBackdropName).CurrentValue = 1f;
        TweenOf<UIPositionTween>(LevelsPanelAName).Play(true);
        TweenOf<UIPositionTween>(LevelsPanelBName).Play(true);
        TweenOf<UIPositionTween>(SharedBackButton.BackButtonName).Play(true);
        PlaySound(EntrySound, LevelsPanelBName);
        PlayLevelTweens(true);
    }

    public override void PlayExit()
    {
        TweenOf<UIAlphaTween>(LevelsBackdropName).Play(false);
        TweenOf<UIPositionTween>(LevelsPanelAName).Play(false);
        TweenOf<UIPositionTween>(LevelsPanelBName).Play(false);
        TweenOf<UIPositionTween>(SharedBackButton.BackButtonName).Play(false);
        PlaySound(ExitSound, LevelsPanelBName);
        PlayLevelTweens(false);
    }
}
