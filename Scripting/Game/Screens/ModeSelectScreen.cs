// Screen 4: the four modes of the chosen group as tiles in the group's colours, with the daily
// round's mark in group 0, and the menu character talking behind them.
using OrvelEngine;

public class ModeSelectScreen : ScreenController
{
    public const string ModesRootName = "ModesRoot";
    public const string ModesTitleName = "ModesTitle";
    public const string DailyLabelName = "DailyHint";
    public const string ModesCaptionName = "ModesCaption";
    public const string ModeTilePrefix = "ModeTile";
    public const string ModeLabelPrefix = "ModeLabel";
    public const string ModeIconPrefix = "ModeIcon";
    public const string TileBackSuffix = "Bk";
    public const string TileBackImagePrefix = "TileBack";
    public const string DailyMarkName = "DailyMark";
    public const string ModesPanelName = "ModesPanel";
    public const string ModesSoundSourceName = "ModesPanel";
    public const string ModesDefaultName = "ModeTile0";
    public const string ModesTitleKey = "ScreenModesTitle";
    public const string DailyKey = "ScreenDailyHint";

    public static ModeSelectScreen Instance;
    static GameObject s_Root;

    protected override GameObject Root
    {
        get { return s_Root; }
        set { s_Root = value; }
    }

    protected override string RootName
    {
        get { return ModesRootName; }
    }

    protected override string[] ButtonNames
    {
        get { return TileNames(); }
    }

    protected override string DefaultButtonName
    {
        get { return ModesDefaultName; }
    }

    protected override string BackActionName
    {
        get { return MenuActionHub.ActionModesBack; }
    }

    public static string TileName(int position)
    {
        return ModeTilePrefix + NumberedText.Decimal(position);
    }

    static string[] TileNames()
    {
        string[] names = new string[GameData.ModesPerGroup];
        for (int position = 0; position < names.Length; ++position)
            names[position] = TileName(position);
        return names;
    }

    void Awake()
    {
        Instance = this;
    }

    protected override Label[] Labels()
    {
        return new[] {
            new Label(ModesTitleName, false, SelectionTitle.Of(LanguageHelper.Localize(ModesTitleKey))),
            new Label(DailyLabelName, false, LanguageHelper.Localize(DailyKey)),
            new Label(ModesCaptionName, false, LanguageHelper.Localize(SelectionTitle.SharedCaptionKey))
        };
    }

    static UITextFont Font
    {
        get { return LanguageHelper.CurrentFont; }
    }

    static void SetText(UITextWidget widget, string text)
    {
        if (Font != null)
            widget.font = Font;
        widget.text = text;
    }

    protected override void PrepareEntry()
    {
        int group = GameData.CurrentGroup;
        Color textColour = GameData.GroupTextColors[group];
        Find(ModesTitleName).GetComponent<UITextWidget>().color = textColour;
        for (int position = 0; position < GameData.ModesPerGroup; ++position)
        {
            int mode = group * GameData.ModesPerGroup + position;
            string number = NumberedText.Decimal(position);
            UITextWidget label = Find(ModeLabelPrefix + number).GetComponent<UITextWidget>();
            SetText(label, LanguageHelper.Localize(GameData.ModeNameKeys[mode]));
            label.color = textColour;
            UIImageWidget icon = Find(ModeIconPrefix + number).GetComponent<UIImageWidget>();
            GameSprites.Show(icon, GameData.ModeIconNames[mode]);
            icon.color = textColour;
            GameSprites.Show(Find(TileName(position) + TileBackSuffix).GetComponent<UIImageWidget>(),
                             TileBackImagePrefix + NumberedText.Decimal(group));
        }
        ShowDailyMark(group);
    }

    static void ShowDailyMark(int group)
    {
        UITextWidget hint = Find(DailyLabelName).GetComponent<UITextWidget>();
        UIImageWidget mark = Find(DailyMarkName).GetComponent<UIImageWidget>();
        bool dailyGroup = group == DailyMarkLook.DailyGroup;
        hint.enabled = dailyGroup;
        mark.enabled = dailyGroup;
        if (!dailyGroup)
            return;
        bool done = ProgressStore.IsDailyPlayedToday();
        hint.text = DailyMarkLook.Hint(done, LanguageHelper.Localize(DailyKey));
        GameSprites.Show(mark, DailyMarkLook.ImageName(done));
        Vector3 scale = mark.transform.localScale;
        scale.y = DailyMarkLook.ScaleY(done);
        mark.transform.localScale = scale;
    }

    static void PlayTileTweens(bool forward)
    {
        for (int position = 0; position < GameData.ModesPerGroup; ++position)
        {
            GameObject tile = Find(TileName(position));
            tile.GetComponent<UIPositionTween>().Play(forward);
            tile.GetComponent<UIRotationTween>().Play(forward);
        }
    }

    public override void PlayEntry()
    {
        Root.transform.localPosition = Vector3.zero;
        TweenOf<UIPositionTween>(ModesPanelName).Play(true);
        TweenOf<UIPositionTween>(SharedBackButton.BackButtonName).Play(true);
        PlaySound(EntrySound, ModesSoundSourceName);
        PlayTileTweens(true);
    }

    public override void PlayExit()
    {
        TweenOf<UIPositionTween>(ModesPanelName).Play(false);
        TweenOf<UIPositionTween>(SharedBackButton.BackButtonName).Play(false);
        PlaySound(ExitSound, ModesSoundSourceName);
        PlayTileTweens(false);
    }

    protected override void Update()
    {
        base.Update();
        if (MainMenuScreen.Instance)
            MainMenuScreen.Instance.PlayVoiceCycle();
        MainMenuScreen.TurnDecorations();
    }
}
