// A tinted button that can be switched off: it is interactive exactly while its collider is
// enabled, and a button that is not shows the disabled tint and ignores hover and press.
using OrvelEngine;

public class UIActionButton : UIButtonTint
{
    /// Seconds of the fade between the resting and the disabled tint.
    public const float InteractiveFadeSeconds = 0.15f;

    public Color disabledTint = Color.grey;

    public bool IsInteractive()
    {
        Collider hit = GetComponent<Collider>();
        return hit != null && hit.enabled;
    }

    /// Switches the collider and fades the tint; nothing happens without a collider or when
    /// the state is already the one asked for.
    public void SetInteractive(bool interactive)
    {
        Collider hit = GetComponent<Collider>();
        if (hit == null || hit.enabled == interactive)
            return;
        hit.enabled = interactive;
        ApplyInteractiveTint(interactive, false);
    }

    protected void ApplyInteractiveTint(bool interactive, bool immediate)
    {
        if (tintTarget == null)
            return;
        if (!tintStarted)
        {
            tintStarted = true;
            CaptureRestingTint();
        }
        Color end = interactive ? restingTint : disabledTint;
        UIColorTween tween = UIColorTween.BeginOn(tintTarget, InteractiveFadeSeconds, end);
        if (immediate)
        {
            tween.CurrentValue = end;
            tween.enabled = false;
        }
    }

    protected override void OnEnable()
    {
        if (IsInteractive())
            base.OnEnable();
        else
            ApplyInteractiveTint(false, true);
    }

    protected override void OnUIHover(bool isOver)
    {
        if (IsInteractive())
            base.OnUIHover(isOver);
    }

    protected override void OnUIPress(bool isDown)
    {
        if (IsInteractive())
            base.OnUIPress(isDown);
    }
}
