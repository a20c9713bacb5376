// A slider: an amount from 0 to 1 shown by a fill (a scaled transform or a partial image) and a
// knob at the fill's end, changed by pressing or dragging on the slider or its knob or by the
// arrow keys, continuous or snapped to steps; every change is announced by message and callback.
using OrvelEngine;

public class UIValueSlider : UIRealTimeBehaviour
{
    public const string DefaultChangeMessage = "OnUISliderChange";
    const float SmallestAmount = 0.001f;
    const float ContinuousKeyStep = 0.125f;
    const KeyCode UpArrowKey = (KeyCode)273;
    const KeyCode DownArrowKey = (KeyCode)274;
    const KeyCode RightArrowKey = (KeyCode)275;
    const KeyCode LeftArrowKey = (KeyCode)276;

    /// The slider whose change is being announced; null at all other times.
    public static UIValueSlider notifyingSlider;

    public Transform fillTransform;
    public Transform knob;
    public GameObject changeTarget;
    public string changeMessage = DefaultChangeMessage;
    public UISliderChangeHandler valueChanged;
    BoxCollider boxCollider;
    Transform ownTransform;
    Transform fillTransformCache;
    UIWidget fillWidget;
    UIImageWidget fillImage;
    public UISliderAxis axis = UISliderAxis.AlongX;
    /// Below 2 the amount is continuous.
    public int stepCount;
    public float rawAmount = 1f;
    bool prepared;
    /// (0, 0) is derived from the fill or the collider.
    public Vector2 trackSizeValue = Vector2.zero;
    public Vector2 trackCentre = Vector2.zero;

    public float amount
    {
        get
        {
            if (stepCount < 2)
                return rawAmount;
            float steps = stepCount - 1;
            return Mathf.Round(rawAmount * steps) / steps;
        }
        set { ApplyAmount(value, false); }
    }

    public Vector2 trackSize
    {
        get { return trackSizeValue; }
        set
        {
            if (trackSizeValue != value)
            {
                trackSizeValue = value;
                Refresh();
            }
        }
    }

    bool alongX
    {
        get { return axis == UISliderAxis.AlongX; }
    }

    public void Refresh()
    {
        ApplyAmount(rawAmount, true);
    }

    void Awake()
    {
        ownTransform = transform;
        boxCollider = GetComponent<Collider>() as BoxCollider;
    }

    void Start()
    {
        Prepare();
        if (Application.isPlaying && knob != null && knob.GetComponent<Collider>() != null)
        {
            UIEventRelay relay = UIEventRelay.Attach(knob.gameObject);
            relay.pressCallback += OnKnobPress;
            relay.dragCallback += OnKnobDrag;
        }
        ApplyAmount(rawAmount, true);
    }

    void Prepare()
    {
        prepared = true;
        if (fillTransform != null)
        {
            fillWidget = fillTransform.GetComponent<UIWidget>();
            fillImage = fillWidget as UIImageWidget;
            fillTransformCache = fillTransform.transform;
            Vector3 scale = fillTransformCache.localScale;
            if (trackSizeValue == Vector2.zero)
                trackSizeValue = new Vector2(scale.x, scale.y);
            if (trackCentre == Vector2.zero)
            {
                Vector3 centre = fillTransformCache.localPosition + scale * 0.5f;
                trackCentre = new Vector2(centre.x, centre.y);
            }
        }
        else if (boxCollider != null)
        {
            if (trackSizeValue == Vector2.zero)
                trackSizeValue = new Vector2(boxCollider.size.x, boxCollider.size.y);
            if (trackCentre == Vector2.zero)
                trackCentre = new Vector2(boxCollider.center.x, boxCollider.center.y);
        }
        else
        {
            Debug.LogWarning("UIValueSlider needs a fill transform or a box collider to size its track", this);
        }
    }

    bool PartialFill
    {
        get { return fillImage != null && fillImage.imageKind == UIImageKind.Partial; }
    }

