// The yes/no pop-up (screen 13) that confirms quitting or resetting the progress. The mode says
// which: it writes the question when set, and the answers act on it. Confirming a quit ends the
// application, confirming a reset clears the progress and shows the settings; cancelling goes
// back to the main menu after a quit question and to the settings after a reset question. The
// back key answers cancel.
using OrvelEngine;

public class ConfirmPopup : ScreenController
{
    public const int NoMode = 0;
    public const int QuitMode = 1;
    public const int ResetMode = 2;

    public const string PopupRootName = "PopupRoot";
    public const string PopupPanelName = "PopupPanel";
    public const string PopupBackdropName = "PopupBackdrop";
    public const string PopupMessageName = "PopupMessage";
    public const string ConfirmButtonName = "PopupConfirm";
    public const string CancelButtonName = "PopupCancel";
    public const string ConfirmLabelName = "PopupConfirmLabel";
    public const string CancelLabelName = "PopupCancelLabel";

    public const string QuitQuestionKey = "PopupQuitQuestion";
    public const string ResetQuestionKey = "PopupResetQuestion";
    public const string ResetWarningKey = "PopupResetWarning";
    public const string ConfirmKey = "PopupConfirm";
    public const string CancelKey = "PopupCancel";
    public const string PopupSeparator = "\n";

    static readonly string[] s_Buttons = {ConfirmButtonName, CancelButtonName};

    public static ConfirmPopup Instance;
    static GameObject s_Root;
    static int s_Mode = ResetMode;

    public static int Mode
    {
        get { return s_Mode; }
    }

    protected override GameObject Root
    {
        get { return s_Root; }
        set { s_Root = value; }
    }

    protected override string RootName
    {
        get { return PopupRootName; }
    }

    protected override string[] ButtonNames
    {
        get { return s_Buttons; }
    }

    protected override string DefaultButtonName
    {
        get { return CancelButtonName; }
    }

    protected override string BackTargetName
    {
        get { return CancelButtonName; }
    }

    protected override string SoundSourceName
    {
        get { return PopupPanelName; }
    }

    protected override string[] TweenedObjectNames
    {
        get { return new[] {PopupPanelName, PopupBackdropName}; }
    }

    protected override Label[] Labels()
    {
        return new[] {
            new Label(PopupMessageName, false, null),
            new Label(ConfirmLabelName, false, LanguageHelper.Localize(ConfirmKey)),
            new Label(CancelLabelName, false, LanguageHelper.Localize(CancelKey)),
        };
    }

    void Awake()
    {
        Instance = this;
        s_Mode = NoMode;
    }

    public static int GetMode()
    {
        return s_Mode;
    }

    /// Stores the mode and writes its question into the message label; other modes leave the
    /// text as it is.
    public static void SetMode(int mode)
    {
        s_Mode = mode;
        UITextWidget message = Find(PopupMessageName).GetComponent<UITextWidget>();
        if (mode == QuitMode)
        {
            message.text = LanguageHelper.Localize(QuitQuestionKey);
        }
        else if (mode == ResetMode)
        {
            message.text = LanguageHelper.Localize(ResetQuestionKey) + PopupSeparator;
            message.text = message.text + LanguageHelper.Localize(ResetWarningKey);
        }
    }

    public static void Confirm()
    {
        SoundPlayer.Instance.PlaySound(MenuActionHub.ForwardClickSound, null, 1f, 1f);
        if (s_Mode == QuitMode)
        {
            Application.Quit();
        }
        else if (s_Mode == ResetMode)
        {
            ProgressStore.ResetProgress();
            AppBootstrap.SetScreen(ScreenIndex.Settings);
        }
    }

    public static void Cancel()
    {
        SoundPlayer.Instance.PlaySound(MenuActionHub.BackClickSound, null, 1f, 1f);
        if (s_Mode == QuitMode)
            AppBootstrap.SetScreen(ScreenIndex.MainMenu);
        else if (s_Mode == ResetMode)
            AppBootstrap.SetScreen(ScreenIndex.Settings);
    }
}
