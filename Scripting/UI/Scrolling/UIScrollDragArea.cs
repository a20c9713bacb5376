// Lets the player drag the content of a clipped panel: the panel's object moves with the drag
// while its clipping rectangle moves the other way, so the window stays on screen and the content
// slides under it. Keeps the content inside the window, carries on with decaying inertia after a
// release, and springs the content back when it was let go outside.
using System;
using System.Collections.Generic;
using OrvelEngine;

public partial class UIScrollDragArea : UIRealTimeBehaviour
{
    /// The touch id that stands for no dragging touch.
    public const int NoTouch = -10;
    public const float SpringBackStrength = 13f;
    /// Inertia below this length is spent.
    public const float RestingInertia = 0.0001f;
    const float ShiftTolerance = 0.001f;
    const float WheelInertiaShare = 0.05f;

    public UIScrollBar horizontalBar;
    public UIScrollBar verticalBar;
    public List<Action> dragEndedCallback = new List<Action>();
    Transform ownTransform;
    UIBatchPanel ownPanel;
    public bool keepInsideClip = true;
    public bool lockWhenContentFits;
    public UIDragReleaseMode releaseMode = UIDragReleaseMode.InertiaSpringBack;
    public bool absorbDragThreshold = true;
    public Vector3 axisWeights = Vector3.one;
    public float wheelStep;
    public float inertiaStrength = 35f;
    public Vector2 resetAnchor = Vector2.zero;
    public bool resetPending;
    public bool rubberBandEdges = true;
    public UIBarVisibility barVisibility = UIBarVisibility.WhenScrollable;
    Plane dragPlane;
    Vector3 lastDragPoint;
    bool isPressed;
    Vector3 inertia = Vector3.zero;
    float wheelInertia;
    Bounds contentBounds;
    bool boundsValid;
    bool canMove;
    bool ignoreBarEvents;
    int dragTouchId = NoTouch;
    Vector2 thresholdOffset = Vector2.zero;
    bool dragBegun;

    public UIBatchPanel GetOwnPanel()
    {
        return ownPanel;
    }

    public Bounds GetContentBounds()
    {
        if (!boundsValid)
        {
            boundsValid = true;
            contentBounds = UIMathUtility.HierarchyBoundsIn(ownTransform, ownTransform);
        }
        return contentBounds;
    }

    /// Whether the content may be dragged now; a zero clip size stands for the whole screen.
    public bool ComputeCanMove()
    {
        if (!lockWhenContentFits)
            return true;
        if (ownPanel == null)
            ownPanel = GetComponent<UIBatchPanel>();
        Vector4 clip = ownPanel.clipRect;
        Bounds b = GetContentBounds();
        float hx = clip.z == 0f ? Screen.width : clip.z * 0.5f;
        float hy = clip.w == 0f ? Screen.height : clip.w * 0.5f;
        if (!Mathf.Approximately(axisWeights.x, 0f) && (b.min.x < clip.x - hx || b.max.x > clip.x + hx))
            return true;
        if (!Mathf.Approximately(axisWeights.y, 0f) && (b.min.y < clip.y - hy || b.max.y > clip.y + hy))
            return true;
        return false;
    }

    public Vector3 GetInertia()
    {
        return inertia;
    }

    public void SetInertia(Vector3 value)
    {
        inertia = value;
        canMove = true;
    }

    void Awake()
    {
        ownTransform = transform;
        ownPanel = GetComponent<UIBatchPanel>();
        ownPanel.changeCallback += OnPanelChanged;
    }

    void OnDestroy()
    {
        if (ownPanel != null)
            ownPanel.changeCallback -= OnPanelChanged;
    }

    void OnPanelChanged()
    {
        RefreshBars(true);
    }

    void AnnounceDragEnded()
    {
        for (int i = 0; i < dragEndedCallback.Count; ++i)
            dragEndedCallback[i]();
    }

    bool Confining()
    {
        return keepInsideClip && ownPanel.clipMode != ClipMode.Off;
    }

    Vector3 ContentShift()
    {
        Bounds b = GetContentBounds();
        return ownPanel.ContainmentShift(new Vector2(b.min.x, b.min.y), new Vector2(b.max.x, b.max.y));
    }

    /// Brings the content back inside the clipping area; whether it was outside.
    public bool ConstrainToClip(bool immediate)
    {
        Vector3 d = ContentShift();
        if (d.magnitude <= ShiftTolerance)
            return false;
        if (!immediate && releaseMode == UIDragReleaseMode.InertiaSpringBack)
        {
            UIPanelSpring.StartSpring(ownPanel.gameObject, ownTransform.localPosition + d, SpringBackStrength);
        }
        else
        {
            MoveContentBy(d);
            inertia = Vector3.zero;
            wheelInertia = 0f;
        }
        return true;
    }

    public void StopSpringBack()
    {
        UIPanelSpring spring = GetComponent<UIPanelSpring>();
        if (spring != null)
            spring.enabled = false;
    }

