// Tweens the object's world position, world rotation and local scale from a start transform (or
// the pose of its first step) to an end transform, optionally moving it under the end at the end.
using OrvelEngine;

public class UITransformTween : UITweener
{
    public Transform startTransform;
    public Transform endTransform;
    public bool parentToEndWhenFinished;

    Transform cachedTransform;
    Vector3 initialPosition;
    Quaternion initialRotation;
    Vector3 initialScale;

    protected override void ApplyValue(float value, bool finished)
    {
        if (endTransform == null)
            return;
        if (cachedTransform == null)
        {
            cachedTransform = transform;
            initialPosition = cachedTransform.position;
            initialRotation = cachedTransform.rotation;
            initialScale = cachedTransform.localScale;
        }
        bool fromStart = startTransform != null;
        Vector3 startPosition = fromStart ? startTransform.position : initialPosition;
        Vector3 startScale = fromStart ? startTransform.localScale : initialScale;
        Quaternion startRotation = fromStart ? startTransform.rotation : initialRotation;
        cachedTransform.position = startPosition * (1f - value) + endTransform.position * value;
        cachedTransform.localScale = startScale * (1f - value) + endTransform.localScale * value;
        cachedTransform.rotation = Quaternion.Slerp(startRotation, endTransform.rotation, value);
        if (parentToEndWhenFinished && finished)
            cachedTransform.parent = endTransform;
    }

    public static UITransformTween BeginOn(GameObject go, float duration, Transform to)
    {
        return BeginOn(go, duration, null, to);
    }

    public static UITransformTween BeginOn(GameObject go, float duration, Transform from, Transform to)
    {
        UITransformTween tween = BeginOn<UITransformTween>(go, duration);
        tween.startTransform = from;
        tween.endTransform = to;
        FinishAtOnceWithoutDuration(tween, duration);
        return tween;
    }
}
