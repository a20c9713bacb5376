// Step 4, judging the answer by mode, scoring it, reporting the in-round achievements and
// playing the sounds; then the feedback sequence that leads to step 5.
using System.Collections;
using OrvelEngine;

public partial class GameController
{
    public const int RightClip = 0;
    public const int WrongClip = 1;
    public const int ScoreClip = 8;
    public const int FirstPraiseClip = 14, PraiseClipCount = 8;
    public const int FirstLifeLostClip = 23, LifeLostClipCount = 4;
    public const float PraiseDelay = 1.25f;
    public const float AchievementPercent = 100f;
    public const int RoundScoreForAchievement = 15;
    public const int ShortStreakForAchievement = 5, LongStreakForAchievement = 25;
    /// The overlay's alpha on a wrong choice.
    public const float WrongOverlayAlpha = 0.6f;
    /// The right answer's label colour on the chosen button.
    public static readonly Color RightLabelColour = new Color(0f, 0.5f, 0.654f, 1f);

    partial void JudgeAnswer()
    {
        int c = ContentProvider.CorrectIndex, a = SelectedAnswer;
        int mode = GameData.CurrentMode;
        AnsweredCorrectly = false;
        StopShaking();
        if (IsChoiceMode)
            JudgeChoice(mode, c, a);
        AnsweredCorrectly = a == c;
        if (IsSliderMode)
            AnsweredCorrectly = JudgeSlider(mode);
        if (mode == GameData.DailyMode)
        {
            JudgeWord();
            return;
        }

        if (AnsweredCorrectly)
        {
            Score += 1;
            Streak += 1;
            if (IsTimedMode)
                QuestionTime = QuestionPacing.AfterRightAnswer(QuestionTime);
            ReportRoundAchievements(mode);
        }
        else
        {
            Lives -= 1;
            Streak = 0;
        }

        GameObject scoreLabel = GameObject.Find(GameSceneNames.ScoreLabel);
        if (AnsweredCorrectly)
        {
            PlayClip(RightClip, scoreLabel, 1f);
            if (SoundPlayer.Instance != null)
            {
                int praise = FirstPraiseClip + OrvelEngine.Random.Range(0, PraiseClipCount);
                AudioSource icon = ComponentOf<AudioSource>(GameSceneNames.LifeIcon(Lives));
                StartCoroutine(SoundPlayer.Instance.PlaySoundDelayed(PraiseDelay, praise, icon, 1f, 1f));
            }
        }
        else
        {
            PlayClip(WrongClip, scoreLabel, 1f);
        }
        StartCoroutine(AnswerFeedback());
    }

    void StopShaking()
    {
        if (ShakingObject == null)
            return;
        ShakingObject.transform.localPosition = ShakeHome;
        ShakingObject = null;
    }

    void JudgeChoice(int mode, int c, int a)
    {
        bool pictures = mode == (int)GameMode.Outline;
        for (int i = 0; i < AnswerButtonCount; ++i)
            SetInteractive(AnswerButtons != null ? AnswerButtons[i] : null, false);
        if (a < AnswerButtonCount)
        {
            GameObject background = AnswerWidget(a, GameSceneNames.BackgroundSuffix);
            if (!pictures)
            {
                SetSprite(background, a == c ? RoundTexts.RightSprite : RoundTexts.WrongSprite);
                if (a == c)
                    SetTweenColour(AnswerWidget(a, GameSceneNames.LabelSuffix), RightLabelColour);
            }
            else
            {
                SetSprite(background, a == c ? RoundTexts.RightPictureFrameSprite : RoundTexts.WrongPictureFrameSprite);
                SetWidgetEnabled(background, true);
            }
            GameObject mark = AnswerWidget(a, GameSceneNames.MarkSuffix);
            SetSprite(mark, a == c ? RoundTexts.TickSprite : RoundTexts.CrossSprite);
            Fade(mark, true);
        }
        if (mode != (int)GameMode.Larger)
        {
            for (int i = 0; i < GameData.AnswerCounts[mode] && i < AnswerButtonCount; ++i)
            {
                if (i == c || i == a)
                    continue;
                Fade(AnswerWidget(i, AnswerContentSuffix), false);
                TweenColourToClear(AnswerWidget(i, GameSceneNames.LabelSuffix));
            }
        }
        if (IsTimedMode)
            Play<UIPositionTween>(TimerPanel, false);
        if (mode == (int)GameMode.MarkedPlace && c >= 0 && c < AnswerButtonCount)
        {
            GameObject info = AnswerWidget(c, GameSceneNames.InfoLabelSuffix);
            SetText(info, LanguageHelper.Localize(ContentProvider.GetInfoKey()));
            Fade(info, true);
            Fade(AnswerWidget(c, GameSceneNames.InfoFrameSuffix), true);
        }
        else if (mode == (int)GameMode.Larger)
        {
            for (int i = 0; i < 2; ++i)
            {
                GameObject info = AnswerWidget(i, GameSceneNames.InfoLabelSuffix);
                SetText(info, ContentProvider.GetComparisonText(i));
                Fade(info, true);
                Fade(AnswerWidget(i, GameSceneNames.InfoFrameSuffix), true);
            }
        }
        else if (mode == (int)GameMode.Neighbour)
        {
            ShowBothNeighbours();
        }
    }

