// Screen 7, between the menus and a round: makes sure the map level is loaded (loading it the
// first time and waiting for its root object frame by frame, up to a time limit), lets the game
// controller find the map's objects, resets the round and opens the game screen. A map level
// that never brings its root is reported and the player goes back to the selection.
using System.Collections;
using OrvelEngine;

public class LoadingScreen : ScreenController
{
    public const string LoadingRootName = "LoadingRoot";
    public const string LoadingLabelName = "LoadingLabel";
    public const string LoadingCaptionName = "LoadingCaption";
    public const string LoadingBackdropName = "LoadingBackdrop";
    public const string LoadingFadeAName = "LoadingFadeA";
    public const string LoadingFadeBName = "LoadingFadeB";
    public const string LoadingKey = "ScreenLoading";
    public const string MapRootName = GameSceneNames.MapRoot;
    public const string MapSceneName = "Map";
    public const float StartWait = 0.5f;

    public static LoadingScreen Instance;
    static GameObject s_Root;

    readonly MapWaitLimit mapWait = new MapWaitLimit();

    static readonly string[] FadedNames = {
        LoadingFadeAName, LoadingBackdropName, LoadingLabelName, LoadingFadeBName, LoadingCaptionName
    };

    protected override GameObject Root
    {
        get { return s_Root; }
        set { s_Root = value; }
    }

    protected override string RootName
    {
        get { return LoadingRootName; }
    }

    protected override string[] ButtonNames
    {
        get { return new string[0]; }
    }

    void Awake()
    {
        Instance = this;
    }

    protected override Label[] Labels()
    {
        return new[] {
            new Label(LoadingLabelName, false, LanguageHelper.Localize(LoadingKey)),
            new Label(LoadingCaptionName, false, LanguageHelper.Localize(SelectionTitle.SharedCaptionKey))
        };
    }

    protected override void OnEnable()
    {
        PrepareShow();
        Transform backdrop = Find(LoadingBackdropName).transform;
        Vector3 scale = backdrop.localScale;
        scale.x = scale.y * Screen.width / Screen.height;
        backdrop.localScale = scale;
        PlayEntry();
        StartCoroutine(LoadSequence());
    }

    public override void PlayEntry()
    {
        Root.transform.localPosition = Vector3.zero;
        foreach (string name in FadedNames)
            TweenOf<UIAlphaTween>(name).Play(true);
        TweenOf<UIPositionTween>(SharedBackButton.BackButtonName).Play(false);
    }

    public override void PlayExit()
    {
        foreach (string name in FadedNames)
            TweenOf<UIAlphaTween>(name).Play(false);
    }

    public IEnumerator LoadSequence()
    {
        yield return new WaitForSeconds(StartWait);
        System.GC.Collect();
        GameController game = GameController.Instance;
        if (game != null && game.MapRoot)
            game.MapRoot.SetActive(true);
        if (GameObject.Find(MapRootName))
        {
            FinishLoading();
            yield break;
        }
        Application.LoadLevelAdditive(MapSceneName);
        mapWait.Begin(Time.realtimeSinceStartup);
        while (!GameObject.Find(MapRootName))
        {
            if (mapWait.IsOver(Time.realtimeSinceStartup))
            {
                GiveUp();
                yield break;
            }
            yield return new WaitForEndOfFrame();
        }
        game.FindSceneObjects();
        FinishLoading();
    }

    /// The map never came: reported, and the player is back at the selection the round was
    /// started from.
    void GiveUp()
    {
        Debug.LogError("The map level " + MapSceneName + " has no object " + MapRootName + " after " +
                       MapWaitLimit.LimitSeconds + " s; the round is not started");
        AppBootstrap.SetScreen(GameData.CurrentMode == GameData.DailyMode ? ScreenIndex.ModeSelect : ScreenIndex.LevelSelect);
    }

    public void FinishLoading()
    {
        System.GC.Collect();
        MainMenuScreen.SetMenuBackdropVisible(false);
        GameController.Instance.ResetRound();
        AppBootstrap.SetScreen(ScreenIndex.Round);
    }
}
