// The settings (screen 1): music and sound volume sliders that show and change the players'
// live volumes, the game service's achievements and leaderboards (placed only when the
// service offers them), the reminder toggle, which shows the stored setting, and the buttons to
// the information page and the progress reset. The menu's decorations keep turning behind it.
using OrvelEngine;

public class SettingsScreen : ScreenController
{
    public const string SettingsRootName = "SettingsRoot";
    public const string MusicSliderName = "SettingsMusicSlider";
    public const string SoundSliderName = "SettingsSoundSlider";
    public const string AchievementsButtonName = "SettingsAchievements";
    public const string LeaderboardsButtonName = "SettingsLeaderboards";
    /// The information page, the progress reset, a web link kept off the screen, the reminder toggle.
    public const string SettingsButtonAName = "SettingsInfo";
    public const string SettingsButtonBName = "SettingsReset";
    public const string SettingsButtonCName = "SettingsLink";
    public const string SettingsButtonDName = "SettingsReminders";
    public const string SettingsPanelName = "SettingsPanel";
    public const string SettingsFrameName = "SettingsFrame";
    public const string SettingsBackdropName = "SettingsBackdrop";
    public const string SettingsDefaultName = SettingsButtonAName;
    public const string LabelPrefix = "SettingsLabel";
    public const string KeyPrefix = "Settings";
    public const int LabelCount = 11;

    public const string MusicChangeMessage = "OnMusicVolumeChanged";
    public const string SoundChangeMessage = "OnSoundVolumeChanged";

    public const float AchievementsX = -105f;
    public const float LeaderboardsX = 105f;
    public const float RemindersX = -95f;

    static readonly string[] s_Buttons = {
        AchievementsButtonName, SettingsButtonAName, LeaderboardsButtonName, SettingsButtonBName, SettingsButtonCName
    };

    public static SettingsScreen Instance;
    static GameObject s_Root;

    protected override GameObject Root
    {
        get { return s_Root; }
        set { s_Root = value; }
    }

    protected override string RootName
    {
        get { return SettingsRootName; }
    }

    protected override string[] ButtonNames
    {
        get { return s_Buttons; }
    }

    protected override string DefaultButtonName
    {
        get { return SettingsDefaultName; }
    }

    protected override string BackActionName
    {
        get { return MenuActionHub.ActionSettingsBack; }
    }

    protected override string SoundSourceName
    {
        get { return SettingsPanelName; }
    }

    protected override string[] TweenedObjectNames
    {
        get { return new[] {SettingsFrameName, SettingsPanelName, SettingsBackdropName}; }
    }

    /// Label n (1 to 11) shows the text of key "Settings" + n.
    protected override Label[] Labels()
    {
        Label[] labels = new Label[LabelCount];
        for (int i = 0; i < LabelCount; ++i)
            labels[i] = new Label(LabelPrefix + (i + 1), false, LanguageHelper.Localize(KeyPrefix + (i + 1)));
        return labels;
    }

    void Awake()
    {
        Instance = this;
    }

    protected override void PrepareEntry()
    {
        ShowVolume(MusicSliderName, MusicPlayer.Instance.volume);
        ShowVolume(SoundSliderName, SoundPlayer.Instance.volume);
        bool achievements = PlatformCommunicator.AreAchievementsAvailable();
        SetInteractive(AchievementsButtonName, achievements);
        SetLocalX(AchievementsButtonName, achievements ? AchievementsX : HiddenCoordinate);
        bool leaderboards = PlatformCommunicator.AreLeaderboardsAvailable();
        SetInteractive(LeaderboardsButtonName, leaderboards);
        SetLocalX(LeaderboardsButtonName, leaderboards ? LeaderboardsX : HiddenCoordinate);
        SetInteractive(SettingsButtonCName, false);
        SetLocalX(SettingsButtonCName, HiddenCoordinate);
        SetInteractive(SettingsButtonDName, true);
        SetLocalX(SettingsButtonDName, RemindersX);
        // The toggle shows the stored setting, also after a launch or a reset.
        Find(MenuActionHub.ReminderToggleImage).GetComponent<UIImageWidget>().imageName =
            ProgressStore.RemindersEnabled ? MenuActionHub.ImageOn : MenuActionHub.ImageOff;
    }

    /// The slider reports to this screen; its value setter moves the thumb and reports the value.
    void ShowVolume(string sliderName, float volume)
    {
        UIValueSlider slider = Find(sliderName).GetComponent<UIValueSlider>();
        slider.changeTarget = gameObject;
        slider.amount = volume;
    }

    public override void PlayEntry()
    {
        base.PlayEntry();
        MenuLinks.SlideBackButton(true);
    }

    public override void PlayExit()
    {
        base.PlayExit();
        MenuLinks.SlideBackButton(false);
    }

    protected override void Update()
    {
        HandleNavigationKeys();
        MainMenuScreen.TurnDecorations();
    }

    public void OnMusicVolumeChanged(float value)
    {
        MusicPlayer.Instance.SetVolume(value);
        ProgressStore.SaveMusicVolume(MusicPlayer.Instance.GetVolume());
    }

    public void OnSoundVolumeChanged(float value)
    {
        SoundPlayer.Instance.SetVolume(value);
        ProgressStore.SaveSoundVolume(SoundPlayer.Instance.GetVolume());
    }
}
