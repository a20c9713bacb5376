// A widget showing one named entry of an image atlas, stretched, nine-sliced, tiled or partly.
// The entry is bound lazily: setters forget it and the next lookup binds again, and a name the
// atlas does not hold keeps the last texture rectangles. Main thread only.
using OrvelEngine;

public class UIImageWidget : UIWidget
{
    [SerializeField] UIImageAtlas m_ImageAtlas;
    [SerializeField] string m_ImageName;
    UIAtlasEntry boundEntry;
    [SerializeField] bool m_DrawCentre = true;
    [SerializeField] UIImageKind m_ImageKind = UIImageKind.Stretched;
    [SerializeField] UIPartialMode m_PartialMode = UIPartialMode.Sweep360;
    [SerializeField] float m_PartialAmount = 1f;
    [SerializeField] bool m_ReversePartial;
    Rect centreRect;
    Rect centreUVValue;
    Rect frameRect;
    Rect frameUVValue;
    Vector3 trackedScale = Vector3.one;
    bool entryBound;

    public UIImageAtlas imageAtlas
    {
        get { return m_ImageAtlas; }
        set
        {
            if (m_ImageAtlas == value)
                return;
            LeavePanel();
            m_ImageAtlas = value;
            entryBound = false;
            boundEntry = null;
            if (string.IsNullOrEmpty(m_ImageName) && m_ImageAtlas != null && m_ImageAtlas.entries.Count > 0)
            {
                BindEntry(m_ImageAtlas.entries[0]);
            }
            if (!string.IsNullOrEmpty(m_ImageName))
            {
                string name = m_ImageName;
                m_ImageName = "";
                imageName = name;
                Invalidate();
                RefreshTexCoords(true);
            }
        }
    }

    public string imageName
    {
        get { return m_ImageName; }
        set
        {
            if (string.IsNullOrEmpty(value))
            {
                if (string.IsNullOrEmpty(m_ImageName))
                    return;
                m_ImageName = "";
                boundEntry = null;
                FlagChanged();
                entryBound = false;
                return;
            }
            if (string.CompareOrdinal(m_ImageName, value) == 0)
                return;
            m_ImageName = value;
            boundEntry = null;
            FlagChanged();
            entryBound = false;
            if (HasEntry)
                RefreshTexCoords(true);
        }
    }

    public bool HasEntry
    {
        get { return FindEntry() != null; }
    }

    /// The bound atlas entry, looked up when the binding was forgotten.
    public UIAtlasEntry FindEntry()
    {
        if (!entryBound)
            boundEntry = null;
        if (boundEntry != null || m_ImageAtlas == null)
            return boundEntry;
        if (!string.IsNullOrEmpty(m_ImageName))
        {
            UIAtlasEntry found = m_ImageAtlas.LookupEntry(m_ImageName);
            if (found == null)
                return null;
            BindEntry(found);
        }
        if (boundEntry == null && m_ImageAtlas.entries.Count > 0)
        {
            BindEntry(m_ImageAtlas.entries[0]);
        }
        if (boundEntry != null)
            RefreshTexCoords(true);
        return boundEntry;
    }

    public void BindEntry(UIAtlasEntry entry)
    {
        FlagChanged();
        entryBound = true;
        if (entry != null)
        {
            boundEntry = entry;
            m_ImageName = entry.entryName;
        }
        else
        {
            m_ImageName = boundEntry != null ? boundEntry.entryName : "";
            boundEntry = null;
        }
    }

    public Rect centreUV
    {
        get
        {
            RefreshTexCoords(false);
            return centreUVValue;
        }
    }

    public Rect frameUV
    {
        get
        {
            RefreshTexCoords(false);
            return frameUVValue;
        }
    }

    public bool drawCentre
    {
        get { return m_DrawCentre; }
        set
        {
            if (m_DrawCentre == value)
                return;
            m_DrawCentre = value;
            Invalidate();
        }
    }

    public virtual UIImageKind imageKind
    {
        get { return m_ImageKind; }
        set
        {
            if (m_ImageKind == value)
                return;
            m_ImageKind = value;
            Invalidate();
        }
    }

    public UIPartialMode partialMode
    {
        get { return m_PartialMode; }
        set
        {
            if (m_PartialMode == value)
                return;
            m_PartialMode = value;
            FlagChanged();
        }
    }

    /// A fraction in [0, 1]; other values are clamped.
    public float partialAmount
    {
        get { return m_PartialAmount; }
        set
        {
            float clamped = Mathf.Clamp01(value);
            if (m_PartialAmount == clamped)
                return;
            m_PartialAmount = clamped;
            FlagChanged();
        }
    }