    /// Mode 6: the map glides to show both places and the second place's shape is highlighted.
    void ShowBothNeighbours()
    {
        OrvelVectorShapes.VectorShape first = ComponentOf<OrvelVectorShapes.VectorShape>(ContentProvider.GetTargetName());
        OrvelVectorShapes.VectorShape second = ComponentOf<OrvelVectorShapes.VectorShape>(ContentProvider.GetSecondTargetName());
        if (first != null && second != null)
        {
            FlightTarget = MapOffsetForRect(MapFraming.Union(first.GetBounds(), second.GetBounds()));
            FlightSpeed = 0f;
        }
        if (PreviousSecondShape != null)
            SetShapeAndChildrenShown(PreviousSecondShape, false);
        PreviousSecondShape = AnswerShape;
        AnswerShape = Named(ContentProvider.GetSecondShapeName());
        if (AnswerShape != null)
            SetShapeAndChildrenShown(AnswerShape, true);
    }

    /// Whether the slider stands within the tolerance of the right value; shows where that lies.
    bool JudgeSlider(int mode)
    {
        SetSliderEnabled(false);
        GameObject confirm = GameObject.Find(GameSceneNames.ConfirmButton);
        Play<UIPositionTween>(confirm, false);
        SetInteractive(confirm, false);

        float v = RightSliderValue();
        GameObject answerLabel = GameObject.Find(GameSceneNames.AnswerMarker);
        string shown = mode == (int)GameMode.Distance
                           ? RoundTexts.DistanceText(v, ProgressStore.GetUseMetricUnits())
                           : RoundTexts.ValueText(RoundTexts.ParseWholeValue(ContentProvider.GetValueText()));
        SetAnswerValueText(answerLabel, shown);

        float w = SliderTrackWidth();
        float rv = SliderJudging.PlaceOf(v, SliderMin, SliderMax);
        if (answerLabel != null)
        {
            Vector3 p = answerLabel.transform.localPosition;
            answerLabel.transform.localPosition = new Vector3(rv * w, p.y, p.z);
            FadeChildren(answerLabel, true);
        }
        GameObject band = GameObject.Find(GameSceneNames.ToleranceBand);
        if (band != null)
        {
            Vector3 s = band.transform.localScale;
            band.transform.localScale = new Vector3(SliderJudging.BandWidth * w, s.y, s.z);
            band.transform.localPosition = new Vector3(rv * w, 0.5f, 0f);
            Fade(band, true);
        }
        UIValueSlider slider = Slider;
        bool right = SliderJudging.IsRight(v, SliderMin, SliderMax, slider != null ? slider.amount : 0f);
        GameObject mark = GameObject.Find(RoundTexts.SliderMark);
        SetSprite(mark, right ? RoundTexts.TickSprite : RoundTexts.CrossSprite);
        Fade(mark, true);
        if (right)
            PlayBurst(GameObject.Find(RoundTexts.SliderBurst));
        else
            Fade(GameSceneNames.WrongOverlay, true);
        return right;
    }

    /// The right value's label: the text widget among the answer marker's children.
    static void SetAnswerValueText(GameObject answerMarker, string text)
    {
        if (answerMarker == null)
            return;
        foreach (Transform child in answerMarker.transform)
        {
            UITextWidget label = child.GetComponent<UITextWidget>();
            if (label != null)
                label.text = text;
        }
    }

