// Lets the player drag a transform of the interface with a finger: it follows the pointer across
// a plane facing the view, slides on with inertia after the release, takes the scroll wheel, and
// can be kept inside the clipping area of the panel that holds it.
using OrvelEngine;

public class UIDragMover : UIRealTimeBehaviour
{
    public const float RestingInertia = 0.0001f;
    const float WheelInertiaShare = 0.05f;

    public Transform dragTarget;
    UIBatchPanel dragPanel;
    public Vector3 axisWeights = Vector3.one;
    public float wheelStep;
    public bool keepInsideClip;
    public UIDragReleaseMode releaseMode = UIDragReleaseMode.InertiaSpringBack;
    public float inertiaStrength = 35f;
    Plane dragPlane;
    Vector3 lastDragPoint;
    bool isPressed;
    Vector3 inertia;
    float wheelInertia;
    Bounds contentBounds;
    int dragTouchId;
    bool dragBegun;

    public Vector3 GetInertia()
    {
        return inertia;
    }

    /// The panel above the target; without one the target is never confined.
    public void FindDragPanel()
    {
        dragPanel = dragTarget != null ? UIBatchPanel.FindPanel(dragTarget, false) : null;
        if (dragPanel == null)
            keepInsideClip = false;
    }

    void StopTargetSpring()
    {
        SpringPosition spring = dragTarget.GetComponent<SpringPosition>();
        if (spring != null)
            spring.enabled = false;
    }

    bool Listening()
    {
        return enabled && UIUtility.IsActiveInScene(gameObject);
    }

    bool PanelClips()
    {
        return dragPanel != null && dragPanel.clipMode != ClipMode.Off;
    }

    void MeasureContent()
    {
        contentBounds = UIMathUtility.HierarchyBoundsIn(dragPanel.transform, dragTarget);
    }

    void OnUIPress(bool pressed)
    {
        if (!Listening() || dragTarget == null)
            return;
        if (pressed)
        {
            if (isPressed)
                return;
            dragTouchId = UICamera.activePointerId;
            inertia = Vector3.zero;
            isPressed = true;
            dragBegun = false;
            wheelInertia = 0f;
            if (keepInsideClip && dragPanel == null)
                FindDragPanel();
            if (keepInsideClip)
                MeasureContent();
            StopTargetSpring();
            Quaternion facing = dragPanel != null ? dragPanel.transform.rotation
                              : UICamera.eventCamera != null ? UICamera.eventCamera.transform.rotation : Quaternion.identity;
            dragPlane = new Plane(facing * new Vector3(0f, 0f, -1f), UICamera.lastRaycastHit.point);
        }
        else if (isPressed && dragTouchId == UICamera.activePointerId)
        {
            isPressed = false;
            if (keepInsideClip && PanelClips() && releaseMode == UIDragReleaseMode.InertiaSpringBack)
                dragPanel.ConstrainTarget(dragTarget, ref contentBounds, false);
        }
    }

    void OnUIDrag(Vector2 delta)
    {
        if (!Listening() || dragTarget == null || !isPressed || dragTouchId != UICamera.activePointerId)
            return;
        UICamera.MouseOrTouch pointer = UICamera.activePointer;
        pointer.clickMode = UIClickMode.WithinDistance;
        Ray ray = UICamera.eventCamera.ScreenPointToRay(new Vector3(pointer.position.x, pointer.position.y, 0f));
        float distance;
        if (!dragPlane.Raycast(ray, out distance))
            return;
        Vector3 point = ray.GetPoint(distance);
        Vector3 offset = point - lastDragPoint;
        lastDragPoint = point;
        if (!dragBegun)
        {
            dragBegun = true;
            offset = Vector3.zero;
        }
        if (offset.x != 0f || offset.y != 0f)
        {
            offset = dragTarget.InverseTransformDirection(offset);
            offset.Scale(axisWeights);
            offset = dragTarget.TransformDirection(offset);
        }
        if (releaseMode != UIDragReleaseMode.Plain)
            inertia = UIMathUtility.AddDragInertia(inertia, offset, inertiaStrength);
        if (keepInsideClip)
        {
            Vector3 before = dragTarget.localPosition;
            dragTarget.position += offset;
            contentBounds.center += dragTarget.localPosition - before;
            if (releaseMode != UIDragReleaseMode.InertiaSpringBack && PanelClips() &&
                dragPanel.ConstrainTarget(dragTarget, ref contentBounds, true))
            {
                inertia = Vector3.zero;
                wheelInertia = 0f;
            }
        }
        else
        {
            dragTarget.position += offset;
        }
    }

    void OnUIScroll(float delta)
    {
        if (!Listening())
            return;
        if (Mathf.Sign(wheelInertia) != Mathf.Sign(delta))
            wheelInertia = 0f;
        wheelInertia += delta * wheelStep;
    }

    void LateUpdate()
    {
        float dt = AdvanceRealTime();
        if (dragTarget == null)
            return;
        if (isPressed)
        {
            StopTargetSpring();
            wheelInertia = 0f;
        }
        else
        {
            inertia += axisWeights * (-wheelInertia * WheelInertiaShare);
            wheelInertia = UIMathUtility.SpringApproach(wheelInertia, 0f, UIMathUtility.WheelSpringStrength, dt);
            if (inertia.magnitude > RestingInertia)
            {
                if (dragPanel == null)
                    FindDragPanel();
                if (dragPanel != null)
                {
                    dragTarget.position += UIMathUtility.DecayVelocity(ref inertia, UIMathUtility.InertiaSpringStrength, dt);
                    if (keepInsideClip && PanelClips())
                    {
                        MeasureContent();
                        if (!dragPanel.ConstrainTarget(dragTarget, ref contentBounds, releaseMode == UIDragReleaseMode.Plain))
                            StopTargetSpring();
                    }
                    return;
                }
            }
            else
            {
                wheelInertia = 0f;
            }
        }
        UIMathUtility.DecayVelocity(ref inertia, UIMathUtility.InertiaSpringStrength, dt);
    }
}
