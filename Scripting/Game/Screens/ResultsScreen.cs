// Screen 10, after a round: the score counted up with rising ticks, the verdict with the results
// character (and, for a score above 0, the turning emblem and the celebration particles), the
// buttons sliding in, and, the first time an installation leaves it, the rating question.
using System.Collections;
using OrvelEngine;

public class ResultsScreen : ScreenController
{
    public const string ResultsRootName = "ResultsRoot";
    public const string ScoreLabelName = "ResultsScore";
    public const string BestLabelName = "ResultsBest";
    public const string VerdictLabelName = "ResultsVerdict";
    public const string ResultsHeaderName = "ResultsHeader";
    public const string ResultsLabelAName = "ResultsReplayLabel";
    public const string ResultsLabelBName = "ResultsNextLabel";
    public const string ResultsLabelCName = "ResultsShareLabel";
    public const string EmblemName = "ResultsEmblem";
    public const string ResultsCardName = "ResultsCard";
    public const string ResultsOverlayName = "ResultsOverlay";
    public const string ResultsPanelAName = "ResultsPanelA";
    public const string ResultsPanelBName = "ResultsPanelB";
    public const string ResultsBackdropName = "ResultsBackdrop";
    public const string ResultsBarName = "ResultsBar";
    public const string ResultsCharacterName = "ResultsCharacter";
    public const string CelebrationParticlesName = "ResultsParticles";
    /// Replay (off the screen after the daily round), next (levels, or modes after the daily
    /// round), back to the modes (the back key's button) and share.
    public const string ResultsButtonAName = "ResultsReplay";
    public const string ResultsButtonBName = "ResultsNext";
    public const string ResultsBackTargetName = "ResultsToModes";
    public const string ResultsShareName = "ResultsShare";

    public const string ResultsKeyA = "ResultsReplay";
    public const string ResultsKeyB = "ResultsNext";
    public const string ResultsDailyKeyB = "ResultsDailyNext";
    public const string ResultsKeyC = "ResultsShare";
    public const string ResultsSuffixC = " >";
    public const string ModeHeaderKey = "ResultsHeader";
    public const string DailyHeaderKey = "ResultsDailyHeader";
    public const string HeaderMarker = "{hd}";
    public const string WinKey = "ResultsWin";
    public const string LoseKey = "ResultsLose";
    public const string BestTextKey = "ResultsBest";
    public const string DailyBestTextKey = "ResultsDailyBest";
    public const string WinAnimation = "win";
    public const string LoseAnimation = "lose";

    public const int EnterSound = 10;
    public const int TickSound = 11;
    public const int CountDoneSound = 0;
    public const int FirstWinVoice = 14;
    public const int WinVoiceCount = 8;
    public const int FirstLoseVoice = 23;
    public const int LoseVoiceCount = 4;
    public const float VoiceDelay = 1.0f;
    /// Degrees the emblem turns about its forward axis every frame.
    public const float EmblemTurn = 0.4f;
    public const float ButtonAX = -89.6f;
    public const float ButtonBX = 89.6f;
    public const float DailyButtonBX = 0f;

    public static ResultsScreen Instance;
    public static bool RatingAskedThisRun;
    static GameObject s_Root;

    /// The round's score and the previous best, written by the round before it opens this screen.
    public int shownScore;
    public int shownBest;
    public float entryTime;
    public readonly ScoreCountUp countUp = new ScoreCountUp();
    public UITextWidget scoreLabel;
    public UITextWidget bestLabel;
    public GameObject emblem;
    public GameObject card;
    [System.NonSerialized] public Vector3 hiddenPosition = HiddenPosition;

    protected override GameObject Root
    {
        get { return s_Root; }
        set { s_Root = value; }
    }

    protected override string RootName
    {
        get { return ResultsRootName; }
    }

    protected override string[] ButtonNames
    {
        get { return new[] {ResultsButtonAName, ResultsButtonBName, ResultsBackTargetName}; }
    }

    protected override string DefaultButtonName
    {
        get { return ResultsButtonAName; }
    }

    protected override string BackTargetName
    {
        get { return ResultsBackTargetName; }
    }

    void Awake()
    {
        Instance = this;
    }

