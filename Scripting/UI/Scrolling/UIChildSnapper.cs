// Turns a free scroll list into a paged one: whenever the player lets go of the list or of one of
// its bars, the child nearest to the window's centre (judged ahead of the inertia) is sprung to
// the centre.
using System;
using OrvelEngine;

public class UIChildSnapper : MonoBehaviour
{
    /// How far ahead of the inertia the resting point is judged, per unit of inertia strength.
    public const float AimLead = 0.1f;

    public Action onSnapFinished;
    UIScrollDragArea scrollView;
    GameObject snappedObjectValue;
    public float snapStrength = 8f;

    public GameObject snappedObject
    {
        get { return snappedObjectValue; }
    }

    void OnEnable()
    {
        SnapToNearest();
    }

    public void OnScrollReleased()
    {
        if (enabled)
            SnapToNearest();
    }

    public void SnapToNearest()
    {
        if (scrollView == null)
        {
            scrollView = UIUtility.FindUpward<UIScrollDragArea>(gameObject);
            if (scrollView == null)
            {
                Debug.LogWarning(GetType().Name + " found no " + typeof(UIScrollDragArea).Name + " above it", this);
                enabled = false;
                return;
            }
            scrollView.dragEndedCallback.Clear();
            scrollView.dragEndedCallback.Add(OnScrollReleased);
            HookBar(scrollView.horizontalBar);
            HookBar(scrollView.verticalBar);
        }
        UIBatchPanel panel = scrollView.GetOwnPanel();
        if (panel == null)
            return;
        Transform panelTransform = panel.transform;
        Vector4 clip = panel.clipRect;
        Vector3 local = panelTransform.localPosition + new Vector3(clip.x, clip.y, 0f);
        Transform parent = panelTransform.parent;
        Vector3 centre = parent != null ? parent.TransformPoint(local) : local;
        Vector3 aim = centre - scrollView.GetInertia() * (scrollView.inertiaStrength * AimLead);
        scrollView.SetInertia(Vector3.zero);

        Transform own = transform;
        Transform nearest = null;
        float best = float.MaxValue;
        for (int i = 0; i < own.childCount; ++i)
        {
            Transform child = own.GetChild(i);
            float d = (child.position - aim).sqrMagnitude;
            if (d < best)
            {
                best = d;
                nearest = child;
            }
        }
        if (nearest == null)
        {
            snappedObjectValue = null;
            return;
        }
        snappedObjectValue = nearest.gameObject;
        Vector3 offset = panelTransform.InverseTransformPoint(nearest.position) - panelTransform.InverseTransformPoint(centre);
        Vector3 weights = scrollView.axisWeights;
        if (weights.x == 0f)
            offset.x = 0f;
        if (weights.y == 0f)
            offset.y = 0f;
        if (weights.z == 0f)
            offset.z = 0f;
        UIPanelSpring spring = UIPanelSpring.StartSpring(scrollView.gameObject, panelTransform.localPosition - offset, snapStrength);
        spring.finishedCallback = onSnapFinished;
    }

    void HookBar(UIScrollBar bar)
    {
        if (bar == null)
            return;
        bar.releaseCallback.Clear();
        bar.releaseCallback.Add(OnScrollReleased);
    }
}
