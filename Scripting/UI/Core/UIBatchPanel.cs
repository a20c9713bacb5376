// Turns the widgets below it into draw calls: once a frame, in the late-update pass, it asks
// each widget whether its quads changed, re-sorts the widgets by depth when asked, and rebuilds
// one draw call per changed material from the panel-space quads of every drawn widget of that
// material, in depth order. Its alpha multiplies its widgets'; its clipping is in
// UIBatchPanel+Clipping.cs.
using System;
using OrvelEngine;
using Object = OrvelEngine.Object;

public partial class UIBatchPanel : MonoBehaviour
{
    /// The lowest render-queue offset a panel made by FindPanel gives its draw calls.
    public const int LowestQueueOffset = -100;
    const string DrawCallNamePrefix = "_UIDrawCall [";
    const string DrawCallNameSuffix = "]";
    const int ShownDrawCallHideFlags = 12;
    const int HiddenDrawCallHideFlags = 13;

    /// Called after the widget checks of a frame in which a material changed.
    public Action changeCallback;
    readonly UIArrayList<UIWidget> widgets = new UIArrayList<UIWidget>();
    readonly UIArrayList<Material> changedMaterials = new UIArrayList<Material>();
    readonly UIArrayList<UIMeshBatch> drawCalls = new UIArrayList<UIMeshBatch>();
    readonly UIArrayList<Vector3> vertices = new UIArrayList<Vector3>();
    readonly UIArrayList<Vector3> normals = new UIArrayList<Vector3>();
    readonly UIArrayList<Vector4> tangents = new UIArrayList<Vector4>();
    readonly UIArrayList<Vector2> texCoords = new UIArrayList<Vector2>();
    readonly UIArrayList<Color32> colors = new UIArrayList<Color32>();
    GameObject panelObject;
    Transform panelTransform;
    Camera panelCamera;
    UIBatchPanel[] childPanels;
    /// Draw calls take the highest widget depth as render-queue offset (panels made by FindPanel).
    public bool depthToQueue;
    public bool withNormals;
    /// A depth-only pass first, while clipping is off.
    public bool depthPrepass;
    /// Widgets are not tested for movement.
    public bool staticWidgets;
    public bool cullWhileMoving;
    [SerializeField] float m_Alpha = 1f;
    [SerializeField] DrawCallDisplay m_DrawCallDisplay = DrawCallDisplay.HideObjects;
    int renderLayer = -1;
    bool sortPending;

    public float alpha
    {
        get { return m_Alpha; }
        set
        {
            float clamped = Mathf.Clamp01(value);
            if (m_Alpha == clamped)
                return;
            m_Alpha = clamped;
            for (int i = 0; i < drawCalls.count; ++i)
                if (drawCalls.items[i] != null)
                    FlagMaterial(drawCalls.items[i].baseMaterial, false);
            for (int i = 0; i < widgets.count; ++i)
                if (widgets.items[i] != null)
                    widgets.items[i].FlagChanged();
        }
    }

    public void SetAlphaAll(float value, bool rescan)
    {
        if (rescan || childPanels == null)
            childPanels = GetComponentsInSubtree<UIBatchPanel>(true);
        for (int i = 0; i < childPanels.Length; ++i)
            if (childPanels[i] != null)
                childPanels[i].alpha = value;
    }

    public UIArrayList<UIWidget> widgetList
    {
        get { return widgets; }
    }

    /// The draw calls, destroyed ones removed first.
    public UIArrayList<UIMeshBatch> batches
    {
        get
        {
            for (int i = drawCalls.count - 1; i >= 0; --i)
                if (drawCalls.items[i] == null)
                    drawCalls.RemoveAtIndex(i);
            return drawCalls;
        }
    }

