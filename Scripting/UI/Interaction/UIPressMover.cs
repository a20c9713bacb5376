// Motion feedback of a pressable object: while the pointer is over it and while it is pressed
// a target transform is tweened away from its resting pose by an amount, and back when the
// state ends. The kinds differ in the pose they move.
using OrvelEngine;

public abstract class UIPressMover : MonoBehaviour
{
    /// Seconds of every motion, by default.
    public const float DefaultMotionSeconds = 0.2f;

    /// The transform that moves; the own transform when null at start.
    public Transform motionTarget;
    public Vector3 hoverAmount;
    public Vector3 pressAmount;
    public float motionDuration = DefaultMotionSeconds;

    bool motionStarted;
    bool motionHighlighted;

    /// Captures the resting pose once.
    protected void Start()
    {
        if (motionStarted)
            return;
        motionStarted = true;
        if (motionTarget == null)
            motionTarget = transform;
        CaptureRestingPose(motionTarget);
    }

    protected void OnEnable()
    {
        if (motionStarted && motionHighlighted)
            OnUIHover(UICamera.IsHovered(gameObject));
    }

    /// Back to the resting pose at once.
    protected void OnDisable()
    {
        if (motionStarted && motionTarget != null)
            SnapToRestingPose(motionTarget.gameObject);
    }

    protected void OnUIHover(bool isOver)
    {
        if (!enabled)
            return;
        if (!motionStarted)
            Start();
        BeginMotion(motionTarget.gameObject, isOver, hoverAmount).easing = TweenEasing.SineInOut;
        motionHighlighted = isOver;
    }

    protected void OnUIPress(bool isDown)
    {
        if (!enabled)
            return;
        if (!motionStarted)
            Start();
        UITweener tween;
        if (isDown)
            tween = BeginMotion(motionTarget.gameObject, true, pressAmount);
        else
            tween = BeginMotion(motionTarget.gameObject, UICamera.IsHovered(gameObject), hoverAmount);
        tween.easing = TweenEasing.SineInOut;
    }

    protected abstract void CaptureRestingPose(Transform target);

    /// Starts this kind's tween over `motionDuration` towards the pose for the amount, or
    /// towards the resting pose.
    protected abstract UITweener BeginMotion(GameObject target, bool toAmount, Vector3 amount);

    /// Sets this kind's tween on the target, when there is one, to the resting pose and stops it.
    protected abstract void SnapToRestingPose(GameObject target);
}
