// The event camera's pointer state machine (press, drag, release, click and drop), the delivery
// of the kit's messages by name, the hover records, the selection and the tooltip.
using System;
using OrvelEngine;

public partial class UICamera
{
    /// Two clicks of one pointer closer than this in real time make a double click.
    const float DoubleClickSeconds = 0.35f;

    /// Sends the message to the target and a copy to the event observer.
    public static void Dispatch(GameObject target, string message, object argument)
    {
        if (target == null)
            return;
        target.SendMessage(message, argument, UIUtility.DontRequireReceiver);
        if (eventObserver != null && eventObserver != target)
            eventObserver.SendMessage(message, argument, UIUtility.DontRequireReceiver);
    }

    static void Dispatch(GameObject target, string message)
    {
        Dispatch(target, message, null);
    }

    public static GameObject GetSelected()
    {
        return selection;
    }

    public static void SetSelected(GameObject value)
    {
        if (selection == value)
            return;
        GameObject old = selection;
        if (old != null)
        {
            UICamera camera = CameraForLayer(old.layer);
            if (camera != null)
            {
                processingCamera = camera;
                eventCamera = camera.engineCameraCache;
                Dispatch(old, "OnUISelect", false);
                if (camera.controllerInput || camera.keyboardInput)
                    AdjustHover(old, false);
                processingCamera = null;
            }
        }
        selection = value;
        if (value != null)
        {
            UICamera camera = CameraForLayer(value.layer);
            if (camera != null)
            {
                processingCamera = camera;
                eventCamera = camera.engineCameraCache;
                if (camera.controllerInput || camera.keyboardInput)
                    AdjustHover(value, true);
                Dispatch(value, "OnUISelect", true);
                processingCamera = null;
            }
        }
    }

    public static bool IsHovered(GameObject go)
    {
        for (int i = hoverRecords.Count - 1; i >= 0; --i)
            if (hoverRecords[i] != null && hoverRecords[i].target == go)
                return true;
        return false;
    }

    /// Counts one more (or one less) source hovering the object; OnUIHover goes out when the
    /// count leaves or reaches 0. Records of destroyed objects are dropped on the way.
    public static void AdjustHover(GameObject go, bool on)
    {
        if (go == null)
            return;
        for (int i = hoverRecords.Count - 1; i >= 0; --i)
        {
            HoverRecord record = hoverRecords[i];
            if (record == null || record.target == null)
            {
                hoverRecords.RemoveAt(i);
                continue;
            }
            if (record.target != go)
                continue;
            if (on)
            {
                ++record.count;
            }
            else if (--record.count < 1)
            {
                hoverRecords.RemoveAt(i);
                Dispatch(go, "OnUIHover", false);
            }
            return;
        }
        if (on)
        {
            hoverRecords.Add(new HoverRecord { target = go, count = 1 });
            Dispatch(go, "OnUIHover", true);
        }
    }

    public void SetTooltipShown(bool show)
    {
        tooltipDueTime = 0f;
        Dispatch(tooltipTarget, "OnUITooltip", show);
        if (!show)
            tooltipTarget = null;
    }

    public static MouseOrTouch PointerForTouch(int id)
    {
        MouseOrTouch pointer;
        if (!touchPointers.TryGetValue(id, out pointer))
        {
            pointer = new MouseOrTouch();
            touchPointers[id] = pointer;
        }
        return pointer;
    }

    public static void ReleaseTouchPointer(int id)
    {
        touchPointers.Remove(id);
    }

    static bool HasTextEntry(GameObject go)
    {
        return go != null && go.GetComponent<UITextEntry>() != null;
    }

    void HideTooltipIfShown()
    {
        if (tooltipTarget != null)
            SetTooltipShown(false);
    }

    /// Runs the active pointer through press, press moves, drag and release.
    void HandlePointer(bool pressed, bool released)
    {
        MouseOrTouch pointer = activePointer;
        bool isMouse = Array.IndexOf(mousePointers, pointer) >= 0;
        float dragDistance = isMouse ? mouseDragDistance : touchDragDistance;
        float clickDistance = isMouse ? mouseClickDistance : touchClickDistance;

        if (pressed)
        {
            HideTooltipIfShown();
            pointer.pressActive = true;
            Dispatch(pointer.pressedObject, "OnUIPress", false);
            pointer.pressedObject = pointer.overObject;
            pointer.draggedObject = pointer.overObject;
            pointer.clickMode = isMouse ? UIClickMode.WithinDistance : UIClickMode.Always;
            pointer.totalMove = Vector2.zero;
            pointer.dragActive = false;
            Dispatch(pointer.pressedObject, "OnUIPress", true);
            if (pointer.pressedObject != selection)
            {
                HideTooltipIfShown();
                SetSelected(null);
            }
        }
        else
        {
            if (!pressStaysOnTarget && !released && pointer.pressActive && pointer.pressedObject != pointerTarget)
            {
                Dispatch(pointer.pressedObject, "OnUIPress", false);
                pointer.pressedObject = pointerTarget;
                Dispatch(pointer.pressedObject, "OnUIPress", true);
            }
            if (pointer.pressedObject != null && pointer.moveDelta.magnitude != 0f)
            {
                pointer.totalMove += pointer.moveDelta;
                float moved = pointer.totalMove.magnitude;
                if (!pointer.dragActive && moved > dragDistance)
                {
                    pointer.dragActive = true;
                    pointer.moveDelta = pointer.totalMove;
                }
                if (pointer.dragActive)
                {
                    HideTooltipIfShown();
                    bool wasSuppressed = pointer.clickMode == UIClickMode.Suppressed;
                    Dispatch(pointer.draggedObject, "OnUIDrag", pointer.moveDelta);
                    if (wasSuppressed)
                        pointer.clickMode = UIClickMode.Suppressed;
                    else if (pointer.clickMode == UIClickMode.WithinDistance && moved > clickDistance)
                        pointer.clickMode = UIClickMode.Suppressed;
                }
            }
        }

        if (released)
        {
            pointer.pressActive = false;
            HideTooltipIfShown();
            if (pointer.pressedObject != null)
            {
                Dispatch(pointer.pressedObject, "OnUIPress", false);
                if (mouseInput && pointer.pressedObject == hoveredObject)
                    Dispatch(pointer.pressedObject, "OnUIHover", true);
                bool click = pointer.draggedObject == pointer.overObject ||
                             (pointer.clickMode != UIClickMode.Suppressed && pointer.totalMove.magnitude < dragDistance);
                if (click)
                {
                    if (pointer.pressedObject != selection)
                    {
                        selection = pointer.pressedObject;
                        Dispatch(pointer.pressedObject, "OnUISelect", true);
                    }
                    else
                    {
                        selection = pointer.pressedObject;
                    }
                    if (pointer.clickMode != UIClickMode.Suppressed)
                    {
                        float now = Time.realtimeSinceStartup;
                        Dispatch(pointer.pressedObject, "OnUIClick");
                        if (now < pointer.lastClickTime + DoubleClickSeconds)
                            Dispatch(pointer.pressedObject, "OnUIDoubleClick");
                        pointer.lastClickTime = now;
                    }
                }
                else
                {
                    Dispatch(pointer.overObject, "OnUIDrop", pointer.draggedObject);
                }
            }
            pointer.dragActive = false;
            pointer.pressedObject = null;
            pointer.draggedObject = null;
        }
    }
}
