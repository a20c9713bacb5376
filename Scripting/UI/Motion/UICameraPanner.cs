// Pans a camera over a large interface by dragging, with inertia and the scroll wheel, kept over
// the widgets under a bounds root so that the view never leaves the content. The camera has no
// collider: camera drag relays on the draggable objects pass their input on.
using OrvelEngine;

public class UICameraPanner : UIRealTimeBehaviour
{
    public const float SpringBackStrength = 13f;
    /// Inertia at or below this length is spent.
    public const float RestingInertia = 0.01f;
    const float WheelInertiaShare = 20f;

    public Transform boundsRoot;
    Camera panCamera;
    Transform panTransform;
    UIScreenRoot screenRoot;
    public Vector2 axisWeights = Vector2.one;
    public float wheelStep;
    public UIDragReleaseMode releaseMode = UIDragReleaseMode.InertiaSpringBack;
    public bool skipFirstDrag = true;
    public float inertiaStrength = 35f;
    bool isPressed;
    Vector2 inertia;
    Bounds contentBounds;
    float wheelInertia;
    bool dragBegun;

    public Vector2 GetInertia()
    {
        return inertia;
    }

    public void SetInertia(Vector2 value)
    {
        inertia = value;
    }

    void Awake()
    {
        panCamera = GetComponent<Camera>();
        panTransform = transform;
        if (boundsRoot == null)
        {
            Debug.LogError(UIUtility.HierarchyPath(gameObject) + " has no bounds root to pan over; the panner is off.", this);
            enabled = false;
        }
    }

    void Start()
    {
        screenRoot = UIUtility.FindUpward<UIScreenRoot>(gameObject);
    }

    /// The move that brings the content back over the whole view, in world units.
    public Vector3 ComputeViewOffset()
    {
        if (boundsRoot == null || boundsRoot.childCount == 0)
            return Vector3.zero;
        Rect r = panCamera.rect;
        Vector3 bottomLeft = panCamera.ScreenToWorldPoint(new Vector3(r.xMin * Screen.width, r.yMin * Screen.height, 0f));
        Vector3 topRight = panCamera.ScreenToWorldPoint(new Vector3(r.xMax * Screen.width, r.yMax * Screen.height, 0f));
        Vector2 offset = UIMathUtility.ContainmentOffset(new Vector2(contentBounds.min.x, contentBounds.min.y),
                                                         new Vector2(contentBounds.max.x, contentBounds.max.y),
                                                         new Vector2(bottomLeft.x, bottomLeft.y),
                                                         new Vector2(topRight.x, topRight.y));
        return new Vector3(offset.x, offset.y, 0f);
    }

    /// Moves the view back over the content; whether it had to.
    public bool ConfineView(bool immediate)
    {
        if (panTransform == null || boundsRoot == null)
            return false;
        Vector3 offset = ComputeViewOffset();
        if (!(offset.magnitude > 0f))
            return false;
        if (immediate)
        {
            panTransform.position -= offset;
        }
        else
        {
            SpringPosition spring = SpringPosition.BeginOn(gameObject, panTransform.position - offset, SpringBackStrength);
            spring.useRealTime = true;
            spring.useWorldSpace = true;
        }
        return true;
    }

    void StopSpring()
    {
        SpringPosition spring = GetComponent<SpringPosition>();
        if (spring != null)
            spring.enabled = false;
    }

    public void PressView(bool pressed)
    {
        if (pressed)
            dragBegun = false;
        if (boundsRoot == null)
            return;
        isPressed = pressed;
        if (pressed)
        {
            contentBounds = UIMathUtility.HierarchyWorldBounds(boundsRoot);
            inertia = Vector2.zero;
            wheelInertia = 0f;
            StopSpring();
        }
        else if (releaseMode == UIDragReleaseMode.InertiaSpringBack)
        {
            ConfineView(false);
        }
    }

    public void DragView(Vector2 delta)
    {
        if (skipFirstDrag && !dragBegun)
        {
            dragBegun = true;
            return;
        }
        if (UICamera.activePointer != null)
            UICamera.activePointer.clickMode = UIClickMode.WithinDistance;
        if (screenRoot != null)
            delta *= screenRoot.unitsPerPixel;
        Vector2 offset = Vector2.Scale(-delta, axisWeights);
        panTransform.localPosition += new Vector3(offset.x, offset.y, 0f);
        inertia = UIMathUtility.AddDragInertia(inertia, offset, inertiaStrength);
        if (releaseMode != UIDragReleaseMode.InertiaSpringBack && ConfineView(true))
        {
            inertia = Vector2.zero;
            wheelInertia = 0f;
        }
    }

    public void ScrollView(float delta)
    {
        if (!enabled || !UIUtility.IsActiveInScene(gameObject))
            return;
        if (Mathf.Sign(wheelInertia) != Mathf.Sign(delta))
            wheelInertia = 0f;
        wheelInertia += delta * wheelStep;
    }

    void Update()
    {
        float dt = AdvanceRealTime();
        if (isPressed)
        {
            StopSpring();
            wheelInertia = 0f;
        }
        else
        {
            inertia += axisWeights * (wheelInertia * WheelInertiaShare);
            wheelInertia = UIMathUtility.SpringApproach(wheelInertia, 0f, UIMathUtility.WheelSpringStrength, dt);
            if (inertia.magnitude > RestingInertia)
            {
                Vector2 step = UIMathUtility.DecayVelocity(ref inertia, UIMathUtility.InertiaSpringStrength, dt);
                panTransform.localPosition += new Vector3(step.x, step.y, 0f);
                contentBounds = UIMathUtility.HierarchyWorldBounds(boundsRoot);
                if (!ConfineView(releaseMode == UIDragReleaseMode.Plain))
                    StopSpring();
                return;
            }
            wheelInertia = 0f;
        }
        UIMathUtility.DecayVelocity(ref inertia, UIMathUtility.InertiaSpringStrength, dt);
    }
}
