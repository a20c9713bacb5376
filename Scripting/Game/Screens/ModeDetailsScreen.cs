// Screen 5: the chosen mode's name, summary and picture, with its description typed out letter by
// letter (a click every second letter) above the play button. The menu decoration is hidden
// while it is shown, and comes back when the player goes back towards the menu.
using OrvelEngine;

public class ModeDetailsScreen : ScreenController
{
    public const string DetailsRootName = "DetailsRoot";
    public const string DetailsTitleName = "DetailsTitle";
    public const string SummaryLabelName = "DetailsSummary";
    public const string DescriptionLabelName = "DetailsDescription";
    public const string PictureWidgetName = "DetailsPicture";
    public const string DetailsTintImageName = "DetailsTint";
    public const string DetailsDefaultName = "DetailsPlay";
    public const string PlayLabelName = "DetailsPlayLabel";
    public const string PlayIconName = "DetailsPlayIcon";
    public const string PlayIconImage = "IconPlay";
    public const string DetailsPanelAName = "DetailsPanelA";
    public const string DetailsPanelBName = "DetailsPanelB";
    public const string PlayKey = "ScreenPlay";
    public const string PicturePathPrefix = "Pictures/";
    public const int FirstTypingSound = 11;
    public const int TypingSoundCount = 2;
    public static readonly Vector3 PlayLabelScale = new Vector3(15f, 15f, 1f);

    public static ModeDetailsScreen Instance;
    public static UITextWidget DescriptionLabel;
    static GameObject s_Root;

    public readonly DescriptionTypewriter typing = new DescriptionTypewriter();
    [System.NonSerialized] public Vector3 hiddenPosition = HiddenPosition;

    protected override GameObject Root
    {
        get { return s_Root; }
        set { s_Root = value; }
    }

    protected override string RootName
    {
        get { return DetailsRootName; }
    }

    protected override string[] ButtonNames
    {
        get { return new[] {DetailsDefaultName}; }
    }

    protected override string DefaultButtonName
    {
        get { return DetailsDefaultName; }
    }

    protected override string BackActionName
    {
        get { return MenuActionHub.ActionDetailsBack; }
    }

    void Awake()
    {
        Instance = this;
    }

    /// The picture's resource name for the device's system language.
    public string LanguageVariant(string name)
    {
        return ModePictureVariant.For(name, LanguageHelper.SystemLanguageName());
    }

    static void SetText(string objectName, string text)
    {
        UITextWidget label = Find(objectName).GetComponent<UITextWidget>();
        if (LanguageHelper.CurrentFont != null)
            label.font = LanguageHelper.CurrentFont;
        label.text = text;
    }

    protected override void PrepareEntry()
    {
        if (!DescriptionLabel)
            DescriptionLabel = Find(DescriptionLabelName).GetComponent<UITextWidget>();
        int mode = GameData.CurrentMode;
        SetText(DetailsTitleName, SelectionTitle.ModeTitle(mode));
        SetText(SummaryLabelName, LanguageHelper.Localize(GameData.ModeSummaryKeys[mode]));
        SetText(DescriptionLabelName, "");
        typing.Begin(LanguageHelper.Localize(GameData.ModeDescriptionKeys[mode]));

        Texture picture = Resources.Load(PicturePathPrefix + LanguageVariant(GameData.ModePictureNames[mode])) as Texture;
        UITextureWidget pictureWidget = Find(PictureWidgetName).GetComponent<UITextureWidget>();
        if (pictureWidget.texture != picture)
            pictureWidget.texture = picture;
        Find(DetailsTintImageName).GetComponent<UIImageWidget>().color = GameData.GroupColors[GameData.CurrentGroup];

        SetText(PlayLabelName, LanguageHelper.Localize(PlayKey));
        UITextWidget playLabel = Find(PlayLabelName).GetComponent<UITextWidget>();
        playLabel.transform.localScale = PlayLabelScale;
        playLabel.color = Color.white;
        GameSprites.Show(Find(PlayIconName).GetComponent<UIImageWidget>(), PlayIconImage);
    }

    static GameObject Decoration
    {
        get { return GameObject.Find(MainMenuScreen.DecorName); }
    }

    public override void PlayEntry()
    {
        PlaySound(EntrySound, DetailsPanelBName);
        Root.transform.localPosition = Vector3.zero;
        TweenOf<UIPositionTween>(DetailsPanelAName).Play(true);
        TweenOf<UIPositionTween>(DetailsPanelBName).Play(true);
        TweenOf<UIPositionTween>(SharedBackButton.BackButtonName).Play(true);
        GameObject decoration = Decoration;
        if (decoration)
            decoration.transform.localPosition = hiddenPosition;
    }

    public override void PlayExit()
    {
        PlaySound(ExitSound, DetailsPanelBName);
        TweenOf<UIPositionTween>(DetailsPanelAName).Play(false);
        TweenOf<UIPositionTween>(DetailsPanelBName).Play(false);
        int next = AppBootstrap.GetCurrentScreen();
        GameObject decoration = Decoration;
        if ((next == ScreenIndex.ModeGroups || next == ScreenIndex.ModeSelect) && decoration)
            decoration.transform.localPosition = decoration.GetComponent<UIPositionTween>().endValue;
    }

    protected override void OnDisable()
    {
        if (!Root)
            return;
        base.OnDisable();
        GameObject character = GameObject.Find(MainMenuScreen.CharacterName);
        GameObject decoration = Decoration;
        if (!character || !decoration)
            return;
        Transform moved = character.transform;
        Vector3 position = moved.localPosition, scale = moved.localScale;
        moved.parent = decoration.transform;
        moved.localPosition = position;
        moved.localScale = scale;
        character.layer = decoration.layer;
    }

    protected override void Update()
    {
        base.Update();
        string shown;
        bool click;
        if (!typing.Advance(Time.deltaTime, out shown, out click))
            return;
        DescriptionLabel.text = shown;
        if (click)
            SoundPlayer.Instance.PlaySound(FirstTypingSound + OrvelEngine.Random.Range(0, TypingSoundCount), null, 1f, 1f);
    }
}
