// The main menu (screen 0), the root of the menus. Its first show of a launch builds the menu in
// stages (a pause, the title, the buttons after 3 s, the character's intro and the welcome
// sound) and schedules the daily reminder; later shows are quick. Behind it a backdrop of
// turning and wobbling decorations, shared with the sub-screens that keep calling
// TurnDecorations, and a character that speaks a shuffled cycle of voices. There is no quit
// button on platforms without a way to quit.
using System.Collections;
using OrvelEngine;

public class MainMenuScreen : ScreenController
{
    public const string MainRootName = "MainRoot";
    public const string PlayButtonName = "MainPlay";
    public const string SettingsButtonName = "MainSettings";
    public const string LinkButtonName = "MainLink";
    public const string QuitButtonName = "MainQuit";
    public const string StretchBackdropName = "MenuStretchBackdrop";
    public const string CurtainName = "MenuCurtain";
    public const string TitlePieceAName = "MenuTitle";
    public const string MenuSoundSourceName = "MainButtons";
    public const string WelcomeSoundSourceName = "MenuWelcome";
    public const string CharacterName = "MenuCharacter";
    public const string BackdropName = "MenuBackdrop";
    public const string EmblemName = "MenuEmblem";
    public const string DecorName = "MenuDecor";
    public const string RingName = "MenuRing";
    public const string RingGroupName = "MenuRingGroup";
    public const string SpinnerName = "MenuSpinner";
    public const string CloudName = "MenuCloud";

    public const string MainKey1 = "MainPlay";
    public const string MainKey2 = "MainSettings";
    public const string MainKey3 = "MainLink";
    public const string MainKey4 = "MainQuit";
    public const string ReminderTextKey = "ReminderText";
    public const string MenuIntroAnimation = "intro";
    /// The atlas entry of the game's title in a language is this prefix and the language's name.
    public const string TitleEntryPrefix = "GameTitle";

    /// Where the quit button waits on platforms without quitting.
    public const float QuitHiddenX = 4000f;
    public const int MenuTrack = 0;
    public const int WelcomeSound = 2;
    public const float WelcomeVolumeScale = 0.3f;
    public const int FirstVoiceSound = 14;
    public const int VoiceCount = 9;
    public const float VoiceInterval = 5.65f;
    /// The voice timer at entry: the first voice comes 1.65 s later.
    public const float VoiceTimerAtEntry = 4f;
    public const float FirstShowPause = 1f;
    public const float FirstShowButtonDelay = 3f;
    public const float FirstShowEmblemDelay = 1.65f;
    public const float QuickDelay = 0.25f;
    public const float ReminderAfterTitle = 2f;
    public const float DecorSlideSeconds = 2f;
    public const int FirstReminderHour = 9;
    public const int ReminderHourCount = 12;
    public const int ReminderMinuteCount = 59;

    const float EmblemSwingDegrees = 1.4f;
    const float EmblemSwingRate = 2f;
    const float SpinnerDegreesPerSecond = -8f;
    const float RingGroupDegreesPerSecond = 1.4f;
    const float RingDegreesPerSecond = 4.5f;
    const float DecorSwingDegrees = 1.6f;

    public static MainMenuScreen Instance;
    static GameObject s_Root;
    public static bool FirstShow = true;

    public static GameObject BackdropObject;
    public static GameObject EmblemObject;
    public static GameObject DecorObject;
    public static GameObject RingObject;
    public static GameObject RingGroupObject;
    public static GameObject SpinnerObject;
    /// The main menu's own root: its title and clouds stay over the other menus, never over a round.
    static GameObject MainRootObject;
    /// The cloud (where the scene has one), found while it shows: it is switched off while
    /// another screen is shown.
    static GameObject CloudObject;

    /// Makes the generator of a reminder's time of day, seeded from the system clock (tests give
    /// their own).
    public static System.Func<System.Random> NewReminderGenerator = () => new System.Random();

    public int[] soundOrder = new int[VoiceCount];
    public string[] buttonNames = {PlayButtonName, SettingsButtonName, LinkButtonName};
    public float soundTimer;
    public int soundIndex;

    protected override GameObject Root
    {
        get { return s_Root; }
        set { s_Root = value; }
    }

    protected override string RootName
    {
        get { return MainRootName; }
    }

