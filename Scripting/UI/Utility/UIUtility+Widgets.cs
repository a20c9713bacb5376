// The toolkit's helpers that work on widgets: widgets created at the next free depth, colliders
// fitted to widgets, pixel snapping of hierarchies and panel checks after re-parenting.
using OrvelEngine;
using Object = OrvelEngine.Object;

public static partial class UIUtility
{
    /// Widgets created by code are this many units large.
    static readonly Vector3 CreatedWidgetScale = new Vector3(100f, 100f, 1f);
    /// A fitted collider moves this far towards the camera per depth step.
    const float ColliderDepthStep = 0.25f;

    /// A new widget child at the next free depth, 100 x 100 units, on the parent's layer.
    public static T CreateWidget<T>(GameObject go) where T : UIWidget
    {
        int depth = NextFreeDepth(go);
        T widget = CreateChildWith<T>(go);
        widget.depth = depth;
        Transform t = widget.transform;
        t.localPosition = Vector3.zero;
        t.localRotation = Quaternion.identity;
        t.localScale = CreatedWidgetScale;
        widget.gameObject.layer = go.layer;
        return widget;
    }

    /// A new image of the atlas entry under the object: nine-sliced when the entry has a border,
    /// stretched otherwise (also when the atlas or the entry is missing).
    public static UIImageWidget CreateImage(GameObject go, UIImageAtlas atlas, string entryName)
    {
        UIAtlasEntry entry = atlas != null ? atlas.LookupEntry(entryName) : null;
        UIImageWidget image = CreateWidget<UIImageWidget>(go);
        bool sliced = entry != null && entry.innerRect != entry.outerRect;
        image.imageKind = sliced ? UIImageKind.NineSliced : UIImageKind.Stretched;
        image.imageAtlas = atlas;
        image.imageName = entryName;
        return image;
    }

    /// One more than the highest depth among the active widgets on the object and below it.
    public static int NextFreeDepth(GameObject go)
    {
        int highest = -1;
        UIWidget[] widgets = go.GetComponentsInSubtree<UIWidget>();
        for (int i = 0; i < widgets.Length; ++i)
            highest = Mathf.Max(highest, widgets[i].depth);
        return highest + 1;
    }

    /// A trigger box collider around the enabled widgets under the object, moved towards the
    /// camera by its depth; another kind of collider is replaced.
    public static BoxCollider FitBoxCollider(GameObject go)
    {
        if (go == null)
            return null;
        Collider c = go.GetComponent<Collider>();
        BoxCollider box = c as BoxCollider;
        if (box == null)
        {
            if (c != null)
            {
                if (Application.isPlaying)
                    Object.Destroy(c);
                else
                    Object.DestroyImmediate(c);
            }
            box = go.AddComponent<BoxCollider>();
        }
        int depth = NextFreeDepth(go);
        Bounds b = UIMathUtility.HierarchyBoundsIn(go.transform);
        box.isTrigger = true;
        box.center = b.center + Vector3.back * (depth * ColliderDepthStep);
        box.size = new Vector3(b.size.x, b.size.y, 0f);
        return box;
    }

    /// Widgets snap themselves (their children are left); other objects round their position
    /// and scale and go on to their children. Only a pose that changes is set: each set tells the
    /// whole hierarchy below.
    public static void SnapHierarchyToPixels(Transform t)
    {
        WalkHierarchy(t, delegate(Transform at) {
            UIWidget widget = at.GetComponent<UIWidget>();
            if (widget != null)
            {
                widget.SnapToPixels();
                return false;
            }
            Vector3 position = at.localPosition;
            Vector3 rounded = RoundComponents(position);
            if (!rounded.Equals(position))
                at.localPosition = rounded;
            Vector3 scale = at.localScale;
            rounded = RoundComponents(scale);
            if (!rounded.Equals(scale))
                at.localScale = rounded;
            return true;
        });
    }

    public static void RecheckWidgetPanels(GameObject go)
    {
        UIWidget[] widgets = go.GetComponentsInSubtree<UIWidget>();
        for (int i = 0; i < widgets.Length; ++i)
            widgets[i].RecheckPanel();
    }
}
