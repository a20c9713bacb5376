// The base of everything the toolkit draws. A widget belongs to the nearest panel above it,
// keeps a colour, pivot and depth, and rebuilds its quads only when something changed: its
// subclass fills them in unit space (the rectangle from (0, 0) to (extent.x, -extent.y)), the
// base shifts them for the pivot and moves them into the panel's space. The panel batches them.
using System;
using OrvelEngine;

public class UIWidget : MonoBehaviour
{
    /// Effective alphas at or below this are not drawn.
    public const float InvisibleAlpha = 0.001f;
    /// Squared panel-space distance a corner must move to rebuild the quads (0.001 units).
    const float MovedSquaredDistance = 0.000001f;

    GameObject cachedObject;
    Transform cachedTransform;
    UIBatchPanel panelValue;
    public readonly UIWidgetGeometry geometry = new UIWidgetGeometry();
    [SerializeField] Color m_Color = Color.white;
    [SerializeField] WidgetPivot m_Pivot = WidgetPivot.Middle;
    [SerializeField] int m_Depth;
    bool changed = true;
    bool started;
    Matrix4x4 widgetToPanel;
    bool visibleInPanel = true;
    float lastAlpha;
    bool forcedVisible;
    Vector3 lastCornerA;
    Vector3 lastCornerB;

    /// Every enabled widget, in the order of enabling.
    public static readonly UIArrayList<UIWidget> enabledWidgets = new UIArrayList<UIWidget>();

    // Operations the subclasses give.

    /// Appends four vertices, texture coordinates and colours per quad, in unit space.
    public virtual void FillGeometry(UIArrayList<Vector3> vertices, UIArrayList<Vector2> texCoords, UIArrayList<Color32> colors)
    {
    }

    public virtual void OnWidgetStart()
    {
    }

    public virtual bool hasBorder
    {
        get { return false; }
    }

    /// Pixels: left, top, right, bottom.
    public virtual Vector4 sliceBorder
    {
        get { return Vector4.zero; }
    }

    /// Left, top, right, bottom, in units of the extent.
    public virtual Vector4 unitPadding
    {
        get { return Vector4.zero; }
    }

    public virtual Vector2 unitExtent
    {
        get { return Vector2.one; }
    }

    public virtual Texture texture
    {
        get
        {
            Material m = material;
            return m != null ? m.mainTexture : null;
        }
        set { throw new NotImplementedException(GetType().Name + " has no texture setter"); }
    }

    public virtual Material material
    {
        get { return null; }
        set { throw new NotImplementedException(GetType().Name + " has no material setter"); }
    }

    // Properties.

    public GameObject widgetObject
    {
        get
        {
            if (cachedObject == null)
                cachedObject = gameObject;
            return cachedObject;
        }
    }

    public Transform widgetTransform
    {
        get
        {
            if (cachedTransform == null)
                cachedTransform = transform;
            return cachedTransform;
        }
    }

    /// Joins a panel when there is none yet.
    public UIBatchPanel panel
    {
        get
        {
            if (panelValue == null)
                JoinPanel();
            return panelValue;
        }
        set { panelValue = value; }
    }

    /// The panel the widget is in now, without joining one.
    public UIBatchPanel currentPanel
    {
        get { return panelValue; }
    }

    /// Whether the quads are to be rebuilt at the next refresh.
    public bool isChanged
    {
        get { return changed; }
    }

    public Color color
    {
        get { return m_Color; }
        set
        {
            if (m_Color.Equals(value))
                return;
            m_Color = value;
            changed = true;
        }
    }

    public float alpha
    {
        get { return m_Color.a; }
        set { color = new Color(m_Color.r, m_Color.g, m_Color.b, value); }
    }

    /// The widget's alpha times its panel's.
    public float effectiveAlpha
    {
        get
        {
            if (panelValue == null)
                JoinPanel();
            return panelValue != null ? m_Color.a * panelValue.alpha : m_Color.a;
        }
    }

    public bool isDrawn
    {
        get { return visibleInPanel && effectiveAlpha > InvisibleAlpha; }
    }

    /// Keeps the widget's rectangle where it is on screen.
    public WidgetPivot pivot
    {
        get { return m_Pivot; }
        set
        {
            if (m_Pivot == value)
                return;
            Vector3 before = UIMathUtility.WidgetWorldCorners(this)[0];
            m_Pivot = value;
            changed = true;
            Vector3 after = UIMathUtility.WidgetWorldCorners(this)[0];
            Transform t = widgetTransform;
            Vector3 position = t.position;
            float z = t.localPosition.z;
            position.x += before.x - after.x;
            position.y += before.y - after.y;
            t.position = position;
            Vector3 local = t.localPosition;
            local.x = Mathf.Round(local.x);
            local.y = Mathf.Round(local.y);
            local.z = z;
            t.localPosition = local;
        }
    }

