// The first scene's start-up: the bootstrap's object survives level loads, the frame rate is
// fixed and the random generator seeded, the screens level is loaded and, once it is in, the
// first screen is shown. Afterwards SetScreen shows exactly one screen at a time: every screen
// controller is a component of the bootstrap's object, found by its class name in its slot.
using System.Collections;
using OrvelEngine;

public class AppBootstrap : MonoBehaviour
{
    public const string ScreensSceneName = "Screens";
    /// A game object of the screens level: it exists once the level is in.
    public const string ScreensReadyObjectName = "ScreensReady";
    public const int TargetFrameRate = 60;
    public const int NoScreen = 11;

    /// The screen controllers by slot (0-10, 12, 13); slot 11 has no screen and slot 12 is kept
    /// for a screen this game does not have.
    public static readonly string[] ScreenSlots = {
        "MainMenuScreen", "SettingsScreen", "InfoScreen", "ModeGroupScreen", "ModeSelectScreen", "ModeDetailsScreen",
        "LevelSelectScreen", "LoadingScreen", "GameController", "PauseScreen", "ResultsScreen", null, null, "ConfirmPopup"
    };

    public static AppBootstrap BootstrapInstance;
    static int CurrentScreen;

    void Awake()
    {
        BootstrapInstance = this;
        DontDestroyOnLoad(gameObject);
        Application.targetFrameRate = TargetFrameRate;
        OrvelEngine.Random.seed = (int)Time.time;
        StartCoroutine(BootSequence());
    }

    void LateUpdate()
    {
        if (LabelFitReport.Enabled)
            LabelFitReport.ReportChanges();
    }

    /// Loads the screens level, waits until its ready object exists (testing once a frame, at the
    /// frame's end) and shows screen 0. It cannot be reset.
    public IEnumerator BootSequence()
    {
        Application.LoadLevelAdditive(ScreensSceneName);
        while (GameObject.Find(ScreensReadyObjectName) == null)
            yield return new WaitForEndOfFrame();
        Behaviour first = ScreenInSlot(this, 0);
        if (first)
            first.enabled = true;
    }

    static Behaviour ScreenInSlot(AppBootstrap bootstrap, int slot)
    {
        string type = ScreenSlots[slot];
        if (type == null || !bootstrap)
            return null;
        return bootstrap.gameObject.GetComponentByTypeName(type) as Behaviour;
    }

    public static int GetCurrentScreen()
    {
        return CurrentScreen;
    }

    /// Disables every screen, then enables the one of the index (none for 11 or an index
    /// without a screen).
    public static void SetScreen(int index)
    {
        CurrentScreen = index;
        for (int slot = 0; slot < ScreenSlots.Length; ++slot)
        {
            Behaviour screen = ScreenInSlot(BootstrapInstance, slot);
            if (screen)
                screen.enabled = false;
        }
        if (index >= 0 && index < ScreenSlots.Length)
        {
            Behaviour shown = ScreenInSlot(BootstrapInstance, index);
            if (shown)
                shown.enabled = true;
        }
    }
}