    protected override string[] ButtonNames
    {
        get
        {
            string[] names = new string[buttonNames.Length + 1];
            buttonNames.CopyTo(names, 0);
            names[buttonNames.Length] = QuitButtonName;
            return names;
        }
    }

    protected override string DefaultButtonName
    {
        get { return buttonNames[0]; }
    }

    protected override string BackTargetName
    {
        get { return QuitButtonName; }
    }

    protected override Label[] Labels()
    {
        return new[] {
            new Label(PlayButtonName + "Label", false, LanguageHelper.Localize(MainKey1)),
            new Label(SettingsButtonName + "Label", false, LanguageHelper.Localize(MainKey2)),
            new Label(LinkButtonName + "Label", false, LanguageHelper.Localize(MainKey3)),
            new Label(QuitButtonName + "Label", false, LanguageHelper.Localize(MainKey4)),
            // The shared back button's label takes its font here, on the first screen; the screens
            // that show the button give it its text.
            new Label(SharedBackButton.BackLabelName, false, null),
        };
    }

    void Awake()
    {
        Instance = this;
    }

    /// The labels, and the title piece in the language shown (the default language's title
    /// where the atlas has none of its own).
    public override void Localize()
    {
        base.Localize();
        UIImageWidget title = Find(TitlePieceAName).GetComponent<UIImageWidget>();
        UIImageAtlas atlas = title != null ? title.imageAtlas : null;
        if (atlas == null)
            return;
        string entry = TitleEntryPrefix + LanguageHelper.CurrentLanguage;
        if (atlas.LookupEntry(entry) == null)
            entry = TitleEntryPrefix + LanguageHelper.DefaultLanguageName;
        if (atlas.LookupEntry(entry) != null)
            title.imageName = entry;
    }

    static GameObject FindIfMissing(GameObject cached, string name)
    {
        return cached ? cached : Find(name);
    }

    static void FindDecorations()
    {
        BackdropObject = FindIfMissing(BackdropObject, BackdropName);
        EmblemObject = FindIfMissing(EmblemObject, EmblemName);
        DecorObject = FindIfMissing(DecorObject, DecorName);
        RingObject = FindIfMissing(RingObject, RingName);
        RingGroupObject = FindIfMissing(RingGroupObject, RingGroupName);
        SpinnerObject = FindIfMissing(SpinnerObject, SpinnerName);
        MainRootObject = FindIfMissing(MainRootObject, MainRootName);
        if (!CloudObject)
            CloudObject = GameObject.Find(CloudName);
    }

    protected override void OnEnable()
    {
        PrepareShow();
        FindDecorations();
        Transform stretch = Find(StretchBackdropName).transform;
        Vector3 scale = stretch.localScale;
        scale.x = scale.y * Screen.width / Screen.height;
        stretch.localScale = scale;
        MenuLinks.ParkBackButton();
        EmblemObject.transform.localScale = Vector3.zero;
        Find(CurtainName).transform.localPosition = Vector3.zero;
        foreach (string name in buttonNames)
        {
            GameObject button = Find(name);
            button.transform.localPosition = button.GetComponent<UIPositionTween>().startValue;
            button.transform.localEulerAngles = button.GetComponent<UIRotationTween>().startValue;
        }
        bool shown = MenuActionHub.CanQuit();
        SetLocalX(QuitButtonName, shown ? 0f : QuitHiddenX);
        SetInteractive(QuitButtonName, shown);
        MusicPlayer.Instance.PlayTrack(MenuTrack);
        if (FirstShow)
            StartCoroutine(FirstShowSequence());
        else
            PlayEntry();
    }

