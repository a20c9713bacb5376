// Tweens the alpha of the object's panel, or of its widget when it has no panel.
using OrvelEngine;

public class UIAlphaTween : UITweener
{
    public float startValue = 1f;
    public float endValue = 1f;

    UIWidget alphaWidget;
    UIBatchPanel alphaPanel;

    void Awake()
    {
        alphaPanel = GetComponent<UIBatchPanel>();
        if (alphaPanel == null)
            alphaWidget = GetComponent<UIWidget>();
    }

    /// The target's alpha; 0 without a target, which writes go nowhere.
    public float CurrentValue
    {
        get
        {
            if (alphaWidget != null)
                return alphaWidget.color.a;
            return alphaPanel != null ? alphaPanel.alpha : 0f;
        }
        set
        {
            if (alphaWidget != null)
                alphaWidget.alpha = value;
            else if (alphaPanel != null)
                alphaPanel.alpha = value;
        }
    }

    protected override void ApplyValue(float value, bool finished)
    {
        CurrentValue = Mathf.Lerp(startValue, endValue, value);
    }

    public static UIAlphaTween BeginOn(GameObject go, float duration, float alpha)
    {
        UIAlphaTween tween = BeginOn<UIAlphaTween>(go, duration);
        tween.startValue = tween.CurrentValue;
        tween.endValue = alpha;
        FinishAtOnceWithoutDuration(tween, duration);
        return tween;
    }
}
