// Tweens the orthographic size of the object's camera, unclamped.
using OrvelEngine;

public class UIOrthoSizeTween : UITweener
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
        get { return TargetCamera != null ? TargetCamera.orthographicSize : 0f; }
        set
        {
            if (TargetCamera != null)
                TargetCamera.orthographicSize = value;
        }
    }

    protected override void ApplyValue(float value, bool finished)
    {
        CurrentValue = startValue * (1f - value) + endValue * value;
    }

    public static UIOrthoSizeTween BeginOn(GameObject go, float duration, float target)
    {
        UIOrthoSizeTween tween = BeginOn<UIOrthoSizeTween>(go, duration);
        tween.startValue = tween.CurrentValue;
        tween.endValue = target;
        FinishAtOnceWithoutDuration(tween, duration);
        return tween;
    }
}
