// The calls the menus make into the round, its shared back button and the selection and results
// screens.
// Those parts are not in this build yet: each call logs what it would have done and changes
// nothing, and the round reads as standing in no step.
using OrvelEngine;

public static class MenuLinks
{
    public const int NoStep = 0;

    static void NotAvailable(string what)
    {
        Debug.Log("Menu action: " + what + " is not available in this build");
    }

    public static int RoundStep()
    {
        NotAvailable("the round's step");
        return NoStep;
    }

    public static void SetRoundPaused(bool paused)
    {
        NotAvailable("pausing the round (" + paused + ")");
    }

    public static void SetSelectedAnswer(int answer)
    {
        NotAvailable("answer " + answer);
    }

    /// The round's judging step.
    public static void JudgeAnswer()
    {
        NotAvailable("judging the answer");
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

    /// The shared back button: its first icon shown, its hub given the action.
    public static void ConfigureBackButton(string action)
    {
        NotAvailable("the shared back button (" + action + ")");
    }

    /// The shared back button's object, which the back key clicks on the sub-screens; null
    /// while there is none.
    public static string BackButtonObjectName()
    {
        return null;
    }

    /// Parks the shared back button where its position tween starts (hidden).
    public static void ParkBackButton()
    {
        NotAvailable("parking the shared back button");
    }

    /// Plays the shared back button's position tween in the direction.
    public static void SlideBackButton(bool forward)
    {
        NotAvailable("sliding the shared back button (" + forward + ")");
    }

    /// Shows or hides the round's map object, when there is one.
    public static void SetMapVisible(bool visible)
    {
        NotAvailable("the map (" + visible + ")");
    }
}
