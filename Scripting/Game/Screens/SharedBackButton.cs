// The one back button that every sub-screen and the round re-label and re-target: its button,
// its hub, its two icons and its label, found by name when it starts.
using OrvelEngine;

public class SharedBackButton : MonoBehaviour
{
    public const string BackButtonName = "SharedBackButton";
    public const string BackIconAName = "SharedBackIconA";
    public const string BackIconBName = "SharedBackIconB";
    public const string BackLabelName = "SharedBackLabel";
    /// The label's text key with icon A (back) and with icon B (pause).
    public const string BackKeyA = "BackButtonBack";
    public const string BackKeyB = "BackButtonPause";

    public static UIActionButton Button;
    public static MenuActionHub Hub;
    public static UIImageWidget IconA;
    public static UIImageWidget IconB;
    public static UITextWidget Label;

    static T ComponentOf<T>(string objectName) where T : Component
    {
        GameObject target = GameObject.Find(objectName);
        return target != null ? target.GetComponent<T>() : null;
    }

    void Start()
    {
        Button = ComponentOf<UIActionButton>(BackButtonName);
        Hub = ComponentOf<MenuActionHub>(BackButtonName);
        IconA = ComponentOf<UIImageWidget>(BackIconAName);
        IconB = ComponentOf<UIImageWidget>(BackIconBName);
        Label = ComponentOf<UITextWidget>(BackLabelName);
    }

    /// Gives the hub the action, shows icon A (or B) with its label and makes the button
    /// interactive.
    public static void Configure(bool showsIconA, string actionName)
    {
        if (Hub != null)
            Hub.actionName = actionName;
        if (IconA != null)
            IconA.enabled = showsIconA;
        if (IconB != null)
            IconB.enabled = !showsIconA;
        if (Label != null)
            Label.text = LanguageHelper.Localize(showsIconA ? BackKeyA : BackKeyB);
        if (Button != null)
            Button.SetInteractive(true);
    }

    /// Plays the tween of the button's own object again from its beginning. No script calls it:
    /// the screens play the button's slide-in themselves (the round's HUD and every screen's
    /// entry), and it serves a scene that names it as the message of a tween or a button. The
    /// shipped scene names it nowhere.
    public void ReplayTween()
    {
        TweenPlayback.ResetToBeginningAndPlay(GetComponent<UITweener>(), true);
    }
}
