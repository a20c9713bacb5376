// A bar of two widgets, a track and a thumb: a value (where the thumb sits) and a thumb size (its
// share of the track), laid out from them; pressing or dragging either widget sets the value;
// changes are announced to the subscribers; an opacity fades both widgets.
using System;
using System.Collections.Generic;
using OrvelEngine;

public class UIScrollBar : MonoBehaviour
{
    /// Below this colour alpha a widget's object is switched off.
    public const float VisibleAlpha = 0.001f;
    const float SnapMargin = 0.001f;

    [SerializeField] UIWidget m_TrackWidget;
    [SerializeField] UIWidget m_ThumbWidget;
    Transform barTransform;
    Camera barCamera;
    public List<Action<UIScrollBar>> valueChanged = new List<Action<UIScrollBar>>();
    public List<Action> releaseCallback = new List<Action>();
    [SerializeField] UIBarOrientation m_Orientation = UIBarOrientation.LeftToRight;
    [SerializeField] bool m_Reversed;
    [SerializeField] float m_BarValue;
    [SerializeField] float m_ThumbSize = 1f;
    bool needsLayout;
    Vector2 thumbScreenPoint = Vector2.zero;

    public Transform GetBarTransform()
    {
        if (barTransform == null)
            barTransform = transform;
        return barTransform;
    }

    public Camera GetBarCamera()
    {
        if (barCamera == null)
            barCamera = UIUtility.CameraDrawingLayer(gameObject.layer);
        return barCamera;
    }

    public UIWidget trackWidget
    {
        get { return m_TrackWidget; }
        set
        {
            if (m_TrackWidget == value)
                return;
            m_TrackWidget = value;
            needsLayout = true;
        }
    }

    public UIWidget thumbWidget
    {
        get { return m_ThumbWidget; }
        set
        {
            if (m_ThumbWidget == value)
                return;
            m_ThumbWidget = value;
            needsLayout = true;
        }
    }

    public UIBarOrientation orientation
    {
        get { return m_Orientation; }
        set
        {
            if (m_Orientation == value)
                return;
            m_Orientation = value;
            needsLayout = true;
            if (m_TrackWidget == null)
                return;
            Transform t = m_TrackWidget.widgetTransform;
            Vector3 s = t.localScale;
            if ((value == UIBarOrientation.TopToBottom && s.y < s.x) || (value == UIBarOrientation.LeftToRight && s.x < s.y))
            {
                float x = s.x;
                s.x = s.y;
                s.y = x;
                t.localScale = s;
                ApplyLayout();
                RefitCollider(m_TrackWidget);
                RefitCollider(m_ThumbWidget);
            }
        }
    }

    static void RefitCollider(UIWidget w)
    {
        if (w != null && w.GetComponent<Collider>() != null)
            UIUtility.FitBoxCollider(w.gameObject);
    }

    public bool reversed
    {
        get { return m_Reversed; }
        set
        {
            if (m_Reversed == value)
                return;
            m_Reversed = value;
            needsLayout = true;
        }
    }

    public float barValue
    {
        get { return m_BarValue; }
        set
        {
            float v = Mathf.Clamp01(value);
            if (m_BarValue == v)
                return;
            m_BarValue = v;
            needsLayout = true;
            Announce();
        }
    }

    public float thumbSize
    {
        get { return m_ThumbSize; }
        set
        {
            float v = Mathf.Clamp01(value);
            if (m_ThumbSize == v)
                return;
            m_ThumbSize = v;
            needsLayout = true;
            Announce();
        }
    }

    void Announce()
    {
        for (int i = 0; i < valueChanged.Count; ++i)
            valueChanged[i](this);
    }

    void AnnounceRelease()
    {
        for (int i = 0; i < releaseCallback.Count; ++i)
            releaseCallback[i]();
    }

    public float opacity
    {
        get
        {
            if (m_ThumbWidget != null)
                return m_ThumbWidget.alpha;
            if (m_TrackWidget != null)
                return m_TrackWidget.alpha;
            return 0f;
        }
        set
        {
            SetWidgetOpacity(m_ThumbWidget, value);
            SetWidgetOpacity(m_TrackWidget, value);
        }
    }

    static void SetWidgetOpacity(UIWidget w, float a)
    {
        if (w == null)
            return;
        w.alpha = a;
        UIUtility.SetObjectActive(w.gameObject, w.color.a > VisibleAlpha);
    }

    public void SetValueFromLocalPoint(Vector2 p)
    {
        if (m_TrackWidget == null || m_ThumbWidget == null)
            return;
        Bounds bg = UIMathUtility.SliceInteriorBoundsIn(GetBarTransform(), m_TrackWidget);
        Bounds fg = UIMathUtility.SliceInteriorBoundsIn(GetBarTransform(), m_ThumbWidget);
        float v;
        if (m_Orientation == UIBarOrientation.LeftToRight)
        {
            float d = bg.size.x - fg.size.x;
            float start = bg.center.x - d * 0.5f;
            v = d > 0f ? (p.x - start) / d : 0f;
        }
        else
        {
            float d = bg.size.y - fg.size.y;
            float start = bg.center.y - d * 0.5f;
            v = d > 0f ? 1f - (p.y - start) / d : 0f;
        }
        barValue = m_Reversed ? 1f - v : v;
    }

