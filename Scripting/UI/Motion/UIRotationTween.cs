// Tweens the object's local rotation between two sets of Euler angles, in degrees.
using OrvelEngine;

public class UIRotationTween : UILocalTransformTween
{
    public Quaternion CurrentValue
    {
        get { return OwnTransform.localRotation; }
        set { OwnTransform.localRotation = value; }
    }

    protected override Vector3 Setting
    {
        get { return CurrentValue.eulerAngles; }
        set { CurrentValue = Quaternion.Euler(value); }
    }

    protected override void ApplyValue(float value, bool finished)
    {
        CurrentValue = Quaternion.Slerp(Quaternion.Euler(startValue), Quaternion.Euler(endValue), value);
    }

    public static UIRotationTween BeginOn(GameObject go, float duration, Quaternion rotation)
    {
        return BeginTowards<UIRotationTween>(go, duration, rotation.eulerAngles);
    }
}
