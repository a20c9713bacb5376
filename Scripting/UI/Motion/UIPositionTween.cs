// Tweens the object's local position, unclamped: a shaping curve may overshoot.
using OrvelEngine;

public class UIPositionTween : UILocalTransformTween
{
    public Vector3 CurrentValue
    {
        get { return OwnTransform.localPosition; }
        set { OwnTransform.localPosition = value; }
    }

    protected override Vector3 Setting
    {
        get { return CurrentValue; }
        set { CurrentValue = value; }
    }

    public static UIPositionTween BeginOn(GameObject go, float duration, Vector3 position)
    {
        return BeginTowards<UIPositionTween>(go, duration, position);
    }
}
