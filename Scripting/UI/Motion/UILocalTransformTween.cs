// The base of the tweens of one setting of the object's own transform, from a start to an end
// Vector3, unclamped: a shaping curve may overshoot.
using OrvelEngine;

public abstract class UILocalTransformTween : UITweener
{
    public Vector3 startValue = Vector3.zero;
    public Vector3 endValue = Vector3.zero;

    Transform cachedTransform;

    protected Transform OwnTransform
    {
        get
        {
            if (cachedTransform == null)
                cachedTransform = transform;
            return cachedTransform;
        }
    }

    /// The tweened setting as the start and end values hold it.
    protected abstract Vector3 Setting { get; set; }

    protected override void ApplyValue(float value, bool finished)
    {
        Setting = startValue * (1f - value) + endValue * value;
    }

    /// The object's tween of type T, begun from the current setting towards `target`.
    protected static T BeginTowards<T>(GameObject go, float duration, Vector3 target) where T : UILocalTransformTween
    {
        T tween = BeginOn<T>(go, duration);
        tween.startValue = tween.Setting;
        tween.endValue = target;
        FinishAtOnceWithoutDuration(tween, duration);
        return tween;
    }
}