    public int depth
    {
        get { return m_Depth; }
        set
        {
            if (m_Depth == value)
                return;
            m_Depth = value;
            if (panelValue != null)
                panelValue.FlagMaterial(material, true);
        }
    }

    /// Where the pivot puts the rectangle, in units of the extent.
    public Vector2 pivotShift
    {
        get
        {
            Vector4 pad = unitPadding;
            int p = (int)m_Pivot;
            float x, y;
            if (p == 1 || p == 4 || p == 7)
                x = (pad.x - pad.z - 1f) * 0.5f;
            else if (p == 2 || p == 5 || p == 8)
                x = -1f - pad.z;
            else
                x = pad.x;
            if (p == 3 || p == 4 || p == 5)
                y = (pad.w - pad.y + 1f) * 0.5f;
            else if (p == 6 || p == 7 || p == 8)
                y = 1f + pad.w;
            else
                y = -pad.y;
            return new Vector2(x, y);
        }
    }

    // Operations.

    /// Marks the quads for rebuilding; outside play mode the widget also registers again.
    public virtual void Invalidate()
    {
        changed = true;
        if (!Application.isPlaying && panelValue != null && enabled && UIUtility.IsActiveInScene(gameObject) &&
            material != null)
        {
            panelValue.RegisterWidget(this);
            MatchPanelLayer();
        }
    }

    public void FlagChanged()
    {
        changed = true;
    }

    /// Whether a panel was joined.
    public bool JoinPanel()
    {
        if (panelValue == null && enabled && UIUtility.IsActiveInScene(gameObject) && material != null)
        {
            panelValue = UIBatchPanel.FindPanel(widgetTransform, started);
            if (panelValue != null)
            {
                MatchPanelLayer();
                panelValue.RegisterWidget(this);
                changed = true;
                return true;
            }
        }
        return false;
    }

    public void LeavePanel()
    {
        if (panelValue != null)
        {
            panelValue.UnregisterWidget(this);
            panelValue = null;
        }
    }

    /// After re-parenting: moves to the panel now above the widget.
    public void RecheckPanel()
    {
        if (panelValue == null)
            return;
        UIBatchPanel found = UIBatchPanel.FindPanel(widgetTransform);
        if (found != panelValue)
        {
            LeavePanel();
            JoinPanel();
        }
    }

    public void CheckParentPanel()
    {
        RecheckPanel();
    }

    public void MatchPanelLayer()
    {
        if (panelValue != null && panelValue.gameObject.layer != gameObject.layer)
        {
            Debug.LogWarning("A widget must be on its panel's layer: moved to layer " + panelValue.gameObject.layer, this);
            gameObject.layer = panelValue.gameObject.layer;
        }
    }

    /// The panel's once-a-frame check; whether the panel-space quads changed (rebuilt or cleared).
    public bool RefreshGeometry(UIBatchPanel p, bool forceVisible)
    {
        if (material == null || p == null)
            return false;
        panelValue = p;
        float alphaNow = effectiveAlpha;
        bool visibleByAlpha = alphaNow > InvisibleAlpha;
        bool visible = forceVisible || visibleInPanel;
        bool matrixDone = false;
        Transform t = widgetTransform;
        if (t.hasChanged)
        {
            t.hasChanged = false;
            if (!p.staticWidgets)
            {
                widgetToPanel = p.worldToLocal * t.localToWorldMatrix;
                matrixDone = true;
                Vector3 cornerA, cornerB;
                RectangleCorners(out cornerA, out cornerB);
                cornerA = widgetToPanel.MultiplyPointAffine(cornerA);
                cornerB = widgetToPanel.MultiplyPointAffine(cornerB);
                if (Vector3.SqrMagnitude(lastCornerA - cornerA) > MovedSquaredDistance ||
                    Vector3.SqrMagnitude(lastCornerB - cornerB) > MovedSquaredDistance)
                {
                    changed = true;
                    lastCornerA = cornerA;
                    lastCornerB = cornerB;
                }
            }
            if (visibleByAlpha || forcedVisible != forceVisible)
            {
                forcedVisible = forceVisible;
                visible = forceVisible || p.IsWidgetVisible(this);
            }
        }
        else if (visibleByAlpha && forcedVisible != forceVisible)
        {
            forcedVisible = forceVisible;
            visible = p.IsWidgetVisible(this);
        }

        if (visibleInPanel != visible)
        {
            visibleInPanel = visible;
            changed = true;
        }
        if (visibleInPanel && lastAlpha != alphaNow)
            changed = true;
        lastAlpha = alphaNow;

        if (!changed)
            return false;
        changed = false;

        if (isDrawn)
        {
            geometry.Empty();
            FillGeometry(geometry.vertices, geometry.texCoords, geometry.colors);
            if (geometry.isFilled)
            {
                Vector2 shift = pivotShift;
                Vector2 ext = unitExtent;
                if (!matrixDone)
                    widgetToPanel = p.worldToLocal * t.localToWorldMatrix;
                geometry.ShiftBy(new Vector3(shift.x * ext.x, shift.y * ext.y, 0f));
                geometry.ToPanelSpace(widgetToPanel);
            }
            return true;
        }
        if (geometry.isFilled)
        {
            geometry.Empty();
            return true;
        }
        return false;
    }

