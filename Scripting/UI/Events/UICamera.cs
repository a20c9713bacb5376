// The event camera: one sits on every engine camera that draws interface objects. Each frame the
// front camera reads the mouse, the touches, the keys and a controller, finds the object under
// each pointer (UICamera+Raycast.cs) and runs each pointer through the press, drag and release
// state machine that sends the kit's messages (UICamera+Pointer.cs). This file holds the
// settings, the static state, the pointer record and the input passes. Main thread only.
using System.Collections.Generic;
using OrvelEngine;

public partial class UICamera : MonoBehaviour
{
    /// One pointer: a mouse button, a touch or the confirm keys.
    public class MouseOrTouch
    {
        /// The click time of a pointer that has not clicked: its first click is never a double
        /// click, however soon after start-up it comes.
        public const float NoClickYet = float.NegativeInfinity;

        public Camera pressCamera;
        public GameObject overObject;
        public GameObject pressedObject;
        public GameObject draggedObject;
        public Vector2 position = Vector2.zero;
        public Vector2 moveDelta = Vector2.zero;
        public Vector2 totalMove = Vector2.zero;
        public float lastClickTime = NoClickYet;
        public UIClickMode clickMode = UIClickMode.Always;
        public bool isNew = true;
        public bool pressActive;
        public bool dragActive;
    }

    public class HoverRecord
    {
        public GameObject target;
        public int count;
    }

    public delegate void InputHook();

    // Platform codes whose input defaults differ.
    const int TouchPlatformA = 11;
    const int DevicePlatform = 8;
    const int TouchPlatformB = 21;
    const int TouchPlatformC = 22;
    const int ConsolePlatformA = 9;
    const int ConsolePlatformB = 10;
    const int EditorPlatformA = 7;
    const int EditorPlatformB = 0;

    const int MouseButtonCount = 3;
    public const int KeysAndControllerPointerId = -100;
    const int SingleTouchPointerId = 1;
    const int TouchPhaseBegan = 0;
    const int TouchPhaseEnded = 3;
    const int TouchPhaseCancelled = 4;
    const float AxisThreshold = 0.75f;
    const float AxisStepSeconds = 0.25f;
    /// Typed in place of the Delete key: the text entry deletes its last character.
    const char BackspaceCharacter = (char)8;

    public string wheelAxis = "Mouse ScrollWheel";
    public string upDownAxis = "Vertical";
    public string leftRightAxis = "Horizontal";
    public bool mouseInput = true;
    public bool touchInput = true;
    public bool multiTouch = true;
    public bool keyboardInput = true;
    public bool controllerInput = true;
    public bool pressStaysOnTarget = true;
    public int eventLayers = -1;
    public bool respectPanelClipping = true;
    public float tooltipWait = 1f;
    public bool tooltipStaysOnObject = true;
    public float mouseDragDistance = 4f;
    public float mouseClickDistance = 10f;
    public float touchDragDistance = 40f;
    public float touchClickDistance = 40f;
    public float rayLength = -1f;
    public KeyCode confirmKey1 = KeyCode.Return;
    public KeyCode confirmKey2 = KeyCode.JoystickButton0;
    public KeyCode backKey1 = KeyCode.Escape;
    public KeyCode backKey2 = KeyCode.JoystickButton1;

    GameObject tooltipTarget;
    Camera engineCameraCache;
    float tooltipDueTime;
    bool inEditor;

    public static InputHook customInputHook;
    public static bool tooltipsEnabled = true;
    public static Vector2 lastPointerPosition = Vector2.zero;
    public static RaycastHit lastRaycastHit;
    public static UICamera processingCamera;
    public static Camera eventCamera;
    public static int activePointerId = -1;
    public static MouseOrTouch activePointer;
    public static bool textEntryFocused;
    public static GameObject eventObserver;
    public static GameObject missTarget;

