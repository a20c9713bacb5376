// Pulls the object's position towards a target with a frame-rate independent spring; within a
// thousandth of the first distance it snaps onto the target, reports arrival and stops.
using OrvelEngine;

public class SpringPosition : UIRealTimeBehaviour
{
    /// The share of the first distance within which the spring snaps.
    const float ArriveShare = 0.001f;

    public GameObject finishReceiver;
    public string finishMessage;
    public SpringFinishedHandler finishedCallback;
    public Vector3 targetPosition = Vector3.zero;
    public float springStrength = 10f;
    public bool useWorldSpace;
    public bool useRealTime;

    Transform cachedTransform;
    /// 0 until the first step measures it.
    float arriveDistance;

    public float ArriveDistance
    {
        get { return arriveDistance; }
    }

    void Start()
    {
        cachedTransform = transform;
    }

    Vector3 Position
    {
        get { return useWorldSpace ? cachedTransform.position : cachedTransform.localPosition; }
        set
        {
            if (useWorldSpace)
                cachedTransform.position = value;
            else
                cachedTransform.localPosition = value;
        }
    }

    void Update()
    {
        float step = useRealTime ? AdvanceRealTime() : Time.deltaTime;
        if (cachedTransform == null)
            cachedTransform = transform;
        Vector3 p = Position;
        if (arriveDistance == 0f)
            arriveDistance = (targetPosition - p).magnitude * ArriveShare;
        p = UIMathUtility.SpringApproach(p, targetPosition, springStrength, step);
        Position = p;
        if (arriveDistance < (targetPosition - p).magnitude)
            return;
        Position = targetPosition;
        if (finishedCallback != null)
            finishedCallback(this);
        if (finishReceiver != null && !string.IsNullOrEmpty(finishMessage))
            finishReceiver.SendMessage(finishMessage, this, UIUtility.DontRequireReceiver);
        enabled = false;
    }

    /// Springs the object towards a target; a spring already running keeps its snap distance.
    public static SpringPosition BeginOn(GameObject go, Vector3 target, float strength)
    {
        SpringPosition spring = go.GetComponent<SpringPosition>();
        if (spring == null)
            spring = go.AddComponent<SpringPosition>();
        spring.targetPosition = target;
        spring.springStrength = strength;
        spring.finishedCallback = null;
        if (!spring.enabled)
        {
            spring.arriveDistance = 0f;
            spring.enabled = true;
        }
        return spring;
    }
}