    public DrawCallDisplay drawCallDisplay
    {
        get { return m_DrawCallDisplay; }
        set
        {
            if (m_DrawCallDisplay == value)
                return;
            m_DrawCallDisplay = value;
            UIArrayList<UIMeshBatch> list = batches;
            for (int i = 0; i < list.count; ++i)
            {
                GameObject go = list.items[i].gameObject;
                UIUtility.SetObjectActive(go, false);
                go.hideFlags = value == DrawCallDisplay.ShowObjects ? ShownDrawCallHideFlags : HiddenDrawCallHideFlags;
                UIUtility.SetObjectActive(go, true);
            }
        }
    }

    GameObject cachedObject
    {
        get
        {
            if (panelObject == null)
                panelObject = gameObject;
            return panelObject;
        }
    }

    Transform cachedTransform
    {
        get
        {
            if (panelTransform == null)
                panelTransform = transform;
            return panelTransform;
        }
    }

    public void RegisterWidget(UIWidget w)
    {
        if (w == null || widgets.Includes(w))
            return;
        widgets.Append(w);
        Material m = w.material;
        if (m != null && !changedMaterials.Includes(m))
            changedMaterials.Append(m);
        sortPending = true;
    }

    public void UnregisterWidget(UIWidget w)
    {
        if (w == null || !widgets.RemoveValue(w))
            return;
        Material m = w.material;
        if (m != null)
            changedMaterials.Append(m);
    }

    public void FlagMaterial(Material m, bool resort)
    {
        if (m == null)
            return;
        if (resort)
            sortPending = true;
        if (!changedMaterials.Includes(m))
            changedMaterials.Append(m);
    }

    public UIMeshBatch DrawCallFor(Material m, bool create)
    {
        UIArrayList<UIMeshBatch> list = batches;
        for (int i = 0; i < list.count; ++i)
            if (list.items[i].baseMaterial == m)
                return list.items[i];
        if (!create)
            return null;
        GameObject go = new GameObject(DrawCallNamePrefix + m.name + DrawCallNameSuffix);
        Object.DontDestroyOnLoad(go);
        go.layer = cachedObject.layer;
        UIMeshBatch drawCall = go.AddComponent<UIMeshBatch>();
        drawCall.baseMaterial = m;
        drawCalls.Append(drawCall);
        return drawCall;
    }

    /// The panel on t or its nearest ancestor; with create, one is added to the topmost
    /// ancestor when there is none (never to t itself).
    public static UIBatchPanel FindPanel(Transform t, bool create)
    {
        Transform at = t;
        UIBatchPanel found = null;
        bool moved = false;
        while (true)
        {
            found = at.GetComponent<UIBatchPanel>();
            if (found != null || at.parent == null)
                break;
            at = at.parent;
            moved = true;
        }
        if (found == null && create && moved)
        {
            found = at.gameObject.AddComponent<UIBatchPanel>();
            found.depthToQueue = true;
            SetLayerBelow(found.cachedTransform, found.cachedObject.layer);
        }
        return found;
    }

    public static UIBatchPanel FindPanel(Transform t)
    {
        return FindPanel(t, true);
    }

    /// Gives the widgets below t the layer, skipping branches with a panel of their own.
    public static void SetLayerBelow(Transform t, int layer)
    {
        UIUtility.WalkHierarchy(t, delegate(Transform at) {
            if (at == t)
                return true;
            if (at.GetComponent<UIBatchPanel>() != null)
                return false;
            if (at.GetComponent<UIWidget>() != null)
                at.gameObject.layer = layer;
            return true;
        });
    }

    /// The engine camera that draws a layer for the toolkit: the event camera's of the layer,
    /// else the first camera that draws it.
    public static Camera CameraForLayer(int layer)
    {
        UICamera eventCamera = UICamera.CameraForLayer(layer);
        Camera engineCamera = eventCamera != null ? eventCamera.GetEngineCamera() : null;
        return engineCamera != null ? engineCamera : UIUtility.CameraDrawingLayer(layer);
    }

    /// Builds the panel now instead of at the end of the frame.
    public void RefreshNow()
    {
        UIWidget[] found = GetComponentsInSubtree<UIWidget>();
        for (int i = 0; i < found.Length; ++i)
            found[i].Update();
        LateUpdate();
    }