    static bool IsDaily
    {
        get { return GameData.CurrentMode == GameData.DailyMode; }
    }

    static string WithoutMarker(string key)
    {
        return LanguageHelper.Localize(key).Replace(HeaderMarker, "");
    }

    protected override Label[] Labels()
    {
        return new[] {
            new Label(ResultsLabelAName, false, LanguageHelper.Localize(ResultsKeyA)),
            new Label(ResultsLabelBName, false, LanguageHelper.Localize(ResultsKeyB)),
            new Label(ResultsHeaderName, false, WithoutMarker(ModeHeaderKey)),
            new Label(ResultsLabelCName, false, LanguageHelper.Localize(ResultsKeyC) + ResultsSuffixC)
        };
    }

    public override void Localize()
    {
        scoreLabel = Find(ScoreLabelName).GetComponent<UITextWidget>();
        bestLabel = Find(BestLabelName).GetComponent<UITextWidget>();
        base.Localize();
    }

    protected override void PrepareEntry()
    {
        if (!emblem)
            emblem = Find(EmblemName);
        if (!card)
            card = Find(ResultsCardName);
        countUp.Reset(shownScore, shownBest);
        entryTime = Time.time;
    }

    SkeletonAnimator Character
    {
        get { return Find(ResultsCharacterName).GetComponent<SkeletonAnimator>(); }
    }

    static void SetText(UITextWidget label, string text, bool accent)
    {
        UITextFont font = accent ? LanguageHelper.CurrentAccentFont : LanguageHelper.CurrentFont;
        if (font != null)
            label.font = font;
        label.text = text;
    }

    string BestText(int number)
    {
        return NumberedText.Fill(LanguageHelper.Localize(IsDaily ? DailyBestTextKey : BestTextKey), number);
    }

    public override void PlayEntry()
    {
        bool won = shownScore > 0;
        Find(ResultsOverlayName).transform.localPosition = Vector3.zero;
        Root.transform.localPosition = Vector3.zero;
        TweenOf<UIPositionTween>(ResultsPanelAName).Play(true);
        TweenOf<UIPositionTween>(ResultsPanelBName).Play(true);
        TweenOf<UIAlphaTween>(ResultsBackdropName).Play(true);
        UIPositionTween bar = TweenOf<UIPositionTween>(ResultsBarName);
        bar.transform.localPosition = bar.startValue;
        // A quick re-entry finds the exit's finish message still on the card's tween: without
        // clearing it, the entry's tween would hide the card again when it ends.
        card.SetActive(true);
        UIPositionTween cardTween = card.GetComponent<UIPositionTween>();
        cardTween.finishReceiver = null;
        cardTween.finishMessage = null;
        cardTween.Play(true);

        SkeletonAnimator character = Character;
        character.enabled = true;
        character.AnimationState.SetAnimation(0, won ? WinAnimation : LoseAnimation, false);
        character.Skeleton.SetToSetupPose();
        character.AnimationState.TimeScale = 0f;

        emblem.GetComponent<UIScaleTween>().CurrentValue = Vector3.zero;
        // An earlier round's celebration ends here; this round's starts after the count.
        Find(CelebrationParticlesName).GetComponent<ParticleSystem>().Stop();
        GameSprites.Show(emblem.GetComponent<UIImageWidget>(), GameSprites.BadgeImage);
        SetText(Find(VerdictLabelName).GetComponent<UITextWidget>(), LanguageHelper.Localize(won ? WinKey : LoseKey), true);
        SetText(scoreLabel, NumberedText.Decimal(countUp.countedScore), false);
        SetText(bestLabel, BestText(shownBest), false);
        Find(ResultsHeaderName).GetComponent<UITextWidget>().text = WithoutMarker(IsDaily ? DailyHeaderKey : ModeHeaderKey);
        SetLocalX(ResultsButtonAName, IsDaily ? HiddenCoordinate : ButtonAX);
        SetLocalX(ResultsButtonBName, IsDaily ? DailyButtonBX : ButtonBX);
        Find(ResultsLabelBName).GetComponent<UITextWidget>().text =
            LanguageHelper.Localize(IsDaily ? ResultsDailyKeyB : ResultsKeyB);
        PlaySound(EnterSound, ResultsCharacterName);
    }

