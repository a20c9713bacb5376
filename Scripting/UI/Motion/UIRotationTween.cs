// Tweens the object's local rotation between two sets of Euler angles, in degrees.
using OrvelEngine;

public class UIRotationTween : UITweener
{
    public Vector3 startValue = Vector3.zero;
    public Vector3 endValue = Vector3.zero;

    Transform cachedTransform;

    public Quaternion CurrentValue
    {
        get { return OwnTransform.localRotation; }
        set { OwnTransform.localRotation = value; }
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
        CurrentValue = Quaternion.Slerp(Quaternion.Euler(startValue), Quaternion.Euler(endValue), value);
    }

    public static UIRotationTween BeginOn(GameObject go, float duration, Quaternion rotation)
    {
        UIRotationTween tween = BeginOn<UIRotationTween>(go, duration);
        tween.startValue = tween.CurrentValue.eulerAngles;
        tween.endValue = rotation.eulerAngles;
        FinishAtOnceWithoutDuration(tween, duration);
        return tween;
    }
}
