// Moves the target's local position by the amounts.
using OrvelEngine;

public class UIPressShift : UIPressMover
{
    public Vector3 restingPose;

    public UIPressShift()
    {
        hoverAmount = Vector3.zero;
        pressAmount = new Vector3(2f, -2f, 0f);
    }

    protected override void CaptureRestingPose(Transform target)
    {
        restingPose = target.localPosition;
    }

    protected override UITweener BeginMotion(GameObject target, bool toAmount, Vector3 amount)
    {
        return UIPositionTween.BeginOn(target, motionDuration, toAmount ? restingPose + amount : restingPose);
    }

    protected override void SnapToRestingPose(GameObject target)
    {
        UIPositionTween tween = target.GetComponent<UIPositionTween>();
        if (tween == null)
            return;
        tween.CurrentValue = restingPose;
        tween.enabled = false;
    }
}
