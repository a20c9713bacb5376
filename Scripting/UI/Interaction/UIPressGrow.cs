// Scales the target's local scale by the amounts, component by component.
using OrvelEngine;

public class UIPressGrow : UIPressMover
{
    public Vector3 restingPose = Vector3.one;

    public UIPressGrow()
    {
        hoverAmount = new Vector3(1.1f, 1.1f, 1.1f);
        pressAmount = new Vector3(1.05f, 1.05f, 1.05f);
    }

    protected override void CaptureRestingPose(Transform target)
    {
        restingPose = target.localScale;
    }

    protected override UITweener BeginMotion(GameObject target, bool toAmount, Vector3 amount)
    {
        return UIScaleTween.BeginOn(target, motionDuration, toAmount ? Vector3.Scale(restingPose, amount) : restingPose);
    }

    protected override void SnapToRestingPose(GameObject target)
    {
        UIScaleTween tween = target.GetComponent<UIScaleTween>();
        if (tween == null)
            return;
        tween.CurrentValue = restingPose;
        tween.enabled = false;
    }
}
