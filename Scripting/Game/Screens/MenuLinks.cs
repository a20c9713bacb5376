// The calls the menus make into the round (when there is one), its shared back button and the selection and results
// screens. The selection and results screens are not in this build yet: their calls log what
// they would have done and change nothing.
using OrvelEngine;

public static class MenuLinks
{
    /// The step of a round that has not begun.
    public const int NoStep = 0;

    static void NotAvailable(string what)
    {
        Debug.Log("Menu action: " + what + " is not available in this build");
    }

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
        NotAvailable("the mode details' exit");
    }

    public static void PlayLevelSelectExit()
    {
        NotAvailable("the level selection's exit");
    }

    public static void ShareResult()
    {
        NotAvailable("sharing the result");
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