    void ApplyAmount(float input, bool forced)
    {
        if (!prepared)
            Prepare();
        float v = Mathf.Clamp01(input);
        if (v < SmallestAmount)
            v = 0f;
        float before = amount;
        rawAmount = v;
        float after = amount;
        if (!forced && before == after)
            return;

        Vector3 scale = new Vector3(trackSizeValue.x, trackSizeValue.y, 0f);
        if (alongX)
            scale.x *= after;
        else
            scale.y *= after;

        if (PartialFill)
        {
            fillImage.partialAmount = after;
        }
        else if (fillTransform != null)
        {
            fillTransformCache.localScale = scale;
            if (fillWidget != null)
            {
                if (after > SmallestAmount)
                {
                    fillWidget.enabled = true;
                    fillWidget.Invalidate();
                }
                else
                {
                    fillWidget.enabled = false;
                }
            }
        }

        if (knob != null)
            PlaceKnob(scale);
        Notify(after);
    }

    void PlaceKnob(Vector3 scale)
    {
        Vector3 position = knob.localPosition;
        if (PartialFill)
        {
            if (fillImage.partialMode == UIPartialMode.HorizontalBar)
                position.x = fillImage.reversePartial ? trackSizeValue.x - scale.x : scale.x;
            else if (fillImage.partialMode == UIPartialMode.VerticalBar)
                position.y = fillImage.reversePartial ? trackSizeValue.y - scale.y : scale.y;
            else
                Debug.LogWarning("UIValueSlider: the knob follows only bar-shaped partial fills", this);
        }
        else if (alongX)
        {
            position.x = scale.x;
        }
        else
        {
            position.y = scale.y;
        }
        knob.localPosition = position;
    }

    void Notify(float after)
    {
        notifyingSlider = this;
        if (changeTarget != null && !string.IsNullOrEmpty(changeMessage) && Application.isPlaying)
            changeTarget.SendMessage(changeMessage, after, UIUtility.DontRequireReceiver);
        if (valueChanged != null)
            valueChanged(after);
        notifyingSlider = null;
    }

    void OnUIPress(bool pressed)
    {
        if (enabled && pressed && UICamera.activePointerId != UICamera.KeysAndControllerPointerId)
            TrackPointer();
    }

    void OnUIDrag(Vector2 delta)
    {
        if (enabled)
            TrackPointer();
    }

    public void OnKnobPress(GameObject go, bool pressed)
    {
        if (enabled && pressed)
            TrackPointer();
    }

    public void OnKnobDrag(GameObject go, Vector2 delta)
    {
        if (enabled)
            TrackPointer();
    }

    void TrackPointer()
    {
        Camera camera = UICamera.eventCamera;
        UICamera.MouseOrTouch pointer = UICamera.activePointer;
        if (boxCollider == null || camera == null || pointer == null)
            return;
        pointer.clickMode = UIClickMode.Suppressed;
        Ray ray = camera.ScreenPointToRay(pointer.position);
        Plane plane = new Plane(ownTransform.rotation * Vector3.back, ownTransform.position);
        float distance;
        if (!plane.Raycast(ray, out distance))
            return;
        Vector2 corner = trackCentre - trackSizeValue * 0.5f;
        Vector3 local = ownTransform.InverseTransformPoint(ray.GetPoint(distance)) - new Vector3(corner.x, corner.y, 0f);
        ApplyAmount(alongX ? local.x / trackSizeValue.x : local.y / trackSizeValue.y, false);
    }

    void OnUIKey(KeyCode key)
    {
        if (!enabled)
            return;
        float step = stepCount > 1 ? 1f / (stepCount - 1) : ContinuousKeyStep;
        KeyCode lower = alongX ? LeftArrowKey : DownArrowKey;
        KeyCode higher = alongX ? RightArrowKey : UpArrowKey;
        if (key == lower)
            ApplyAmount(rawAmount - step, false);
        else if (key == higher)
            ApplyAmount(rawAmount + step, false);
    }
}