    void Awake()
    {
        panelObject = gameObject;
        panelTransform = transform;
    }

    void Start()
    {
        renderLayer = cachedObject.layer;
        panelCamera = CameraForLayer(renderLayer);
    }

    void OnEnable()
    {
        for (int i = 0; i < widgets.count;)
        {
            UIWidget w = widgets.items[i];
            if (w == null)
            {
                widgets.RemoveAtIndex(i);
                continue;
            }
            FlagMaterial(w.material, true);
            ++i;
        }
    }

    void OnDisable()
    {
        for (int i = drawCalls.count - 1; i >= 0; --i)
            if (drawCalls.items[i] != null)
                UIUtility.DestroyEditorAware(drawCalls.items[i].gameObject);
        drawCalls.FreeStorage();
        changedMaterials.FreeStorage();
    }

    void LateUpdate()
    {
        frameTime = Time.realtimeSinceStartup;
        RefreshClipBounds();
        int layer = cachedObject.layer;
        if (renderLayer != layer)
        {
            renderLayer = layer;
            panelCamera = CameraForLayer(layer);
            SetLayerBelow(cachedTransform, layer);
            for (int i = 0; i < drawCalls.count; ++i)
                if (drawCalls.items[i] != null)
                    drawCalls.items[i].gameObject.layer = layer;
        }
        bool forceVisible = !cullWhileMoving && (m_ClipMode == ClipMode.Off || frameTime < cullUntil);
        int count = widgets.count;
        for (int i = 0; i < count && i < widgets.count; ++i)
        {
            UIWidget w = widgets.items[i];
            if (w != null && w.RefreshGeometry(this, forceVisible))
            {
                Material m = w.material;
                if (!changedMaterials.Includes(m))
                    changedMaterials.Append(m);
            }
        }
        if (changedMaterials.count > 0 && changeCallback != null)
            changeCallback();
        if (sortPending)
        {
            sortPending = false;
            widgets.SortWith(UIWidget.CompareDepth);
        }
        int changedCount = changedMaterials.count;
        for (int i = 0; i < changedCount; ++i)
            RebuildMaterial(changedMaterials.items[i]);
        PushToDrawCalls();
        changedMaterials.MakeEmpty();
    }

    void RebuildMaterial(Material m)
    {
        int maxDepth = LowestQueueOffset;
        UIArrayList<Vector3> n = withNormals ? normals : null;
        UIArrayList<Vector4> t = withNormals ? tangents : null;
        for (int i = 0; i < widgets.count;)
        {
            UIWidget w = widgets.items[i];
            if (w == null)
            {
                widgets.RemoveAtIndex(i);
                continue;
            }
            if (w.material != m || !w.isDrawn)
            {
                ++i;
                continue;
            }
            if (w.panel != this)
            {
                widgets.RemoveAtIndex(i);
                continue;
            }
            maxDepth = Math.Max(maxDepth, w.depth);
            w.AppendToBuffers(vertices, texCoords, colors, n, t);
            ++i;
        }
        if (vertices.count > 0)
        {
            UIMeshBatch dc = DrawCallFor(m, true);
            dc.depthPrepass = depthPrepass && m_ClipMode == ClipMode.Off;
            dc.queueOffset = depthToQueue ? maxDepth : 0;
            dc.SetGeometry(vertices, n, t, texCoords, colors);
            dc.drawTexture = m.mainTexture;
        }
        else
        {
            UIMeshBatch dc = DrawCallFor(m, false);
            if (dc != null)
            {
                drawCalls.RemoveValue(dc);
                UIUtility.DestroyEditorAware(dc.gameObject);
            }
        }
        vertices.MakeEmpty();
        normals.MakeEmpty();
        tangents.MakeEmpty();
        texCoords.MakeEmpty();
        colors.MakeEmpty();
    }
}