    public bool reversePartial
    {
        get { return m_ReversePartial; }
        set
        {
            if (m_ReversePartial == value)
                return;
            m_ReversePartial = value;
            FlagChanged();
        }
    }

    public override Material material
    {
        get { return m_ImageAtlas != null ? m_ImageAtlas.atlasMaterial : null; }
    }

    public override bool hasBorder
    {
        get { return imageKind == UIImageKind.NineSliced; }
    }

    /// Border widths in pixels (left, top, right, bottom) times the atlas's pixel scale.
    public override Vector4 sliceBorder
    {
        get
        {
            if (imageKind != UIImageKind.NineSliced)
                return base.sliceBorder;
            UIAtlasEntry entry = FindEntry();
            if (entry == null)
                return Vector4.zero;
            Rect outer = entry.outerRect;
            Rect inner = entry.innerRect;
            Texture tex = texture;
            if (m_ImageAtlas.entryUnits == UIAtlasUnits.UVUnits && tex != null)
            {
                outer = UIMathUtility.UVRectToPixels(outer, tex.width, tex.height, true);
                inner = UIMathUtility.UVRectToPixels(inner, tex.width, tex.height, true);
            }
            float s = m_ImageAtlas.pixelScale;
            return new Vector4(inner.x - outer.x, inner.y - outer.y, outer.xMax - inner.xMax, outer.yMax - inner.yMax) * s;
        }
    }

    public override Vector4 unitPadding
    {
        get
        {
            UIAtlasEntry entry = FindEntry();
            if (entry != null && imageKind == UIImageKind.Stretched)
                return new Vector4(entry.padLeft, entry.padTop, entry.padRight, entry.padBottom);
            return base.unitPadding;
        }
    }

    public override void OnWidgetStart()
    {
        if (m_ImageAtlas != null)
            RefreshTexCoords(true);
    }

    public override void Update()
    {
        base.Update();
        if (!isChanged && entryBound)
            RefreshTexCoords(false);
        else
        {
            entryBound = true;
            FlagChanged();
            RefreshTexCoords(true);
        }
    }

    /// Keeps the texture rectangles of the bound entry; a forced refresh reads them again.
    public virtual void RefreshTexCoords(bool force)
    {
        UIImageKind kind = imageKind;
        if (kind == UIImageKind.NineSliced || kind == UIImageKind.Repeated)
        {
            Vector3 scale = widgetTransform.localScale;
            if (scale != trackedScale)
            {
                trackedScale = scale;
                FlagChanged();
            }
        }
        if (!HasEntry || !force)
            return;
        Texture tex = texture;
        if (tex == null)
            return;
        centreRect = boundEntry.innerRect;
        frameRect = boundEntry.outerRect;
        centreUVValue = centreRect;
        frameUVValue = frameRect;
        if (m_ImageAtlas.entryUnits == UIAtlasUnits.PixelUnits)
        {
            frameUVValue = UIMathUtility.PixelRectToUV(frameUVValue, tex.width, tex.height);
            centreUVValue = UIMathUtility.PixelRectToUV(centreUVValue, tex.width, tex.height);
        }
    }

    public override void SnapToPixels()
    {
        if (!HasEntry)
            return;
        RefreshTexCoords(false);
        Transform t = widgetTransform;
        Vector3 position = t.localPosition;
        Vector3 scale = t.localScale;
        UIImageKind kind = imageKind;
        if (kind == UIImageKind.NineSliced || kind == UIImageKind.Repeated)
        {
            t.localPosition = new Vector3(Mathf.Round(position.x), Mathf.Round(position.y), Mathf.Round(position.z));
            if (kind == UIImageKind.NineSliced)
                t.localScale = new Vector3(2f * Mathf.Round(scale.x * 0.5f), 2f * Mathf.Round(scale.y * 0.5f), 1f);
            else
                t.localScale = new Vector3(Mathf.Round(scale.x), Mathf.Round(scale.y), 1f);
            return;
        }
        Texture tex = texture;
        if (tex != null)
        {
            Rect pixels = UIMathUtility.UVRectToPixels(frameUVValue, tex.width, tex.height, true);
            float s = m_ImageAtlas.pixelScale;
            scale = new Vector3(Mathf.Round(pixels.width * s) * SignOf(scale.x),
                                Mathf.Round(pixels.height * s) * SignOf(scale.y), 1f);
            t.localScale = scale;
        }
        int w = Mathf.RoundToInt(Mathf.Abs(scale.x) * (1f + boundEntry.padLeft + boundEntry.padRight));
        int h = Mathf.RoundToInt(Mathf.Abs(scale.y) * (1f + boundEntry.padTop + boundEntry.padBottom));
        position.x = QuarterCeilingFloor(position.x);
        position.y = QuarterCeilingFloor(position.y);
        position.z = Mathf.Round(position.z);
        WidgetPivot p = pivot;
        if (w % 2 == 1 && (p == WidgetPivot.TopMiddle || p == WidgetPivot.Middle || p == WidgetPivot.BottomMiddle))
            position.x += 0.5f;
        if (h % 2 == 1 && (p == WidgetPivot.MiddleLeft || p == WidgetPivot.Middle || p == WidgetPivot.MiddleRight))
            position.y += 0.5f;
        t.localPosition = position;
    }