    /// Mode 3: a right word ends the round, a wrong one lets the player go on spelling.
    void JudgeWord()
    {
        AnsweredCorrectly = LetterTile.IsWordCorrect();
        if (AnsweredCorrectly)
        {
            PlayClip(RightClip, FlightSoundObject, 1f);
            ProgressStore.MarkDailyPlayedToday();
            foreach (LetterTile tile in PuzzleTiles())
                tile.SetInteractive(false);
            Fade(GameSceneNames.WordHintGroup, false);
            PlayBurst(GameObject.Find(RoundTexts.WordBurst));
            StartCoroutine(DailySolvedThenEnd());
            return;
        }
        PlayClip(WrongClip, FlightSoundObject, 1f);
        Fade(GameSceneNames.WrongOverlay, true);
        GoToStep(3);
    }

    /// The achievements of a right answer, reported only while signed in and not yet unlocked.
    void ReportRoundAchievements(int mode)
    {
        if (!PlatformCommunicator.IsGameStatsLoggedIn())
            return;
        ReportOnce(Score >= RoundScoreForAchievement, RoundTexts.RoundScoreAchievement(mode));
        ReportOnce(Streak >= ShortStreakForAchievement, RoundTexts.FiveInARowId);
        ReportOnce(Streak >= LongStreakForAchievement, RoundTexts.TwentyFiveInARowId);
    }

    static void ReportOnce(bool reached, string id)
    {
        if (reached && !PlatformCommunicator.IsAchievementUnlocked(id))
            PlatformCommunicator.AddAchievementStat(id, AchievementPercent);
    }

    /// The feedback of a choice or slider answer: the overlay or the burst, the chosen button's
    /// shake, the right button's blink, the score and the life icons; then step 5.
    public IEnumerator AnswerFeedback()
    {
        int c = ContentProvider.CorrectIndex, a = SelectedAnswer;
        if (IsChoiceMode)
        {
            if (!AnsweredCorrectly)
            {
                UIAlphaTween overlay = ComponentOf<UIAlphaTween>(GameSceneNames.WrongOverlay);
                if (overlay != null)
                {
                    overlay.endValue = WrongOverlayAlpha;
                    overlay.Play(true);
                }
            }
            else
            {
                PlayBurst(AnswerWidget(c, GameSceneNames.BurstSuffix));
            }
            yield return new WaitForSeconds(0.5f);

            if (!AnsweredCorrectly && a < AnswerButtonCount)
            {
                if (ShakingObject != null)
                    ShakingObject.transform.localPosition = ShakeHome;
                ShakingObject = AnswerButtons != null ? AnswerButtons[a] : null;
                if (ShakingObject != null)
                    ShakeHome = ShakingObject.transform.localPosition;
                yield return new WaitForSeconds(0.4f);
            }

            StopShaking();
            BlinkingWidget = ComponentOf<UIWidget>(AnswerWidget(c, AnswerContentSuffix));
            yield return new WaitForSeconds(0.6f);

            if (BlinkingWidget != null)
            {
                BlinkingWidget.enabled = true;
                BlinkingWidget = null;
            }
            yield return new WaitForSeconds(0.2f);
        }
        else
        {
            yield return new WaitForSeconds(0.2f);
        }

        GameObject scoreLabel = GameObject.Find(GameSceneNames.ScoreLabel);
        SetText(scoreLabel, Score.ToString());
        if (AnsweredCorrectly)
        {
            TweenPlayback.ResetToBeginningAndPlay(ComponentOf<UIScaleTween>(scoreLabel), true);
            PlayClip(ScoreClip, scoreLabel, 1f);
        }
        else if (GameData.CurrentMode != GameData.DailyMode)
        {
            GameObject lost = GameObject.Find(GameSceneNames.LifeIcon(Lives + 1));
            UIPositionTween slide = ComponentOf<UIPositionTween>(lost);
            if (slide != null)
            {
                slide.startDelay = 0f;
                slide.Play(false);
            }
            PlayClip(FirstLifeLostClip + OrvelEngine.Random.Range(0, LifeLostClipCount), lost, 1f);
            Play<UIColorTween>(GameObject.Find(GameSceneNames.LifeIcon(Lives)), true);
        }
        yield return new WaitForSeconds(2f);
        GoToStep(5);
    }
}
