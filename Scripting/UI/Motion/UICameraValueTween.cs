// The base of the tweens of one number of the object's camera, unclamped; without a camera the
// value reads 0 and setting it does nothing.
using OrvelEngine;

public abstract class UICameraValueTween : UITweener
{
    public float startValue;
    public float endValue;

    Camera cachedCamera;

    Camera TargetCamera
    {
        get
        {
            if (cachedCamera == null)
                cachedCamera = GetComponent<Camera>();
            return cachedCamera;
        }
    }

    protected abstract float ReadFrom(Camera camera);
    protected abstract void WriteTo(Camera camera, float value);

    public float CurrentValue
    {
        get { return TargetCamera != null ? ReadFrom(TargetCamera) : 0f; }
        set
        {
            if (TargetCamera != null)
                WriteTo(TargetCamera, value);
        }
    }

    protected override void ApplyValue(float value, bool finished)
    {
        CurrentValue = UIMathUtility.BlendUnclamped(startValue, endValue, value);
    }

    /// The object's tween of type T, begun from the camera's current value towards `target`.
    protected static T BeginTowards<T>(GameObject go, float duration, float target) where T : UICameraValueTween
    {
        T tween = BeginOn<T>(go, duration);
        tween.startValue = tween.CurrentValue;
        tween.endValue = target;
        FinishAtOnceWithoutDuration(tween, duration);
        return tween;
    }
}