    public override void PlayEntry()
    {
        Root.transform.localPosition = Vector3.zero;
        UITweener emblem = EmblemObject.GetComponent<UITweener>();
        emblem.startDelay = FirstShow ? FirstShowEmblemDelay : QuickDelay;
        emblem.Rewind();
        emblem.Play(true);
        float delay = FirstShow ? FirstShowButtonDelay : QuickDelay;
        AudioSource buttonSource = SourceOf(MenuSoundSourceName);
        foreach (string name in buttonNames)
        {
            GameObject button = Find(name);
            UIPositionTween slide = button.GetComponent<UIPositionTween>();
            slide.startDelay = delay;
            slide.Play(true);
            UIRotationTween turn = button.GetComponent<UIRotationTween>();
            turn.startDelay = delay;
            turn.Play(true);
            StartCoroutine(SoundPlayer.Instance.PlaySoundDelayed(delay, EntrySound, buttonSource, 1f, 1f));
        }
        SkeletonAnimator character = Find(CharacterName).GetComponent<SkeletonAnimator>();
        character.enabled = true;
        if (FirstShow)
        {
            character.AnimationState.ClearTrack(0);
            character.Skeleton.SetToSetupPose();
            character.AnimationState.SetAnimation(0, MenuIntroAnimation, true);
        }
        UIPositionTween decor = DecorObject.GetComponent<UIPositionTween>();
        decor.durationSeconds = DecorSlideSeconds;
        decor.Play(true);
        soundTimer = VoiceTimerAtEntry;
        soundIndex = 0;
        ShuffleVoices();
        if (FirstShow)
            SoundPlayer.Instance.PlaySound(WelcomeSound, SourceOf(WelcomeSoundSourceName), 1f, WelcomeVolumeScale);
        else
            ShowOwnPieces(true);
    }

    /// The menu's own pieces over the shared backdrop (the title, the light behind the emblem,
    /// the cloud and the character's figure) show only while the menu is the screen shown; the
    /// first show brings the title in with ShowTitle. The character keeps its voice.
    static void ShowOwnPieces(bool show)
    {
        GameObject character = GameObject.Find(CharacterName);
        SkeletonAnimator figure = character ? character.GetComponent<SkeletonAnimator>() : null;
        if (figure != null)
            figure.SetImagesShown(show);
        TweenOf<UIAlphaTween>(TitlePieceAName).Play(show);
        TweenOf<UIAlphaTween>(StretchBackdropName).Play(show);
        FindDecorations();
        if (CloudObject)
            CloudObject.SetActive(show);
    }

    /// The voices 14 to 22 in a shuffled order; the last entry keeps its voice.
    void ShuffleVoices()
    {
        for (int i = 0; i < VoiceCount; ++i)
            soundOrder[i] = FirstVoiceSound + i;
        for (int i = 0; i < VoiceCount; ++i)
        {
            int j = i + OrvelEngine.Random.Range(0, VoiceCount - 1 - i);
            int kept = soundOrder[i];
            soundOrder[i] = soundOrder[j];
            soundOrder[j] = kept;
        }
    }

    public override void PlayExit()
    {
        UITweener curtain = TweenOf<UIPositionTween>(CurtainName);
        curtain.Rewind();
        curtain.Play(true);
        AudioSource buttonSource = SourceOf(MenuSoundSourceName);
        foreach (string name in buttonNames)
        {
            GameObject button = Find(name);
            UIPositionTween slide = button.GetComponent<UIPositionTween>();
            slide.startDelay = 0f;
            slide.Play(false);
            UIRotationTween turn = button.GetComponent<UIRotationTween>();
            turn.startDelay = 0f;
            turn.Play(false);
            SoundPlayer.Instance.PlaySound(ExitSound, buttonSource, 1f, 1f);
        }
        ShowOwnPieces(false);
    }

    protected override void Update()
    {
        HandleNavigationKeys();
        Vector3 angles = EmblemObject.transform.localEulerAngles;
        angles.z = Mathf.Sin(Time.time * EmblemSwingRate) * EmblemSwingDegrees;
        EmblemObject.transform.localEulerAngles = angles;
        PlayVoiceCycle();
        TurnDecorations();
    }

    /// One frame of the character's voices: the next of the shuffled order every 5.65 s.
    public void PlayVoiceCycle()
    {
        soundTimer += Time.deltaTime;
        if (soundTimer <= VoiceInterval)
            return;
        soundIndex = soundIndex < VoiceCount - 1 ? soundIndex + 1 : 0;
        SoundPlayer.Instance.PlaySound(soundOrder[soundIndex], SourceOf(CharacterName), 1f, 1f);
        soundTimer = 0f;
    }

