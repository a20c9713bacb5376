// Tweens the object's local scale, unclamped; with `repositionTable`, the table the object lies in
// lays its children out again after each step.
using OrvelEngine;

public class UIScaleTween : UILocalTransformTween
{
    public bool repositionTable;

    UITableLayout cachedTable;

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

    protected override void ApplyValue(float value, bool finished)
    {
        base.ApplyValue(value, finished);
        if (!repositionTable)
            return;
        if (cachedTable == null)
        {
            cachedTable = UIUtility.FindUpward<UITableLayout>(gameObject);
            // Without a table above the object nothing is looked up again.
            if (cachedTable == null)
            {
                repositionTable = false;
                return;
            }
        }
        cachedTable.relayoutRequested = true;
    }

    public static UIScaleTween BeginOn(GameObject go, float duration, Vector3 scale)
    {
        return BeginTowards<UIScaleTween>(go, duration, scale);
    }
}