    static float SignOf(float value)
    {
        return value < 0f ? -1f : 1f;
    }

    /// floor(ceil(4 × value) / 4) in whole numbers.
    static float QuarterCeilingFloor(float value)
    {
        return (float)(Mathf.CeilToInt(4f * value) >> 2);
    }

    public override void FillGeometry(UIArrayList<Vector3> vertices, UIArrayList<Vector2> texCoords,
                                      UIArrayList<Color32> colors)
    {
        Color32 vertexColor = VertexColor();
        switch (imageKind)
        {
            case UIImageKind.Stretched:
                UIImageGeometry.FillStretched(frameUVValue, vertexColor, vertices, texCoords, colors);
                break;
            case UIImageKind.NineSliced:
                FillNineSliced(vertexColor, vertices, texCoords, colors);
                break;
            case UIImageKind.Repeated:
                FillRepeated(vertexColor, vertices, texCoords, colors);
                break;
            case UIImageKind.Partial:
                UIImageGeometry.FillPartial(frameUVValue, m_PartialMode, m_PartialAmount, m_ReversePartial, vertexColor,
                                            vertices, texCoords, colors);
                break;
        }
    }

    void FillNineSliced(Color32 vertexColor, UIArrayList<Vector3> vertices, UIArrayList<Vector2> texCoords,
                        UIArrayList<Color32> colors)
    {
        Texture tex = texture;
        Vector2 size = tex != null ? new Vector2(tex.width, tex.height) : Vector2.zero;
        WidgetPivot p = pivot;
        bool right = p == WidgetPivot.TopRight || p == WidgetPivot.MiddleRight || p == WidgetPivot.BottomRight;
        bool bottom = p == WidgetPivot.BottomLeft || p == WidgetPivot.BottomMiddle || p == WidgetPivot.BottomRight;
        Vector3 scale = widgetTransform.localScale;
        UIImageGeometry.FillNineSliced(frameUVValue, centreUVValue, size, AtlasPixelScale(), new Vector2(scale.x, scale.y),
                                       right, bottom, m_DrawCentre, vertexColor, vertices, texCoords, colors);
    }

    void FillRepeated(Color32 vertexColor, UIArrayList<Vector3> vertices, UIArrayList<Vector2> texCoords,
                      UIArrayList<Color32> colors)
    {
        Material m = material;
        Texture tex = m != null ? m.mainTexture : null;
        if (tex == null)
            return;
        Rect tile = centreRect;
        if (m_ImageAtlas.entryUnits == UIAtlasUnits.UVUnits)
            tile = UIMathUtility.UVRectToPixels(tile, tex.width, tex.height, true);
        Vector3 scale = widgetTransform.localScale;
        UIImageGeometry.TilingOutcome outcome = UIImageGeometry.FillRepeated(
            tile, new Vector2(tex.width, tex.height), AtlasPixelScale(), new Vector2(scale.x, scale.y), vertexColor,
            vertices, texCoords, colors);
        if (outcome == UIImageGeometry.TilingOutcome.TileTooSmall)
            Debug.LogWarning("The repeated image " + UIUtility.HierarchyPath(gameObject) +
                             " has a tile too small to draw; it is tiled coarser", this);
        else if (outcome == UIImageGeometry.TilingOutcome.TooManyTiles)
            Debug.LogWarning("The repeated image " + UIUtility.HierarchyPath(gameObject) + " would need more than " +
                             UIImageGeometry.MaxRepeatedTiles + " tiles; it is tiled coarser", this);
    }

    float AtlasPixelScale()
    {
        return m_ImageAtlas != null ? m_ImageAtlas.pixelScale : 1f;
    }

    /// The widget's colour with its panel's alpha, premultiplied when the atlas asks for it.
    Color32 VertexColor()
    {
        Color c = color;
        UIBatchPanel p = currentPanel;
        if (p != null)
            c.a *= p.alpha;
        if (m_ImageAtlas != null && m_ImageAtlas.isPremultiplied)
            c = UIUtility.PremultiplyRgb(c);
        return c;
    }
}
