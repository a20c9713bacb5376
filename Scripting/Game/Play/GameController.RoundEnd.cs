// Step 5, the question fading out; then the next question or the end of the round, which books
// the round in the progress store, reports the end-of-round achievements and the round to
// analytics and opens the results screen.
using System.Collections;
using OrvelEngine;

public partial class GameController
{
    public const string NextQuestionMessage = "NextQuestionOrEnd";
    public const int ModeTotalForAchievement = 250;
    public const float NextQuestionDelay = 0.35f;
    public const float EndOfRoundDelay = 0.65f;
    public const float DailySolvedDelay = 2.7f;

    partial void FadeQuestionOut()
    {
        Fade(GameSceneNames.WrongOverlay, false);
        if (IsChoiceMode)
            FadeChoicesOut(GameData.CurrentMode);
        if (IsSliderMode)
            FadeSliderOut();
    }

    void FadeChoicesOut(int mode)
    {
        int c = ContentProvider.CorrectIndex, a = SelectedAnswer;
        bool pictures = mode == (int)GameMode.Outline;
        UIAlphaTween rightContent = ComponentOf<UIAlphaTween>(AnswerWidget(c, AnswerContentSuffix));
        if (rightContent != null)
        {
            rightContent.finishReceiver = gameObject;
            rightContent.finishMessage = NextQuestionMessage;
            rightContent.Play(false);
        }
        else
        {
            // Without the fade that carries the callback the round goes on at once.
            StartCoroutine(NextQuestionOrEnd());
        }
        if (pictures)
            Fade(AnswerWidget(c, GameSceneNames.BackgroundSuffix), false);
        if (a != c && a < AnswerButtonCount)
        {
            Fade(AnswerWidget(a, AnswerContentSuffix), false);
            if (pictures)
                Fade(AnswerWidget(a, GameSceneNames.BackgroundSuffix), false);
            TweenColourToClear(AnswerWidget(a, GameSceneNames.LabelSuffix));
        }
        if (mode == (int)GameMode.Larger)
        {
            int other = c == 1 ? 0 : 1;
            Fade(AnswerWidget(other, AnswerContentSuffix), false);
            Fade(AnswerWidget(other, GameSceneNames.InfoFrameSuffix), false);
            Fade(AnswerWidget(other, GameSceneNames.InfoLabelSuffix), false);
            TweenColourToClear(AnswerWidget(other, GameSceneNames.LabelSuffix));
        }
        TweenColourToClear(AnswerWidget(c, GameSceneNames.LabelSuffix));
        if (a < AnswerButtonCount)
            Fade(AnswerWidget(a, GameSceneNames.MarkSuffix), false);
        if (UsesQuestionHeader)
        {
            Fade(GameSceneNames.HeaderFrame, false);
            Fade(GameSceneNames.HeaderLabel, false);
        }
        Fade(AnswerWidget(c, GameSceneNames.InfoFrameSuffix), false);
        Fade(AnswerWidget(c, GameSceneNames.InfoLabelSuffix), false);
    }

    void FadeSliderOut()
    {
        Fade(GameSceneNames.SliderQuestionLabel, false);
        Fade(GameSceneNames.SliderQuestionFrame, false);
        FadeChildren(SliderValueGroup, false);
        FadeChildren(GameObject.Find(GameSceneNames.AnswerMarker), false);
        Fade(GameSceneNames.ToleranceBand, false);
        Fade(SliderThumb, false);
        SetSliderEnabled(false);
        UIAlphaTween track = ComponentOf<UIAlphaTween>(GameSceneNames.SliderTrack);
        if (track != null)
        {
            track.finishReceiver = gameObject;
            track.finishMessage = NextQuestionMessage;
            track.Play(false);
        }
        else
        {
            StartCoroutine(NextQuestionOrEnd());
        }
    }

    /// The finish callback of step 5's fade: the next question, or the end after the last life.
    public IEnumerator NextQuestionOrEnd()
    {
        UIAlphaTween rightContent = ComponentOf<UIAlphaTween>(AnswerWidget(ContentProvider.CorrectIndex, AnswerContentSuffix));
        if (rightContent != null)
        {
            rightContent.finishReceiver = null;
            rightContent.finishMessage = null;
        }
        yield return new WaitForSeconds(NextQuestionDelay);
        if (GameData.CurrentMode != GameData.DailyMode && Lives > 0)
        {
            GoToStep(1);
            yield break;
        }
        yield return new WaitForSeconds(EndOfRoundDelay);
        EndRound();
    }

    public IEnumerator DailySolvedThenEnd()
    {
        yield return new WaitForSeconds(DailySolvedDelay);
        EndRound();
    }

    /// Books the round, reports it and opens the results screen.
    public void EndRound()
    {
        int mode = GameData.CurrentMode, level = GameData.CurrentLevel;
        ProgressStore.SubmitScore(mode, level, Score);
        int shownScore = Score, shownBest = PreviousBest;
        if (mode != GameData.DailyMode)
        {
            int total = ProgressStore.AddToModeTotal(mode, Score);
            if (total >= ModeTotalForAchievement)
                PlatformCommunicator.AddAchievementStat(RoundTexts.ModeTotalAchievement(mode), AchievementPercent);
        }
        else
        {
            shownScore = ProgressStore.CountDailyCompletion();
            shownBest = ProgressStore.BestScores[GameData.DailyMode][0];
        }
        ShowResult(shownScore, shownBest);
        ProgressStore.CountModePlay(mode);
        if (EveryModePlayed())
            PlatformCommunicator.AddAchievementStat(RoundTexts.EveryModeId, AchievementPercent);
        AppBootstrap.SetScreen(ScreenIndex.Results);
        PlatformCommunicator.LogEndOfLevel(GameData.ModeNameKeys[mode], GameData.LevelNames[mode][level], Score);
    }

    /// Hands the round's score and the best to show to the results screen (none without the
    /// screens level).
    static void ShowResult(int score, int best)
    {
        ResultsScreen results = ResultsScreen.Instance;
        if (results == null)
            return;
        results.shownScore = score;
        results.shownBest = best;
    }

    static bool EveryModePlayed()
    {
        for (int mode = 0; mode < GameData.ModeCount; ++mode)
            if (ProgressStore.ModePlays[mode] <= 0)
                return false;
        return true;
    }
}