    /// One frame of the backdrop's motion: the spinner and rings turn, the decoration wobbles.
    public static void TurnDecorations()
    {
        FindDecorations();
        float step = Time.deltaTime;
        SpinnerObject.transform.Rotate(Vector3.forward, SpinnerDegreesPerSecond * step);
        RingGroupObject.transform.Rotate(Vector3.forward, RingGroupDegreesPerSecond * step);
        RingObject.transform.Rotate(Vector3.forward, RingDegreesPerSecond * step);
        Vector3 angles = DecorObject.transform.localEulerAngles;
        angles.z = Mathf.Sin(Time.time) * DecorSwingDegrees;
        DecorObject.transform.localEulerAngles = angles;
    }

    static void SetAlpha(string name, float alpha)
    {
        TweenOf<UIAlphaTween>(name).CurrentValue = alpha;
    }

    public IEnumerator FirstShowSequence()
    {
        SetAlpha(StretchBackdropName, 0f);
        SetAlpha(SpinnerName, 0f);
        SetAlpha(TitlePieceAName, 0f);
        RingObject.transform.localPosition = RingObject.GetComponent<UIPositionTween>().startValue;
        BackdropObject.transform.localPosition = Vector3.zero;
        foreach (UIAlphaTween fade in RingGroupFades())
            fade.CurrentValue = 0f;
        yield return new WaitForSeconds(FirstShowPause);
        PlayEntry();
        ShowTitle(true);
        FirstShow = false;
        yield return new WaitForSeconds(ReminderAfterTitle);
        ScheduleDailyReminder();
    }

    static UIAlphaTween[] RingGroupFades()
    {
        Transform group = RingGroupObject.transform;
        UIAlphaTween[] fades = new UIAlphaTween[group.childCount];
        for (int i = 0; i < fades.Length; ++i)
            fades[i] = group.GetChild(i).GetComponent<UIAlphaTween>();
        return fades;
    }

    public void ShowTitle(bool show)
    {
        SetMenuBackdropVisible(true);
        TweenOf<UIAlphaTween>(StretchBackdropName).Play(show);
        TweenOf<UIAlphaTween>(SpinnerName).Play(show);
        TweenOf<UIAlphaTween>(TitlePieceAName).Play(show);
        RingObject.GetComponent<UIPositionTween>().Play(show);
        BackdropObject.transform.localPosition = Vector3.zero;
        foreach (UIAlphaTween fade in RingGroupFades())
            fade.Play(show);
    }

    /// Shows or hides the menu's backdrop and decoration, and the round's map the other way.
    public static void SetMenuBackdropVisible(bool show)
    {
        FindDecorations();
        BackdropObject.SetActive(show);
        DecorObject.SetActive(show);
        MainRootObject.SetActive(show);
        if (show)
            DecorObject.GetComponent<UIPositionTween>().Play(true);
        MenuLinks.SetMapVisible(!show);
    }

    /// The next time of day at the hour and minute that is still to come: today's, or
    /// tomorrow's when today's has passed. Today's date alone would give a passed time a fire
    /// date in the past, which the notification centre fires at once, while the player plays.
    public static System.DateTime NextReminderTime(System.DateTime now, int hour, int minute)
    {
        System.DateTime today = new System.DateTime(now.Year, now.Month, now.Day, hour, minute, 0, now.Kind);
        return today > now ? today : today.AddDays(1);
    }

    /// Schedules the reminder at a drawn time of day (9:00 to 20:58) when reminders are on and
    /// today's daily round has not been played. There is no test of the stored reminder year:
    /// the store never reads it back and this runs once a launch, so every launch schedules
    /// anew, as the store's value of the day of the month made it for the comparison.
    public static void ScheduleDailyReminder()
    {
        System.DateTime now = GameClock.Now;
        // One generator for both: two made back to back would share their clock seed.
        System.Random draw = NewReminderGenerator();
        int hour = FirstReminderHour + draw.Next(0, ReminderHourCount);
        int minute = draw.Next(0, ReminderMinuteCount);
        if (!ProgressStore.RemindersEnabled || ProgressStore.IsDailyPlayedToday())
            return;
        System.DateTime at = NextReminderTime(now, hour, minute);
        PlatformCommunicator.ScheduleReminder(at.Day, at.Month, at.Year, hour, minute,
                                              LanguageHelper.Localize(ReminderTextKey),
                                              LanguageHelper.Localize(PlatformCommunicator.OkKey));
    }
}