    public void SetValueFromScreenPoint(Vector2 q)
    {
        Transform t = GetBarTransform();
        Camera camera = GetBarCamera();
        if (camera == null)
            return;
        Plane plane = new Plane(t.rotation * new Vector3(0f, 0f, -1f), t.position);
        Ray ray = camera.ScreenPointToRay(new Vector3(q.x, q.y, 0f));
        float distance;
        if (!plane.Raycast(ray, out distance))
            return;
        Vector3 local = t.InverseTransformPoint(ray.GetPoint(distance));
        SetValueFromLocalPoint(new Vector2(local.x, local.y));
    }

    public void OnTrackPressed(GameObject go, bool pressed)
    {
        barCamera = UICamera.eventCamera;
        SetValueFromScreenPoint(UICamera.lastPointerPosition);
        if (!pressed)
            AnnounceRelease();
    }

    public void OnTrackDragged(GameObject go, Vector2 delta)
    {
        barCamera = UICamera.eventCamera;
        SetValueFromScreenPoint(UICamera.lastPointerPosition);
    }

    public void OnThumbPressed(GameObject go, bool pressed)
    {
        if (pressed)
        {
            barCamera = UICamera.eventCamera;
            if (barCamera == null || m_ThumbWidget == null)
                return;
            Vector3 centre = UIMathUtility.HierarchyWorldBounds(m_ThumbWidget.widgetTransform).center;
            Vector3 screen = barCamera.WorldToScreenPoint(centre);
            thumbScreenPoint = new Vector2(screen.x, screen.y);
        }
        else
        {
            AnnounceRelease();
        }
    }

    public void OnThumbDragged(GameObject go, Vector2 delta)
    {
        barCamera = UICamera.eventCamera;
        if (UICamera.activePointer != null)
            SetValueFromScreenPoint(thumbScreenPoint + UICamera.activePointer.totalMove);
    }

    void Start()
    {
        if (m_TrackWidget != null && m_TrackWidget.GetComponent<Collider>() != null)
        {
            UIEventRelay relay = UIEventRelay.Attach(m_TrackWidget.gameObject);
            relay.pressCallback += OnTrackPressed;
            relay.dragCallback += OnTrackDragged;
        }
        if (m_ThumbWidget != null && m_ThumbWidget.GetComponent<Collider>() != null)
        {
            UIEventRelay relay = UIEventRelay.Attach(m_ThumbWidget.gameObject);
            relay.pressCallback += OnThumbPressed;
            relay.dragCallback += OnThumbDragged;
        }
        ApplyLayout();
    }

    void Update()
    {
        if (needsLayout)
            ApplyLayout();
    }

    public void ApplyLayout()
    {
        needsLayout = false;
        if (m_TrackWidget == null || m_ThumbWidget == null)
            return;
        m_ThumbSize = Mathf.Clamp01(m_ThumbSize);
        m_BarValue = Mathf.Clamp01(m_BarValue);
        Vector4 bb = m_TrackWidget.sliceBorder;
        Vector4 fb = m_ThumbWidget.sliceBorder;
        Transform track = m_TrackWidget.widgetTransform;
        Transform thumb = m_ThumbWidget.widgetTransform;
        Vector3 ts = track.localScale;
        float ux = Mathf.Max(0f, ts.x - bb.x - bb.z);
        float uy = Mathf.Max(0f, ts.y - bb.y - bb.w);
        float v = m_Reversed ? 1f - m_BarValue : m_BarValue;
        float tx, ty;
        if (m_Orientation == UIBarOrientation.LeftToRight)
        {
            tx = ux * m_ThumbSize;
            ty = uy;
            m_ThumbWidget.pivot = WidgetPivot.MiddleLeft;
            m_TrackWidget.pivot = WidgetPivot.MiddleLeft;
            track.localPosition = Vector3.zero;
            thumb.localPosition = new Vector3(bb.x - fb.x + (ux - tx) * v, 0f, 0f);
        }
        else
        {
            tx = ux;
            ty = uy * m_ThumbSize;
            m_ThumbWidget.pivot = WidgetPivot.TopMiddle;
            m_TrackWidget.pivot = WidgetPivot.TopMiddle;
            track.localPosition = Vector3.zero;
            thumb.localPosition = new Vector3(0f, -bb.y + fb.y - (uy - ty) * v, 0f);
        }
        thumb.localScale = new Vector3(tx + fb.x + fb.z, ty + fb.y + fb.w, 1f);
        if (v > SnapMargin && v < 1f - SnapMargin)
            m_ThumbWidget.SnapToPixels();
    }
}
