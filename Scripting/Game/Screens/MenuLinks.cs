// The calls the menus make into the round, its shared back button and the mode details, level
// selection and results screens; the calls into the round and those screens are made only when
// they exist.
using OrvelEngine;

public static class MenuLinks
{
    /// The step of a round that has not begun.
    public const int NoStep = 0;

    /// The round's current step; none without a round.
    public static int RoundStep()
    {
        GameController round = GameController.Instance;
        return round != null ? round.Step : NoStep;
    }

    public static void SetRoundPaused(bool paused)
    {
        GameController round = GameController.Instance;
        if (round != null)
            round.Paused = paused;
    }

    public static void SetSelectedAnswer(int answer)
    {
        GameController round = GameController.Instance;
        if (round != null)
            round.SelectedAnswer = answer;
    }

    /// The round's judging step.
    public static void JudgeAnswer()
    {
        GameController round = GameController.Instance;
        if (round != null)
            round.GoToStep(MenuActionHub.JudgingStep);
    }

    public static void PlayDetailsExit()
    {
        if (ModeDetailsScreen.Instance != null)
            ModeDetailsScreen.Instance.PlayExit();
    }

    public static void PlayLevelSelectExit()
    {
        if (LevelSelectScreen.Instance != null)
            LevelSelectScreen.Instance.PlayExit();
    }

    public static void ShareResult()
    {
        if (ResultsScreen.Instance != null)
            ResultsScreen.Instance.ShareResult();
    }

    /// The shared back button shows its back icon and clicks the action.
    public static void ConfigureBackButton(string action)
    {
        SharedBackButton.Configure(true, action);
    }

    /// The shared back button's object, which the back key clicks on the sub-screens.
    public static string BackButtonObjectName()
    {
        return SharedBackButton.BackButtonName;
    }

    /// Parks the shared back button where its position tween starts (hidden).
    public static void ParkBackButton()
    {
        GameObject button = ScreenController.Find(SharedBackButton.BackButtonName);
        button.transform.localPosition = button.GetComponent<UIPositionTween>().startValue;
    }

    /// Plays the shared back button's position tween in the direction.
    public static void SlideBackButton(bool forward)
    {
        ScreenController.TweenOf<UIPositionTween>(SharedBackButton.BackButtonName).Play(forward);
    }

    /// Shows or hides the round's map object, when there is one.
    public static void SetMapVisible(bool visible)
    {
        GameController round = GameController.Instance;
        if (round != null && round.MapRoot != null)
            round.MapRoot.SetActive(visible);
    }
}
