// The map layers' detail follows the map's size on screen. The outlines carry a point every
// half map unit or so, which the map needs when a place fills the view; pulled back, hundreds of
// points fall into one pixel and every one of them still costs its fill, outline and fringe
// triangles. On the map root, this component measures the map units one pixel covers and builds
// each shown shape from every k-th point of its outline (k a power of two, so that a sample still
// covers about kPixelsPerSample pixels; the corners of the bridges to a part's holes stay) and
// with its anti-aliasing fringe only while the fringe is a visible part of a pixel wide. The shapes' points stay whole: a coarse build takes every k-th
// point for the build only and puts the outline back, so that bounds, framing and later refreshes
// see the whole outline. Shapes hidden when the level starts (the answer layers) are built at the
// coarsest detail and rebuilt as they are shown. Rebuilds after a change of scale are spread over
// frames by a budget of samples. Main thread only, like every script.
using System.Collections.Generic;
using OrvelEngine;
using OrvelVectorShapes;

public class MapDetail : MonoBehaviour
{
    /// A coarse build keeps about one sample per this many pixels of outline.
    public float pixelsPerSample = 1.5f;
    /// The fringe is drawn while it is at least this share of a pixel wide.
    public float smallestFringePixels = 0.25f;
    /// A coarse outline keeps at least this many points.
    public int fewestPoints = 8;
    /// Samples rebuilt per frame after a change of scale (at least one shape a frame).
    public int samplesPerFrame = 40000;

    // The scale step must move this far (in steps of a factor two) past its band to change, so
    // that a map held at the edge of a band is not rebuilt back and forth.
    const float kStepHysteresis = 0.15f;
    // The cost of a rebuild beyond its samples, in samples.
    const int kShapeCost = 64;
    const int kNoStep = int.MinValue;

    sealed class Entry
    {
        public VectorShape shape;
        public int points;
        public float segment;
        public float antialiasing;
        // The point stride and fringe width of the shape's last build.
        public int stride;
        public float builtAntialiasing;
        public bool hiddenBuild;
        // The outline and vertex count a hidden shape's first build set aside.
        public ShapeSplinePoint[] whole;
        public int vertexCount;
        // The bridge corners of the whole outline (null: none), found at its first coarse build.
        public bool[] corners;
        public bool cornersFound;
    }

    readonly List<Entry> entries = new List<Entry>();
    readonly List<Entry> hiddenBuilds = new List<Entry>();
    // Shapes whose first build is still to come from a coarse outline.
    readonly List<Entry> settingUp = new List<Entry>();
    int step = kNoStep;
    int cursor;
    int rebuilds;

    /// Shape builds made by this component since the level started.
    public int Rebuilds
    {
        get { return rebuilds; }
    }

    /// Whether every shown shape is built at the detail of the current scale.
    public bool Settled
    {
        get { return cursor >= entries.Count; }
    }

    /// Map units per pixel at the map's plane; 0 without a camera.
    public float MapUnitsPerPixel()
    {
        Camera camera = Camera.main;
        if (camera == null || camera.pixelHeight <= 0)
            return 0f;
        float scale = Mathf.Abs(transform.lossyScale.y);
        if (scale <= 0f)
            return 0f;
        float worldPerPixel;
        if (camera.orthographic)
        {
            worldPerPixel = 2f * camera.orthographicSize / camera.pixelHeight;
        }
        else
        {
            Transform eye = camera.transform;
            float depth = Mathf.Abs(Vector3.Dot(transform.position - eye.position, eye.forward));
            worldPerPixel = 2f * depth * (float)System.Math.Tan(camera.fieldOfView * 0.5f * Mathf.Deg2Rad) / camera.pixelHeight;
        }
        return worldPerPixel / scale;
    }

    void Awake()
    {
        foreach (string layerName in GameSceneNames.MapLayers)
        {
            Transform layer = transform.Find(layerName);
            if (layer == null)
                continue;
            foreach (VectorShape shape in layer.gameObject.GetComponentsInSubtree<VectorShape>(true))
                Add(shape);
        }
        // Every shape's first build (in its Start) is made at the detail of the view the level
        // starts with; the shapes that start hidden (the answer layers) at the coarsest, without
        // fringe. The whole outlines are put back after those builds.
        float unitsPerPixel = QuantizedUnitsPerPixel();
        foreach (Entry entry in entries)
        {
            VectorShape shape = entry.shape;
            if (shape.MeshBuildCount > 0)
                continue;
            int stride = 1;
            float antialiasing = entry.antialiasing;
            if (!shape.GetRendererEnabled())
            {
                entry.hiddenBuild = true;
                stride = CoarsestStride(entry);
                antialiasing = 0f;
                hiddenBuilds.Add(entry);
            }
            else if (unitsPerPixel > 0f)
            {
                Wanted(entry, unitsPerPixel, out stride, out antialiasing);
            }
            entry.stride = stride;
            entry.builtAntialiasing = antialiasing;
            shape.antialiasingWidth = antialiasing;
            if (stride > 1)
            {
                entry.whole = shape.spline.points;
                entry.vertexCount = shape.vertexCount;
                shape.spline.points = Coarse(entry, entry.whole, stride);
                shape.vertexCount = shape.spline.points.Length;
                settingUp.Add(entry);
            }
        }
    }

