// Screen 9, the pause menu over a round: resume (also the back key), restart and quit.
using OrvelEngine;

public class PauseScreen : ScreenController
{
    public const string PauseRootName = "PauseRoot";
    public const string PauseLabel1Name = "PauseTitle";
    public const string PauseLabel2Name = "PauseResumeLabel";
    public const string PauseLabel3Name = "PauseRestartLabel";
    public const string PauseLabel4Name = "PauseQuitLabel";
    public const string PausePanelName = "PausePanel";
    public const string PauseBackdropName = "PauseBackdrop";
    public const string PauseResumeName = "PauseResume";
    public const string PauseButtonBName = "PauseRestart";
    public const string PauseButtonCName = "PauseQuit";
    public const string PauseKey1 = "PauseTitle";
    public const string PauseKey2 = "PauseResume";
    public const string PauseKey3 = "PauseRestart";
    public const string PauseKey4 = "PauseQuit";

    public static PauseScreen Instance;
    static GameObject s_Root;

    protected override GameObject Root
    {
        get { return s_Root; }
        set { s_Root = value; }
    }

    protected override string RootName
    {
        get { return PauseRootName; }
    }

    protected override string[] ButtonNames
    {
        get { return new[] {PauseResumeName, PauseButtonBName, PauseButtonCName}; }
    }

    protected override string DefaultButtonName
    {
        get { return PauseResumeName; }
    }

    protected override string BackTargetName
    {
        get { return PauseResumeName; }
    }

    protected override string[] TweenedObjectNames
    {
        get { return new[] {PausePanelName, PauseBackdropName}; }
    }

    void Awake()
    {
        Instance = this;
    }

    protected override Label[] Labels()
    {
        return new[] {
            new Label(PauseLabel1Name, false, LanguageHelper.Localize(PauseKey1)),
            new Label(PauseLabel2Name, false, LanguageHelper.Localize(PauseKey2)),
            new Label(PauseLabel3Name, false, LanguageHelper.Localize(PauseKey3)),
            new Label(PauseLabel4Name, false, LanguageHelper.Localize(PauseKey4))
        };
    }
}
