// Tweens the field of view of the object's camera, unclamped.
using OrvelEngine;

public class UIFieldOfViewTween : UITweener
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

    public float CurrentValue
    {
        get { return TargetCamera != null ? TargetCamera.fieldOfView : 0f; }
        set
        {
            if (TargetCamera != null)
                TargetCamera.fieldOfView = value;
        }
    }

    protected override void ApplyValue(float value, bool finished)
    {
        CurrentValue = startValue * (1f - value) + endValue * value;
    }

    public static UIFieldOfViewTween BeginOn(GameObject go, float duration, float target)
    {
        UIFieldOfViewTween tween = BeginOn<UIFieldOfViewTween>(go, duration);
        tween.startValue = tween.CurrentValue;
        tween.endValue = target;
        FinishAtOnceWithoutDuration(tween, duration);
        return tween;
    }
}