    /// Moves the content in its parent's space and the clipping rectangle back.
    public void MoveContentBy(Vector3 v)
    {
        ownTransform.localPosition += v;
        Vector4 clip = ownPanel.clipRect;
        clip.x -= v.x;
        clip.y -= v.y;
        ownPanel.clipRect = clip;
        RefreshBars(false);
    }

    public void MoveContentByWorld(Vector3 v)
    {
        MoveContentBy(ownTransform.InverseTransformPoint(v) - ownTransform.InverseTransformPoint(Vector3.zero));
    }

    public void OnUIPress(bool pressed)
    {
        if (absorbDragThreshold && pressed)
        {
            dragBegun = false;
            thresholdOffset = Vector2.zero;
        }
        if (!enabled || !UIUtility.IsActiveInScene(gameObject))
            return;
        if (!pressed && dragTouchId == UICamera.activePointerId)
            dragTouchId = NoTouch;
        boundsValid = false;
        canMove = ComputeCanMove();
        if (!canMove)
            return;
        isPressed = pressed;
        if (pressed)
        {
            inertia = Vector3.zero;
            wheelInertia = 0f;
            StopSpringBack();
            lastDragPoint = UICamera.lastRaycastHit.point;
            dragPlane = new Plane(ownTransform.rotation * new Vector3(0f, 0f, -1f), lastDragPoint);
        }
        else
        {
            if (Confining() && releaseMode == UIDragReleaseMode.InertiaSpringBack)
                ConstrainToClip(false);
            AnnounceDragEnded();
        }
    }

    public void OnUIDrag(Vector2 delta)
    {
        if (!enabled || !UIUtility.IsActiveInScene(gameObject) || !canMove)
            return;
        if (dragTouchId == NoTouch)
            dragTouchId = UICamera.activePointerId;
        UICamera.MouseOrTouch pointer = UICamera.activePointer;
        pointer.clickMode = UIClickMode.WithinDistance;
        if (absorbDragThreshold && !dragBegun)
        {
            dragBegun = true;
            thresholdOffset = pointer.totalMove;
        }
        Vector2 screenPoint = pointer.position;
        if (absorbDragThreshold)
            screenPoint -= thresholdOffset;
        Ray ray = UICamera.eventCamera.ScreenPointToRay(new Vector3(screenPoint.x, screenPoint.y, 0f));
        float distance;
        if (!dragPlane.Raycast(ray, out distance))
            return;
        Vector3 point = ray.GetPoint(distance);
        Vector3 offset = point - lastDragPoint;
        lastDragPoint = point;
        if (offset.x != 0f || offset.y != 0f)
        {
            offset = ownTransform.InverseTransformDirection(offset);
            offset.Scale(axisWeights);
            offset = ownTransform.TransformDirection(offset);
        }
        inertia = UIMathUtility.AddDragInertia(inertia, offset, inertiaStrength);
        if (!rubberBandEdges)
        {
            MoveContentByWorld(offset);
        }
        else if (ContentShift().magnitude > ShiftTolerance)
        {
            MoveContentByWorld(offset * 0.5f);
            inertia *= 0.5f;
        }
        else
        {
            MoveContentByWorld(offset);
        }
        if (Confining() && releaseMode != UIDragReleaseMode.InertiaSpringBack)
            ConstrainToClip(true);
    }

    static float SignOf(float f)
    {
        return f < 0f ? -1f : 1f;
    }

    public void OnUIScroll(float delta)
    {
        if (!enabled || !UIUtility.IsActiveInScene(gameObject) || wheelStep == 0f)
            return;
        StopSpringBack();
        canMove = ComputeCanMove();
        if (SignOf(wheelInertia) != SignOf(delta))
            wheelInertia = 0f;
        wheelInertia += delta * wheelStep;
    }

    void LateUpdate()
    {
        if (resetPending)
        {
            resetPending = false;
            boundsValid = false;
            ScrollToFraction(resetAnchor.x, resetAnchor.y, true);
        }
        if (!Application.isPlaying)
            return;
        float dt = AdvanceRealTime();
        if (barVisibility != UIBarVisibility.AlwaysShown)
            FadeBars(dt);
        if (canMove && !isPressed)
        {
            inertia -= axisWeights * (wheelInertia * WheelInertiaShare);
            if (inertia.magnitude > RestingInertia)
            {
                wheelInertia = UIMathUtility.SpringApproach(wheelInertia, 0f, UIMathUtility.WheelSpringStrength, dt);
                Vector3 offset = UIMathUtility.DecayVelocity(ref inertia, UIMathUtility.InertiaSpringStrength, dt);
                MoveContentByWorld(offset);
                if (Confining())
                    ConstrainToClip(false);
                if (inertia.magnitude < RestingInertia)
                    AnnounceDragEnded();
                return;
            }
            wheelInertia = 0f;
            inertia = Vector3.zero;
        }
        else
        {
            wheelInertia = 0f;
        }
        UIMathUtility.DecayVelocity(ref inertia, UIMathUtility.InertiaSpringStrength, dt);
    }
}
