// The information page (screen 2, from the settings): localized texts over a slowly arriving
// panel, a picture and the page's links. The menu decoration leaves while it is shown and comes
// back when it goes.
using OrvelEngine;

public class InfoScreen : ScreenController
{
    public const string InfoRootName = "InfoRoot";
    public const string InfoButtonAName = "InfoLinkB";
    public const string InfoButtonBName = "InfoLinkC";
    public const string InfoButtonCName = "InfoCredits";
    public const string InfoHiddenLabelName = "InfoHiddenLabel";
    public const string InfoPanelName = "InfoPanel";
    public const string InfoPictureName = "InfoPicture";
    public const string InfoImageName = "InfoImage";
    public const string InfoBackdropName = "InfoBackdrop";
    public const string InfoScrollName = "InfoScroll";
    public const string InfoDefaultName = InfoButtonAName;
    public const string LabelPrefix = "InfoLabel";
    public const string KeyPrefix = "Info";
    public const string InfoSeparator = " ";
    /// The two link buttons' captions: the button's name with this suffix; the button's name is also the text key.
    public const string LinkLabelSuffix = "Label";

    public const float ScrollArrivalSeconds = 4f;
    public const float ScrollLeavingSeconds = 0.35f;

    static readonly string[] s_Buttons = {InfoButtonAName, InfoButtonBName, InfoButtonCName};

    public static InfoScreen Instance;
    static GameObject s_Root;

    public Vector3 hiddenPosition = HiddenPosition;

    protected override GameObject Root
    {
        get { return s_Root; }
        set { s_Root = value; }
    }

    protected override string RootName
    {
        get { return InfoRootName; }
    }

    protected override string[] ButtonNames
    {
        get { return s_Buttons; }
    }

    protected override string DefaultButtonName
    {
        get { return InfoDefaultName; }
    }

    protected override string BackActionName
    {
        get { return MenuActionHub.ActionInfoBack; }
    }

    static string Key(int n)
    {
        return LanguageHelper.Localize(KeyPrefix + n);
    }

    protected override Label[] Labels()
    {
        return new[] {
            new Label(LabelPrefix + 1, false, Key(1)),
            new Label(LabelPrefix + 2, false, Key(2)),
            new Label(LabelPrefix + 3, false, Key(3)),
            new Label(LabelPrefix + 4, true, Key(4)),
            new Label(LabelPrefix + 5, false, Key(5)),
            new Label(LabelPrefix + 6, true, Key(6) + InfoSeparator + Key(7)),
            new Label(LabelPrefix + 7, false, Key(8)),
            new Label(LabelPrefix + 8, true, Key(9)),
            new Label(InfoButtonAName + LinkLabelSuffix, false, LanguageHelper.Localize(InfoButtonAName)),
            new Label(InfoButtonBName + LinkLabelSuffix, false, LanguageHelper.Localize(InfoButtonBName)),
        };
    }

    void Awake()
    {
        Instance = this;
    }

    protected override void PrepareEntry()
    {
        Find(InfoHiddenLabelName).GetComponent<UITextWidget>().enabled = false;
    }

    void ShowPicture(bool shown)
    {
        Find(InfoPictureName).GetComponent<UITextureWidget>().enabled = shown;
        Find(InfoImageName).GetComponent<UIImageWidget>().enabled = shown;
    }

    static GameObject Decoration()
    {
        if (!MainMenuScreen.DecorObject)
            MainMenuScreen.DecorObject = Find(MainMenuScreen.DecorName);
        return MainMenuScreen.DecorObject;
    }

    public override void PlayEntry()
    {
        PlaySound(EntrySound, null);
        Root.transform.localPosition = Vector3.zero;
        PlayTweens(InfoPanelName, true);
        ShowPicture(true);
        MenuLinks.SlideBackButton(true);
        PlayTweens(InfoBackdropName, true);
        UIPositionTween scroll = TweenOf<UIPositionTween>(InfoScrollName);
        scroll.durationSeconds = ScrollArrivalSeconds;
        scroll.Play(true);
        Decoration().transform.localPosition = hiddenPosition;
    }

    /// The shared back button stays: the settings that follow show it.
    public override void PlayExit()
    {
        PlaySound(ExitSound, null);
        PlayTweens(InfoPanelName, false);
        ShowPicture(false);
        PlayTweens(InfoBackdropName, false);
        UIPositionTween scroll = TweenOf<UIPositionTween>(InfoScrollName);
        scroll.durationSeconds = ScrollLeavingSeconds;
        scroll.Play(false);
        GameObject decoration = Decoration();
        decoration.transform.localPosition = decoration.GetComponent<UIPositionTween>().endValue;
    }
}
