// A panel's clipping: the rectangle in its local space (a zero width or height means the
// screen's), the area it gives once a frame, the visibility tests of widgets and points, the
// settings pushed to the draw calls, and the containment of dragged content.
using OrvelEngine;

public partial class UIBatchPanel
{
    /// For this long after the clipping rectangle moves, every widget counts as visible.
    public const float CullDelayAfterMove = 0.15f;
    /// Strength of the spring that brings a target back inside.
    public const float ConstrainSpringStrength = 13f;

    [SerializeField] ClipMode m_ClipMode = ClipMode.Off;
    /// Centre x, centre y, width, height in local units.
    [SerializeField] Vector4 m_ClipRect;
    [SerializeField] Vector2 m_ClipFeather = new Vector2(40f, 40f);
    Matrix4x4 worldToLocalValue = Matrix4x4.identity;
    float cullUntil;
    float frameTime;
    float matrixTime;
    Vector2 clipMinValue;
    Vector2 clipMaxValue;
    static readonly float[] cornerScratch = new float[4];

    public ClipMode clipMode
    {
        get { return m_ClipMode; }
        set
        {
            if (m_ClipMode == value)
                return;
            m_ClipMode = value;
            matrixTime = 0f;
            PushToDrawCalls();
        }
    }

    public Vector4 clipRect
    {
        get { return m_ClipRect; }
        set
        {
            if (!(m_ClipRect != value))
                return;
            cullUntil = cullUntil == 0f ? 0.001f : Time.realtimeSinceStartup + CullDelayAfterMove;
            m_ClipRect = value;
            matrixTime = 0f;
            PushToDrawCalls();
        }
    }

    public Vector2 clipFeather
    {
        get { return m_ClipFeather; }
        set
        {
            if (!(m_ClipFeather != value))
                return;
            m_ClipFeather = value;
            PushToDrawCalls();
        }
    }

    /// The panel transform's world-to-local matrix, refreshed once a frame.
    public Matrix4x4 worldToLocal
    {
        get { return worldToLocalValue; }
    }

    public Vector2 clipMin
    {
        get { return clipMinValue; }
    }

    public Vector2 clipMax
    {
        get { return clipMaxValue; }
    }

    public void RefreshClipBounds()
    {
        if (frameTime != 0f && matrixTime == frameTime)
            return;
        matrixTime = frameTime;
        worldToLocalValue = cachedTransform.worldToLocalMatrix;
        if (m_ClipMode == ClipMode.Off)
            return;
        Vector2 size = new Vector2(m_ClipRect.z, m_ClipRect.w);
        if (size.x == 0f)
            size.x = panelCamera != null ? panelCamera.pixelWidth : Screen.width;
        if (size.y == 0f)
            size.y = panelCamera != null ? panelCamera.pixelHeight : Screen.height;
        size *= 0.5f;
        clipMinValue = new Vector2(m_ClipRect.x - size.x, m_ClipRect.y - size.y);
        clipMaxValue = new Vector2(m_ClipRect.x + size.x, m_ClipRect.y + size.y);
    }

    /// The clipping settings and the panel's world pose onto every draw call.
    public void PushToDrawCalls()
    {
        Vector4 range = Vector4.zero;
        if (m_ClipMode != ClipMode.Off)
            range = new Vector4(m_ClipRect.x, m_ClipRect.y, m_ClipRect.z * 0.5f, m_ClipRect.w * 0.5f);
        if (range.z == 0f)
            range.z = Screen.width * 0.5f;
        if (range.w == 0f)
            range.w = Screen.height * 0.5f;
        int platform = (int)Application.platform;
        if (platform == 2 || platform == 5 || platform == 7)
        {
            range.x -= 0.5f;
            range.y += 0.5f;
        }
        Transform t = cachedTransform;
        int count = drawCalls.count;
        for (int i = 0; i < count; ++i)
        {
            UIMeshBatch dc = drawCalls.items[i];
            if (dc == null)
                continue;
            dc.clipMode = m_ClipMode;
            dc.clipRect = range;
            dc.clipFeather = m_ClipFeather;
            dc.depthPrepass = depthPrepass && m_ClipMode == ClipMode.Off;
            Transform dt = dc.batchTransform;
            dt.position = t.position;
            dt.rotation = t.rotation;
            dt.localScale = t.lossyScale;
        }
    }

