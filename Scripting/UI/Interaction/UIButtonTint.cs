// Colour feedback of a pressable object: tweens a target's colour between its resting colour
// (captured once), a hover tint and a press tint as the event camera's hover and press messages
// arrive.
using OrvelEngine;

public class UIButtonTint : MonoBehaviour
{
    public GameObject tintTarget;
    public Color hoverTint = new Color(0.6f, 1f, 0.2f, 1f);
    public Color pressTint = Color.grey;
    /// Seconds of each hover and press tween.
    public float tintDuration = 0.2f;

    Color capturedTint = new Color(0f, 0f, 0f, 0f);
    protected bool tintStarted;
    bool tintHighlighted;

    /// The target's own colour, captured on first use.
    public Color restingTint
    {
        get
        {
            Start();
            return capturedTint;
        }
        set
        {
            Start();
            capturedTint = value;
        }
    }

    protected void Start()
    {
        if (tintStarted)
            return;
        CaptureRestingTint();
        tintStarted = true;
    }

    /// Re-applies hover from the event camera when the object was highlighted.
    protected virtual void OnEnable()
    {
        if (tintStarted && tintHighlighted)
            OnUIHover(UICamera.IsHovered(gameObject));
    }

    /// Back to the resting colour at once.
    protected void OnDisable()
    {
        if (!tintStarted || tintTarget == null)
            return;
        UIColorTween tween = tintTarget.GetComponent<UIColorTween>();
        if (tween == null)
            return;
        tween.CurrentValue = capturedTint;
        tween.enabled = false;
    }

    /// Takes the resting colour from the target's widget, renderer or light; a target with none
    /// of them is reported and the component switches itself off.
    protected void CaptureRestingTint()
    {
        if (tintTarget == null)
            tintTarget = gameObject;
        UIWidget widget = tintTarget.GetComponent<UIWidget>();
        Renderer targetRenderer = widget == null ? tintTarget.GetComponent<Renderer>() : null;
        Light targetLight = widget == null && targetRenderer == null ? tintTarget.GetComponent<Light>() : null;
        if (widget != null)
            capturedTint = widget.color;
        else if (targetRenderer != null)
            capturedTint = targetRenderer.material.color;
        else if (targetLight != null)
            capturedTint = targetLight.color;
        else
        {
            Debug.LogWarning(UIUtility.HierarchyPath(gameObject) + ": the tint target has no widget, renderer or light to colour",
                             this);
            enabled = false;
        }
        OnEnable();
    }

    protected virtual void OnUIHover(bool isOver)
    {
        if (!enabled)
            return;
        if (!tintStarted)
            Start();
        UIColorTween.BeginOn(tintTarget, tintDuration, isOver ? hoverTint : capturedTint);
        tintHighlighted = isOver;
    }

    protected virtual void OnUIPress(bool isDown)
    {
        if (!enabled)
            return;
        if (!tintStarted)
            Start();
        Color end = isDown ? pressTint : UICamera.IsHovered(gameObject) ? hoverTint : capturedTint;
        UIColorTween.BeginOn(tintTarget, tintDuration, end);
    }
}
