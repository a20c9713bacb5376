// Turns the target's local rotation by the amounts, as Euler angles in degrees.
using OrvelEngine;

public class UIPressTurn : UIPressMover
{
    public Quaternion restingPose = Quaternion.identity;

    public UIPressTurn()
    {
        hoverAmount = Vector3.zero;
        pressAmount = Vector3.zero;
    }

    protected override void CaptureRestingPose(Transform target)
    {
        restingPose = target.localRotation;
    }

    protected override UITweener BeginMotion(GameObject target, bool toAmount, Vector3 amount)
    {
        return UIRotationTween.BeginOn(target, motionDuration, toAmount ? restingPose * Quaternion.Euler(amount) : restingPose);
    }

    protected override void SnapToRestingPose(GameObject target)
    {
        UIRotationTween tween = target.GetComponent<UIRotationTween>();
        if (tween == null)
            return;
        tween.CurrentValue = restingPose;
        tween.enabled = false;
    }
}