    static readonly List<UICamera> cameraList = new List<UICamera>();
    static readonly List<HoverRecord> hoverRecords = new List<HoverRecord>();
    static GameObject selection;
    static readonly MouseOrTouch[] mousePointers = { new MouseOrTouch(), new MouseOrTouch(), new MouseOrTouch() };
    static GameObject hoveredObject;
    static readonly MouseOrTouch controllerPointer = new MouseOrTouch();
    static float nextAxisStepTime;
    static readonly Dictionary<int, MouseOrTouch> touchPointers = new Dictionary<int, MouseOrTouch>();
    static GameObject pointerTarget;

    /// The engine camera on this object, fetched again when the cached one was destroyed.
    public Camera GetEngineCamera()
    {
        if (engineCameraCache == null)
            engineCameraCache = GetComponent<Camera>();
        return engineCameraCache;
    }

    public static int PressedPointerCount()
    {
        int count = 0;
        foreach (MouseOrTouch pointer in AllPointers())
            if (pointer.pressedObject != null)
                ++count;
        return count;
    }

    public static int DraggedPointerCount()
    {
        int count = 0;
        foreach (MouseOrTouch pointer in AllPointers())
            if (pointer.draggedObject != null)
                ++count;
        return count;
    }

    static IEnumerable<MouseOrTouch> AllPointers()
    {
        foreach (MouseOrTouch pointer in touchPointers.Values)
            yield return pointer;
        foreach (MouseOrTouch pointer in mousePointers)
            yield return pointer;
        yield return controllerPointer;
    }

    void Awake()
    {
        cameraList.Add(this);
        Camera engineCamera = GetEngineCamera();
        if (engineCamera != null)
            engineCamera.eventMask = 0;
        switch ((int)Application.platform)
        {
            case TouchPlatformA:
            case DevicePlatform:
            case TouchPlatformB:
            case TouchPlatformC:
                mouseInput = false;
                touchInput = true;
                if ((int)Application.platform == DevicePlatform)
                {
                    keyboardInput = false;
                    controllerInput = false;
                }
                break;
            case ConsolePlatformA:
            case ConsolePlatformB:
                mouseInput = false;
                touchInput = false;
                keyboardInput = false;
                controllerInput = true;
                break;
            case EditorPlatformA:
            case EditorPlatformB:
                inEditor = true;
                break;
        }
        Vector2 mouse = Input.mousePosition;
        mousePointers[0].position = mouse;
        lastPointerPosition = mouse;
        if (eventLayers == -1 && engineCamera != null)
            eventLayers = engineCamera.cullingMask;
    }

    void Start()
    {
        cameraList.Sort(CompareByDepth);
    }

    void OnDestroy()
    {
        cameraList.Remove(this);
    }

    void OnApplicationQuit()
    {
        hoverRecords.Clear();
    }

    /// 1 when the up key went down this frame, else -1 for the down key, else 0.
    public static int KeyStep(KeyCode up, KeyCode down)
    {
        if (Input.GetKeyDown(up))
            return 1;
        if (Input.GetKeyDown(down))
            return -1;
        return 0;
    }

    public static int KeyStep(KeyCode up1, KeyCode up2, KeyCode down1, KeyCode down2)
    {
        if (Input.GetKeyDown(up1) || Input.GetKeyDown(up2))
            return 1;
        if (Input.GetKeyDown(down1) || Input.GetKeyDown(down2))
            return -1;
        return 0;
    }

    /// One step per quarter second at most, shared by every axis.
    public static int AxisStep(string axis)
    {
        float now = Time.realtimeSinceStartup;
        if (!(nextAxisStepTime < now))
            return 0;
        float value = Input.GetAxis(axis);
        if (value > AxisThreshold)
        {
            nextAxisStepTime = now + AxisStepSeconds;
            return 1;
        }
        if (value < -AxisThreshold)
        {
            nextAxisStepTime = now + AxisStepSeconds;
            return -1;
        }
        return 0;
    }

    void FixedUpdate()
    {
        if (!mouseInput || !Application.isPlaying || !IsFrontCamera())
            return;
        CastPointerRay(Input.mousePosition);
        for (int i = 0; i < MouseButtonCount; ++i)
            mousePointers[i].overObject = pointerTarget;
    }

