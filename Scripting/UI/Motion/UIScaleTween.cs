// Tweens the object's local scale, unclamped.
using OrvelEngine;

public class UIScaleTween : UITweener
{
    public Vector3 startValue = Vector3.one;
    public Vector3 endValue = Vector3.one;

    Transform cachedTransform;

    public Vector3 CurrentValue
    {
        get { return OwnTransform.localScale; }
        set { OwnTransform.localScale = value; }
    }

    Transform OwnTransform
    {
        get
        {
            if (cachedTransform == null)
                cachedTransform = transform;
            return cachedTransform;
        }
    }

    protected override void ApplyValue(float value, bool finished)
    {
        CurrentValue = startValue * (1f - value) + endValue * value;
    }

    public static UIScaleTween BeginOn(GameObject go, float duration, Vector3 scale)
    {
        UIScaleTween tween = BeginOn<UIScaleTween>(go, duration);
        tween.startValue = tween.CurrentValue;
        tween.endValue = scale;
        FinishAtOnceWithoutDuration(tween, duration);
        return tween;
    }
}
