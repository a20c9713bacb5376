// Passes the press, drag and wheel of the object it sits on to the drag-scroll view above it, so
// that dragging any item of a scroll list drags the list.
using OrvelEngine;

public class UIScrollViewDragRelay : MonoBehaviour
{
    public UIScrollDragArea scrollView;
    /// A setting kept from older scenes: the object whose scroll view this relay drives.
    public Component legacyScrollHost;

    void Awake()
    {
        if (legacyScrollHost == null)
            return;
        if (scrollView == null)
        {
            scrollView = legacyScrollHost.GetComponent<UIScrollDragArea>();
            if (scrollView == null)
                scrollView = legacyScrollHost.gameObject.AddComponent<UIScrollDragArea>();
        }
        legacyScrollHost = null;
    }

    void Start()
    {
        if (scrollView == null)
            scrollView = UIUtility.FindUpward<UIScrollDragArea>(gameObject);
    }

    bool Forwarding()
    {
        return enabled && UIUtility.IsActiveInScene(gameObject) && scrollView != null;
    }

    void OnUIPress(bool pressed)
    {
        if (Forwarding())
            scrollView.OnUIPress(pressed);
    }

    void OnUIDrag(Vector2 delta)
    {
        if (Forwarding())
            scrollView.OnUIDrag(delta);
    }

    void OnUIScroll(float delta)
    {
        if (Forwarding())
            scrollView.OnUIScroll(delta);
    }
}