    // The rectangle's corners in widget-local units before the transform.
    void RectangleCorners(out Vector3 a, out Vector3 b)
    {
        Vector2 ext = unitExtent;
        Vector2 s = pivotShift;
        Vector4 pad = unitPadding;
        float x0 = s.x * ext.x - pad.x;
        float y0 = s.y * ext.y + pad.y;
        float x1 = x0 + ext.x + pad.x + pad.z;
        float y1 = y0 - ext.y - pad.y - pad.w;
        a = new Vector3(x0, y0, 0f);
        b = new Vector3(x1, y1, 0f);
    }

    public void AppendToBuffers(UIArrayList<Vector3> vertices, UIArrayList<Vector2> texCoords, UIArrayList<Color32> colors,
                                UIArrayList<Vector3> normals, UIArrayList<Vector4> tangents)
    {
        geometry.AppendTo(vertices, texCoords, colors, normals, tangents);
    }

    /// Whole-pixel size and position; an odd size centred on an axis lands its edges on pixels.
    public virtual void SnapToPixels()
    {
        Transform t = widgetTransform;
        Vector3 scale = t.localScale;
        int w = Mathf.RoundToInt(scale.x);
        int h = Mathf.RoundToInt(scale.y);
        Vector3 position = t.localPosition;
        position.z = Mathf.RoundToInt(position.z);
        int p = (int)m_Pivot;
        if (w % 2 == 1 && (p == 1 || p == 4 || p == 7))
            position.x = Mathf.Floor(position.x) + 0.5f;
        else
            position.x = Mathf.Round(position.x);
        if (h % 2 == 1 && (p == 3 || p == 4 || p == 5))
            position.y = Mathf.Ceil(position.y) - 0.5f;
        else
            position.y = Mathf.Round(position.y);
        t.localPosition = position;
        t.localScale = new Vector3(w, h, 1f);
    }

    public static int CompareDepth(UIWidget a, UIWidget b)
    {
        if (a.m_Depth > b.m_Depth)
            return 1;
        return a.m_Depth < b.m_Depth ? -1 : 0;
    }

    /// The widgets on the root or below it whose rectangle contains the screen point, highest
    /// depth first; none when no event camera handles the root's layer.
    public static UIArrayList<UIWidget> WidgetsUnderPoint(GameObject root, Vector2 screenPoint)
    {
        UIArrayList<UIWidget> result = new UIArrayList<UIWidget>();
        UICamera eventCamera = UICamera.CameraForLayer(root.layer);
        if (eventCamera == null)
            return result;
        Camera camera = eventCamera.GetEngineCamera();
        UIWidget[] widgets = root.GetComponentsInSubtree<UIWidget>();
        for (int i = 0; i < widgets.Length; ++i)
        {
            Vector3[] corners = UIMathUtility.WidgetWorldCorners(widgets[i]);
            if (UIMathUtility.QuadWorldDistance(corners, screenPoint, camera) == 0f)
                result.Append(widgets[i]);
        }
        result.SortWith((a, b) => CompareDepth(b, a));
        return result;
    }

    // Engine messages.

    protected virtual void Awake()
    {
        cachedObject = gameObject;
    }

    protected virtual void OnEnable()
    {
        enabledWidgets.Append(this);
        changed = true;
        panelValue = null;
    }

    void Start()
    {
        started = true;
        OnWidgetStart();
        JoinPanel();
    }

    /// Joins a panel when there is none; subclasses keep this step.
    public virtual void Update()
    {
        if (panelValue == null)
            JoinPanel();
    }

    protected virtual void OnDisable()
    {
        enabledWidgets.RemoveValue(this);
        LeavePanel();
    }

    protected virtual void OnDestroy()
    {
        LeavePanel();
    }
}
