// Tweens the object's local position, unclamped: a shaping curve may overshoot.
using OrvelEngine;

public class UIPositionTween : UITweener
{
    public Vector3 startValue = Vector3.zero;
    public Vector3 endValue = Vector3.zero;

    Transform cachedTransform;

    public Vector3 CurrentValue
    {
        get { return OwnTransform.localPosition; }
        set { OwnTransform.localPosition = value; }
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

    public static UIPositionTween BeginOn(GameObject go, float duration, Vector3 position)
    {
        UIPositionTween tween = BeginOn<UIPositionTween>(go, duration);
        tween.startValue = tween.CurrentValue;
        tween.endValue = position;
        FinishAtOnceWithoutDuration(tween, duration);
        return tween;
    }
}