    static ShapeSplinePoint[] Coarse(Entry entry, ShapeSplinePoint[] whole, int stride)
    {
        if (!entry.cornersFound)
        {
            entry.corners = CoarseOutline.BridgeCorners(whole);
            entry.cornersFound = true;
        }
        return CoarseOutline.EveryKth(whole, stride, entry.corners);
    }

    // The whole outlines back after the level's first frame, in which the shapes made their first
    // (coarse) builds. The normal cache of such
    // a shape stays that of its coarse outline until its next full build; the map's shapes are
    // only ever rebuilt in full (RefreshMesh), which builds it anew.
    void RestoreStartedOutlines()
    {
        foreach (Entry entry in settingUp)
        {
            VectorShape shape = entry.shape;
            shape.spline.points = entry.whole;
            shape.vertexCount = entry.vertexCount;
            entry.whole = null;
            // A shape that has not started (its object inactive) will build in full.
            if (shape.MeshBuildCount == 0)
            {
                shape.antialiasingWidth = entry.antialiasing;
                entry.stride = 1;
                entry.builtAntialiasing = entry.antialiasing;
            }
        }
        settingUp.Clear();
    }

    void Add(VectorShape shape)
    {
        ShapeSplinePoint[] points = shape.spline != null ? shape.spline.points : null;
        if (points == null || points.Length < 3)
            return;
        float perimeter = 0f;
        for (int i = 0; i < points.Length; ++i)
            perimeter += Vector3.Distance(points[i].position, points[(i + 1) % points.Length].position);
        entries.Add(new Entry
        {
            shape = shape,
            points = points.Length,
            segment = perimeter / points.Length,
            antialiasing = shape.antialiasingWidth,
            stride = 1,
            builtAntialiasing = shape.antialiasingWidth,
        });
    }

    int CoarsestStride(Entry entry)
    {
        int stride = 1;
        while (entry.points / (2 * stride) >= fewestPoints)
            stride *= 2;
        return stride;
    }

    // The stride and fringe width the entry needs at map units per pixel `unitsPerPixel`.
    void Wanted(Entry entry, float unitsPerPixel, out int stride, out float antialiasing)
    {
        stride = 1;
        float reach = pixelsPerSample * unitsPerPixel;
        while (entry.points / (2 * stride) >= fewestPoints && 2 * stride * entry.segment <= reach)
            stride *= 2;
        antialiasing = entry.antialiasing >= smallestFringePixels * unitsPerPixel ? entry.antialiasing : 0f;
    }

    // Map units per pixel rounded down to a power of two; a new power starts a rebuild pass. 0
    // without a camera.
    float QuantizedUnitsPerPixel()
    {
        float unitsPerPixel = MapUnitsPerPixel();
        if (unitsPerPixel <= 0f)
            return 0f;
        float level = (float)System.Math.Log(unitsPerPixel, 2.0);
        if (step == kNoStep || level < step - kStepHysteresis || level > step + 1f + kStepHysteresis)
        {
            step = Mathf.FloorToInt(level);
            cursor = 0;
        }
        return Mathf.Pow(2f, step);
    }

    void LateUpdate()
    {
        RestoreStartedOutlines();
        float quantized = QuantizedUnitsPerPixel();
        if (quantized <= 0f)
            return;
        ShowRevealed(quantized);
        int budget = samplesPerFrame;
        while (cursor < entries.Count && budget > 0)
        {
            Entry entry = entries[cursor++];
            if (entry.hiddenBuild || !entry.shape.GetRendererEnabled() || !entry.shape.gameObject.activeInHierarchy)
                continue;
            int stride;
            float antialiasing;
            Wanted(entry, quantized, out stride, out antialiasing);
            if (stride == entry.stride && antialiasing == entry.builtAntialiasing)
                continue;
            Build(entry, stride, antialiasing);
            budget -= entry.points / stride + kShapeCost;
        }
    }

    // Hidden shapes the game has shown since: rebuilt at once, before the frame draws them.
    void ShowRevealed(float unitsPerPixel)
    {
        for (int i = hiddenBuilds.Count - 1; i >= 0; --i)
        {
            Entry entry = hiddenBuilds[i];
            if (entry.whole != null || !entry.shape.GetRendererEnabled())
                continue;
            hiddenBuilds.RemoveAt(i);
            entry.hiddenBuild = false;
            int stride;
            float antialiasing;
            Wanted(entry, unitsPerPixel, out stride, out antialiasing);
            Build(entry, stride, antialiasing);
        }
    }

    void Build(Entry entry, int stride, float antialiasing)
    {
        VectorShape shape = entry.shape;
        ShapeSpline spline = shape.spline;
        ShapeSplinePoint[] whole = spline.points;
        int vertexCount = shape.vertexCount;
        Vector3[] normals = spline.normalCache;
        shape.antialiasingWidth = antialiasing;
        if (stride > 1)
        {
            spline.points = Coarse(entry, whole, stride);
            shape.vertexCount = spline.points.Length;
        }
        shape.RefreshMesh();
        if (stride > 1)
        {
            spline.points = whole;
            shape.vertexCount = vertexCount;
            if (normals != null)
                spline.normalCache = normals;
        }
        entry.stride = stride;
        entry.builtAntialiasing = antialiasing;
        ++rebuilds;
    }
}
