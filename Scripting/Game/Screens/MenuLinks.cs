// The calls the menus make into the round, its shared back button and the selection and results
// screens. The selection and results screens are not in this build yet: their calls log what
// they would have done and change nothing.
using OrvelEngine;

public static class MenuLinks
{
    static void NotAvailable(string what)
    {
        Debug.Log("Menu action: " + what + " is not available in this build");
    }

    /// The round's current step.
    public static int RoundStep()
    {
        return GameController.Instance.Step;
    }

    public static void SetRoundPaused(bool paused)
    {
        GameController.Instance.Paused = paused;
    }

    public static void SetSelectedAnswer(int answer)
    {
        GameController.Instance.SelectedAnswer = answer;
    }

    /// The round's judging step.
    public static void JudgeAnswer()
    {
        GameController.Instance.GoToStep(MenuActionHub.JudgingStep);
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
        ScreenController.Find(SharedBackButton.BackButtonName).GetComponent<MenuActionHub>().actionName = action;
        SharedBackButton.Configure(true);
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
