// Tweens the object's local scale, unclamped.
using OrvelEngine;

public class UIScaleTween : UILocalTransformTween
{
    public UIScaleTween()
    {
        startValue = Vector3.one;
        endValue = Vector3.one;
    }

    public Vector3 CurrentValue
    {
        get { return OwnTransform.localScale; }
        set { OwnTransform.localScale = value; }
    }

    protected override Vector3 Setting
    {
        get { return CurrentValue; }
        set { CurrentValue = value; }
    }

    public static UIScaleTween BeginOn(GameObject go, float duration, Vector3 scale)
    {
        return BeginTowards<UIScaleTween>(go, duration, scale);
    }
}