    protected override void Update()
    {
        base.Update();
        if (shownScore > 0)
            emblem.transform.Rotate(Vector3.forward, EmblemTurn);
        switch (countUp.Advance(Time.deltaTime, Time.time - entryTime))
        {
        case ScoreCountUp.Outcome.Stepped:
            scoreLabel.text = NumberedText.Decimal(countUp.countedScore);
            if (countUp.CountPassedBest)
                bestLabel.text = BestText(countUp.countedScore);
            SoundPlayer.Instance.PlaySound(TickSound, scoreLabel.GetComponent<AudioSource>(), countUp.TickPitch, 1f);
            break;
        case ScoreCountUp.Outcome.Finished:
            FinishCount();
            break;
        }
    }

    /// The voice after the count: one of the win voices for a score above 0, else a lose voice.
    public static int VoiceSound(bool won)
    {
        return won ? FirstWinVoice + OrvelEngine.Random.Range(0, WinVoiceCount)
                   : FirstLoseVoice + OrvelEngine.Random.Range(0, LoseVoiceCount);
    }

    void FinishCount()
    {
        scoreLabel.GetComponent<UIScaleTween>().Play(true);
        StartCoroutine(ResultsSequence());
        AudioSource scoreSource = scoreLabel.GetComponent<AudioSource>();
        SoundPlayer.Instance.PlaySound(CountDoneSound, scoreSource, 1f, 1f);
        StartCoroutine(SoundPlayer.Instance.PlaySoundDelayed(VoiceDelay, VoiceSound(shownScore > 0),
                                                             SourceOf(ResultsCharacterName), 1f, 1f));
    }

    public IEnumerator ResultsSequence()
    {
        yield return new WaitForSeconds(0.25f);
        Character.AnimationState.TimeScale = 1f;
        yield return new WaitForSeconds(0.35f);
        if (shownScore > 0)
        {
            emblem.GetComponent<UIScaleTween>().Play(true);
            Find(CelebrationParticlesName).GetComponent<ParticleSystem>().Play();
        }
        yield return new WaitForSeconds(0.75f);
        PlaySound(EntrySound, ResultsBarName);
        TweenOf<UIPositionTween>(ResultsBarName).Play(true);
    }

    public override void PlayExit()
    {
        PlaySound(ExitSound, ResultsBarName);
        int next = AppBootstrap.GetCurrentScreen();
        if (next != ScreenIndex.Round && next != ScreenIndex.Loading)
            MainMenuScreen.SetMenuBackdropVisible(true);
        TweenOf<UIPositionTween>(ResultsPanelAName).Play(false);
        TweenOf<UIPositionTween>(ResultsPanelBName).Play(false);
        TweenOf<UIPositionTween>(ResultsBarName).Play(false);
        TweenOf<UIAlphaTween>(ResultsBackdropName).Play(false);
        if (shownScore > 0)
            emblem.GetComponent<UIScaleTween>().Play(false);
        UIPositionTween cardTween = card.GetComponent<UIPositionTween>();
        cardTween.finishReceiver = gameObject;
        cardTween.finishMessage = "OnPanelHidden";
        cardTween.Play(false);
    }

    public void OnPanelHidden()
    {
        UIPositionTween cardTween = card.GetComponent<UIPositionTween>();
        cardTween.finishReceiver = null;
        cardTween.finishMessage = null;
        card.SetActive(false);
        Find(ResultsOverlayName).transform.localPosition = hiddenPosition;
    }

    protected override void OnDisable()
    {
        if (!Root)
            return;
        base.OnDisable();
        GameObject character = GameObject.Find(ResultsCharacterName);
        if (character)
            character.GetComponent<SkeletonAnimator>().enabled = false;
        if (!RatingAskedThisRun && !ProgressStore.IsRatingPromptShown())
        {
            ProgressStore.MarkRatingPromptShown();
            RatingAskedThisRun = true;
            PlatformCommunicator.AskForRating();
        }
    }

    /// Offers the round's result for sharing, with the mode's shown name.
    public void ShareResult()
    {
        string text = ResultShareText.For(LanguageHelper.Localize, shownScore, GameData.CurrentMode);
        PlatformCommunicator.ShowSharingDialog(text, ProductSettings.Current.WebPageUrl);
    }
}