    /// Casts the pointer ray and sets the pointer target: the object hit, else the miss target,
    /// else the event observer.
    static void CastPointerRay(Vector3 screenPoint)
    {
        if (RaycastScreenPoint(screenPoint, out lastRaycastHit))
            pointerTarget = lastRaycastHit.collider.gameObject;
        else
            pointerTarget = missTarget;
        if (pointerTarget == null)
            pointerTarget = eventObserver;
    }

    void Update()
    {
        if (!Application.isPlaying || !IsFrontCamera())
            return;
        processingCamera = this;
        if (mouseInput || (touchInput && inEditor))
            HandleMouse();
        if (touchInput)
            HandleTouches();
        if (customInputHook != null)
            customInputHook();

        if (mouseInput && selection != null &&
            (KeyWentDown(backKey1) || KeyWentDown(backKey2)))
            SetSelected(null);

        if (selection != null)
        {
            string typed = Input.inputString;
            if (keyboardInput && Input.GetKeyDown(KeyCode.Delete))
                typed += BackspaceCharacter;
            if (!string.IsNullOrEmpty(typed))
            {
                if (!tooltipStaysOnObject && tooltipTarget != null)
                    SetTooltipShown(false);
                Dispatch(selection, "OnUIInput", typed);
            }
        }
        else
        {
            textEntryFocused = false;
        }

        if (selection != null)
            HandleKeysAndController();

        if (mouseInput && hoveredObject != null)
        {
            float scroll = string.IsNullOrEmpty(wheelAxis) ? 0f : Input.GetAxis(wheelAxis);
            if (scroll != 0f)
                Dispatch(hoveredObject, "OnUIScroll", scroll);
            if (tooltipsEnabled && tooltipDueTime != 0f &&
                (tooltipDueTime < Time.realtimeSinceStartup || Input.GetKey(KeyCode.LeftShift) ||
                 Input.GetKey(KeyCode.RightShift)))
            {
                tooltipTarget = hoveredObject;
                SetTooltipShown(true);
            }
        }
        processingCamera = null;
    }

    /// A key setting of 0 is no key and never tested.
    static bool KeyWentDown(KeyCode key)
    {
        return key != KeyCode.None && Input.GetKeyDown(key);
    }

    static bool KeyWentUp(KeyCode key)
    {
        return key != KeyCode.None && Input.GetKeyUp(key);
    }

    static bool AnyMouseButtonHeld()
    {
        for (int i = 0; i < MouseButtonCount; ++i)
            if (Input.GetMouseButton(i))
                return true;
        return false;
    }

    void HandleMouse()
    {
        bool cast = mouseInput && Time.timeScale < 0.9f;
        if (!cast)
        {
            for (int i = 0; i < MouseButtonCount && !cast; ++i)
                cast = Input.GetMouseButton(i) || Input.GetMouseButtonUp(i);
        }

        MouseOrTouch first = mousePointers[0];
        Vector2 position = Input.mousePosition;
        first.position = position;
        first.moveDelta = position - lastPointerPosition;
        bool moved = position != lastPointerPosition;
        lastPointerPosition = position;

        if (cast)
        {
            CastPointerRay(position);
            first.overObject = pointerTarget;
        }
        for (int i = 1; i < MouseButtonCount; ++i)
        {
            mousePointers[i].position = first.position;
            mousePointers[i].moveDelta = first.moveDelta;
            mousePointers[i].overObject = first.overObject;
        }

        bool held = AnyMouseButtonHeld();
        if (held)
        {
            tooltipDueTime = 0f;
        }
        else if (mouseInput && moved && (!tooltipStaysOnObject || hoveredObject != first.overObject))
        {
            if (tooltipDueTime != 0f)
                tooltipDueTime = Time.realtimeSinceStartup + tooltipWait;
            else if (tooltipTarget != null)
                SetTooltipShown(false);
        }

        if (mouseInput && !held && hoveredObject != null && hoveredObject != first.overObject)
        {
            if (tooltipTarget != null)
                SetTooltipShown(false);
            AdjustHover(hoveredObject, false);
            hoveredObject = null;
        }

        if (mouseInput)
        {
            for (int i = 0; i < MouseButtonCount; ++i)
            {
                bool pressed = Input.GetMouseButtonDown(i);
                bool released = Input.GetMouseButtonUp(i);
                activePointer = mousePointers[i];
                activePointerId = -1 - i;
                if (pressed)
                    activePointer.pressCamera = eventCamera;
                else if (activePointer.pressedObject != null)
                    eventCamera = activePointer.pressCamera;
                HandlePointer(pressed, released);
            }
            activePointer = null;
        }

        if (mouseInput && !held && hoveredObject != first.overObject)
        {
            tooltipDueTime = Time.realtimeSinceStartup + tooltipWait;
            hoveredObject = first.overObject;
            AdjustHover(hoveredObject, true);
        }
    }

