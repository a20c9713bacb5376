// Glides a clipped panel's object to a target local position on a real-time spring while shifting
// the clipping rectangle the other way, so the window stays put and only the content moves.
using System;
using OrvelEngine;

public class UIPanelSpring : UIRealTimeBehaviour
{
    /// The share of the start distance within which the spring arrives.
    public const float ArriveShare = 0.005f;
    public const float SmallestArriveDistance = 0.00001f;

    public Action finishedCallback;
    UIBatchPanel springPanel;
    Transform springTransform;
    UIScrollDragArea springScrollView;
    public Vector3 springTarget = Vector3.zero;
    public float springStrength = 10f;
    float arriveDistance;

    /// Springs go towards target with strength; the spring's callback is cleared.
    public static UIPanelSpring StartSpring(GameObject go, Vector3 target, float strength)
    {
        UIPanelSpring spring = go.GetComponent<UIPanelSpring>();
        if (spring == null)
            spring = go.AddComponent<UIPanelSpring>();
        spring.springTarget = target;
        spring.springStrength = strength;
        spring.finishedCallback = null;
        spring.arriveDistance = 0f;
        spring.enabled = true;
        return spring;
    }

    void Start()
    {
        CacheParts();
    }

    void CacheParts()
    {
        springPanel = GetComponent<UIBatchPanel>();
        springScrollView = GetComponent<UIScrollDragArea>();
        springTransform = transform;
    }

    void Update()
    {
        Step();
    }

    /// One step of the spring.
    public void Step()
    {
        if (springTransform == null)
            CacheParts();
        float dt = AdvanceRealTime();
        Vector3 before = springTransform.localPosition;
        if (arriveDistance == 0f)
            arriveDistance = Mathf.Max(Vector3.Distance(before, springTarget) * ArriveShare, SmallestArriveDistance);
        Vector3 after = UIMathUtility.SpringApproach(before, springTarget, springStrength, dt);
        bool finished = false;
        if (Vector3.Distance(after, springTarget) <= arriveDistance)
        {
            after = springTarget;
            enabled = false;
            finished = true;
        }
        springTransform.localPosition = after;
        Vector3 d = after - before;
        if (springPanel != null)
        {
            Vector4 clip = springPanel.clipRect;
            clip.x -= d.x;
            clip.y -= d.y;
            springPanel.clipRect = clip;
        }
        if (springScrollView != null)
            springScrollView.RefreshBars(false);
        if (finished && finishedCallback != null)
            finishedCallback();
    }
}
