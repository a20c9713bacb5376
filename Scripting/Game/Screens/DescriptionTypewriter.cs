// Types a text out character by character: one step when more than StepSeconds have passed since
// the last one, at most one a frame. The first step shows the empty text, each later one a
// character more, and typing stops after the step that shows the whole text. Every second step
// (the new count is even) asks for a typing click.
public sealed class DescriptionTypewriter
{
    public const float StepSeconds = 0.02f;

    /// The whole text being typed out.
    public string fullText = "";
    /// The number of characters the next step shows.
    public int revealedCount;
    /// Time since the last step, seconds.
    public float revealTimer;

    public void Begin(string text)
    {
        fullText = text ?? "";
        revealedCount = 0;
        revealTimer = 0f;
    }

    public bool IsTyping
    {
        get { return revealedCount <= fullText.Length; }
    }

    /// Advances by a frame's time. Returns true when the frame made a step; `shown` is then the
    /// text to show and `click` whether the step plays a typing sound.
    public bool Advance(float frameTime, out string shown, out bool click)
    {
        shown = null;
        click = false;
        if (!IsTyping)
            return false;
        revealTimer += frameTime;
        if (revealTimer <= StepSeconds)
            return false;
        shown = fullText.Substring(0, revealedCount);
        revealedCount += 1;
        revealTimer = 0f;
        click = revealedCount % 2 == 0;
        return true;
    }
}