    void HandleTouches()
    {
        for (int index = 0; index < Input.touchCount; ++index)
        {
            Touch touch = Input.GetTouch(index);
            activePointerId = multiTouch ? touch.fingerId : SingleTouchPointerId;
            activePointer = PointerForTouch(activePointerId);
            int phase = (int)touch.phase;
            bool pressed = phase == TouchPhaseBegan || activePointer.isNew;
            bool released = phase == TouchPhaseEnded || phase == TouchPhaseCancelled;
            activePointer.isNew = false;
            activePointer.moveDelta = pressed ? Vector2.zero : touch.position - activePointer.position;
            activePointer.position = touch.position;

            CastPointerRay(new Vector3(activePointer.position.x, activePointer.position.y, 0f));
            activePointer.overObject = pointerTarget;
            lastPointerPosition = activePointer.position;

            if (pressed)
                activePointer.pressCamera = eventCamera;
            else if (activePointer.pressedObject != null)
                eventCamera = activePointer.pressCamera;
            if (touch.tapCount > 1)
                activePointer.lastClickTime = Time.realtimeSinceStartup;

            HandlePointer(pressed, released);
            if (released)
                ReleaseTouchPointer(activePointerId);
            activePointer = null;
            if (!multiTouch)
                break;
        }
    }

    void HandleKeysAndController()
    {
        activePointerId = KeysAndControllerPointerId;
        activePointer = controllerPointer;
        textEntryFocused = HasTextEntry(selection);

        bool confirmDown = KeyWentDown(confirmKey1) || KeyWentDown(confirmKey2);
        bool confirmUp = KeyWentUp(confirmKey1) || KeyWentUp(confirmKey2);
        if (confirmDown || confirmUp)
        {
            controllerPointer.overObject = selection;
            HandlePointer(confirmDown, confirmUp);
            controllerPointer.overObject = null;
        }

        int vertical = 0;
        int horizontal = 0;
        if (keyboardInput)
        {
            if (textEntryFocused)
            {
                vertical += KeyStep(KeyCode.UpArrow, KeyCode.DownArrow);
                horizontal += KeyStep(KeyCode.RightArrow, KeyCode.LeftArrow);
            }
            else
            {
                vertical += KeyStep(KeyCode.W, KeyCode.UpArrow, KeyCode.S, KeyCode.DownArrow);
                horizontal += KeyStep(KeyCode.D, KeyCode.RightArrow, KeyCode.A, KeyCode.LeftArrow);
            }
        }
        if (controllerInput)
        {
            if (!string.IsNullOrEmpty(upDownAxis))
                vertical += AxisStep(upDownAxis);
            if (!string.IsNullOrEmpty(leftRightAxis))
                horizontal += AxisStep(leftRightAxis);
        }
        if (vertical != 0)
            Dispatch(selection, "OnUIKey", vertical > 0 ? KeyCode.UpArrow : KeyCode.DownArrow);
        if (horizontal != 0)
            Dispatch(selection, "OnUIKey", horizontal > 0 ? KeyCode.RightArrow : KeyCode.LeftArrow);
        if (keyboardInput && Input.GetKeyDown(KeyCode.Tab))
            Dispatch(selection, "OnUIKey", KeyCode.Tab);
        if (KeyWentDown(backKey1))
            Dispatch(selection, "OnUIKey", KeyCode.Escape);
        if (KeyWentDown(backKey2))
            Dispatch(selection, "OnUIKey", KeyCode.Escape);
        activePointer = null;
    }
}