    /// Whether the box of the four world points touches the clipping area.
    public bool AreCornersVisible(Vector3 a, Vector3 b, Vector3 c, Vector3 d)
    {
        RefreshClipBounds();
        a = worldToLocalValue.MultiplyPointAffine(a);
        b = worldToLocalValue.MultiplyPointAffine(b);
        c = worldToLocalValue.MultiplyPointAffine(c);
        d = worldToLocalValue.MultiplyPointAffine(d);
        cornerScratch[0] = a.x;
        cornerScratch[1] = b.x;
        cornerScratch[2] = c.x;
        cornerScratch[3] = d.x;
        float minX = Mathf.Min(cornerScratch);
        float maxX = Mathf.Max(cornerScratch);
        cornerScratch[0] = a.y;
        cornerScratch[1] = b.y;
        cornerScratch[2] = c.y;
        cornerScratch[3] = d.y;
        float minY = Mathf.Min(cornerScratch);
        float maxY = Mathf.Max(cornerScratch);
        return !(maxX < clipMinValue.x || maxY < clipMinValue.y || minX > clipMaxValue.x || minY > clipMaxValue.y);
    }

    public bool IsPointVisible(Vector3 worldPoint)
    {
        if (m_Alpha < UIWidget.InvisibleAlpha)
            return false;
        if (m_ClipMode == ClipMode.Off)
            return true;
        RefreshClipBounds();
        Vector3 p = worldToLocalValue.MultiplyPointAffine(worldPoint);
        return p.x >= clipMinValue.x && p.x <= clipMaxValue.x && p.y >= clipMinValue.y && p.y <= clipMaxValue.y;
    }

    public bool IsWidgetVisible(UIWidget w)
    {
        if (m_Alpha < UIWidget.InvisibleAlpha || !w.enabled || !UIUtility.IsActiveInScene(w.gameObject) ||
            w.color.a < UIWidget.InvisibleAlpha)
            return false;
        if (m_ClipMode == ClipMode.Off)
            return true;
        Vector2 ext = w.unitExtent;
        Vector2 o = Vector2.Scale(w.pivotShift, ext);
        Transform t = w.widgetTransform;
        return AreCornersVisible(t.TransformPoint(new Vector3(o.x + ext.x, o.y - ext.y, 0f)),
                                 t.TransformPoint(new Vector3(o.x + ext.x, o.y, 0f)),
                                 t.TransformPoint(new Vector3(o.x, o.y - ext.y, 0f)),
                                 t.TransformPoint(new Vector3(o.x, o.y, 0f)));
    }

    /// The offset that keeps the rectangle inside the clipping area (shrunk by the feather in
    /// Feather mode; a zero size is not replaced by the screen's here).
    public Vector3 ContainmentShift(Vector2 min, Vector2 max)
    {
        Vector2 half = new Vector2(m_ClipRect.z * 0.5f, m_ClipRect.w * 0.5f);
        Vector2 areaMin = new Vector2(m_ClipRect.x - half.x, m_ClipRect.y - half.y);
        Vector2 areaMax = new Vector2(m_ClipRect.x + half.x, m_ClipRect.y + half.y);
        if (m_ClipMode == ClipMode.Feather)
        {
            areaMin += m_ClipFeather;
            areaMax -= m_ClipFeather;
        }
        Vector2 offset = UIMathUtility.ContainmentOffset(min, max, areaMin, areaMax);
        return new Vector3(offset.x, offset.y, 0f);
    }

    /// Brings the target's bounds inside the clipping area, at once or on a real-time spring;
    /// whether it had to.
    public bool ConstrainTarget(Transform target, ref Bounds bounds, bool immediate)
    {
        Vector3 offset = ContainmentShift(new Vector2(bounds.min.x, bounds.min.y), new Vector2(bounds.max.x, bounds.max.y));
        if (!(offset.magnitude > 0f))
            return false;
        if (immediate)
        {
            target.localPosition += offset;
            bounds.center += offset;
            SpringPosition running = target.GetComponent<SpringPosition>();
            if (running != null)
                running.enabled = false;
        }
        else
        {
            SpringPosition spring = SpringPosition.BeginOn(target.gameObject, target.localPosition + offset, ConstrainSpringStrength);
            spring.useRealTime = true;
            spring.useWorldSpace = false;
        }
        return true;
    }

    public bool ConstrainTarget(Transform target, bool immediate)
    {
        Bounds bounds = UIMathUtility.HierarchyBoundsIn(cachedTransform, target);
        return ConstrainTarget(target, ref bounds, immediate);
    }
}
