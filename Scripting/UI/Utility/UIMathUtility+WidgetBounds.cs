// Widgets measured in space: the world corners of one widget, the box around the enabled
// widgets below a transform (in world space or another transform's space), and the screen
// distance from a pointer to a widget's outline.
using OrvelEngine;

public static partial class UIMathUtility
{
    const float LargestFloat = 3.40282347e38f;

    /// The padded rectangle's corners: top left, bottom left, bottom right, top right.
    public static Vector3[] WidgetWorldCorners(UIWidget w)
    {
        Vector2 e = w.unitExtent;
        Vector2 p = w.pivotShift;
        Vector4 d = w.unitPadding;
        float x0 = p.x * e.x - d.x;
        float y0 = p.y * e.y + d.y;
        float x1 = x0 + e.x + d.x + d.z;
        float y1 = y0 - e.y - d.y - d.w;
        Transform t = w.widgetTransform;
        return new Vector3[] {
            t.TransformPoint(new Vector3(x0, y0, 0f)),
            t.TransformPoint(new Vector3(x0, y1, 0f)),
            t.TransformPoint(new Vector3(x1, y1, 0f)),
            t.TransformPoint(new Vector3(x1, y0, 0f)),
        };
    }

    /// World box around every enabled widget on t and below it; a zero box at t without one.
    public static Bounds HierarchyWorldBounds(Transform t)
    {
        Bounds bounds;
        if (!EncloseWidgets(t, null, out bounds))
            return new Bounds(t.position, Vector3.zero);
        return bounds;
    }

    /// The box in root's local space; a zero box at the origin without an enabled widget.
    public static Bounds HierarchyBoundsIn(Transform root, Transform t)
    {
        Matrix4x4 m = root.worldToLocalMatrix;
        Bounds bounds;
        if (!EncloseWidgets(t, (Matrix4x4?)m, out bounds))
            return new Bounds(Vector3.zero, Vector3.zero);
        return bounds;
    }

    public static Bounds HierarchyBoundsIn(Transform t)
    {
        return HierarchyBoundsIn(t, t);
    }

    /// The box in root's space of the part of a nine-sliced image inside its slice border; the
    /// whole widget's box for other widgets.
    public static Bounds SliceInteriorBoundsIn(Transform root, UIWidget w)
    {
        UIImageWidget image = w as UIImageWidget;
        if (image == null || image.imageKind != UIImageKind.NineSliced)
            return HierarchyBoundsIn(root, w.widgetTransform);
        Matrix4x4 m = root.worldToLocalMatrix;
        Vector2 e = image.unitExtent;
        Vector2 p = image.pivotShift;
        Vector2 c = new Vector2((p.x + 0.5f) * e.x, (p.y - 0.5f) * e.y);
        Vector2 h = e * 0.5f;
        Transform t = image.widgetTransform;
        Vector3 s = t.localScale;
        Vector4 b = image.sliceBorder;
        if (s.x != 0f)
        {
            b.x /= s.x;
            b.z /= s.x;
        }
        if (s.y != 0f)
        {
            b.y /= s.y;
            b.w /= s.y;
        }
        float left = c.x - h.x + b.x;
        float right = c.x + h.x - b.z;
        float bottom = c.y - h.y + b.y;
        float top = c.y + h.y - b.w;
        Bounds bounds = new Bounds(m.MultiplyPointAffine(t.TransformPoint(new Vector3(left, bottom, 0f))), Vector3.zero);
        bounds.Encapsulate(m.MultiplyPointAffine(t.TransformPoint(new Vector3(left, top, 0f))));
        bounds.Encapsulate(m.MultiplyPointAffine(t.TransformPoint(new Vector3(right, top, 0f))));
        bounds.Encapsulate(m.MultiplyPointAffine(t.TransformPoint(new Vector3(right, bottom, 0f))));
        return bounds;
    }

    // The box around the unpadded rectangles of the enabled widgets, through m when given.
    static bool EncloseWidgets(Transform t, Matrix4x4? m, out Bounds bounds)
    {
        UIWidget[] widgets = t.GetComponentsInSubtree<UIWidget>();
        Vector3 min = new Vector3(LargestFloat, LargestFloat, LargestFloat);
        Vector3 max = new Vector3(-LargestFloat, -LargestFloat, -LargestFloat);
        bool any = false;
        for (int i = 0; i < widgets.Length; ++i)
        {
            UIWidget w = widgets[i];
            if (!w.enabled)
                continue;
            any = true;
            Vector2 e = w.unitExtent;
            Vector2 p = w.pivotShift;
            Vector2 c = new Vector2((p.x + 0.5f) * e.x, (p.y - 0.5f) * e.y);
            Vector2 h = e * 0.5f;
            Transform wt = w.widgetTransform;
            for (int corner = 0; corner < 4; ++corner)
            {
                float x = corner < 2 ? c.x - h.x : c.x + h.x;
                float y = (corner & 1) == 0 ? c.y - h.y : c.y + h.y;
                Vector3 point = wt.TransformPoint(new Vector3(x, y, 0f));
                if (m.HasValue)
                    point = m.Value.MultiplyPointAffine(point);
                max = Vector3.Max(max, point);
                min = Vector3.Min(min, point);
            }
        }
        if (!any)
        {
            bounds = new Bounds();
            return false;
        }
        bounds = new Bounds(min, Vector3.zero);
        bounds.Encapsulate(max);
        return true;
    }

    public static float SegmentDistance(Vector2 point, Vector2 a, Vector2 b)
    {
        Vector2 ab = b - a;
        float l2 = ab.sqrMagnitude;
        if (l2 == 0f)
            return (point - a).magnitude;
        float t = Vector2.Dot(point - a, ab) / l2;
        if (t < 0f)
            return (point - a).magnitude;
        if (t > 1f)
            return (point - b).magnitude;
        return (point - (a + t * ab)).magnitude;
    }

    /// 0 inside the quadrilateral, else the distance to its nearest edge.
    public static float QuadScreenDistance(Vector2[] corners, Vector2 point)
    {
        bool inside = false;
        int j = 4;
        for (int i = 0; i < 5; ++i)
        {
            Vector2 vi = corners[WrapIndex(i, 4)];
            Vector2 vj = corners[WrapIndex(j, 4)];
            if ((point.y < vi.y) != (point.y < vj.y) && point.x < (vj.x - vi.x) * (point.y - vi.y) / (vj.y - vi.y) + vi.x)
                inside = !inside;
            j = i;
        }
        if (inside)
            return 0f;
        float best = -1f;
        for (int k = 0; k < 4; ++k)
        {
            float d = SegmentDistance(point, corners[k], corners[WrapIndex(k + 1, 4)]);
            if (d < best || best < 0f)
                best = d;
        }
        return best;
    }

    public static float QuadWorldDistance(Vector3[] corners, Vector2 point, Camera camera)
    {
        Vector2[] screen = new Vector2[4];
        for (int i = 0; i < 4; ++i)
        {
            Vector3 s = camera.WorldToScreenPoint(corners[i]);
            screen[i] = new Vector2(s.x, s.y);
        }
        return QuadScreenDistance(screen, point);
    }
}
