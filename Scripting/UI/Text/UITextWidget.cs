// The widget that shows a text in a UITextFont: the text as set and a processed copy (wrapped
// into the box, or masked), its printed size as the widget's extent, an optional shrink of the
// scale until the text fits, and the font's quads with an optional shadow or outline behind.
// The local scale is the font size in screen pixels; the box is in pixels.
using OrvelEngine;

public class UITextWidget : UIWidget
{
    /// Shown for every character of a masked text.
    public const string PasswordMaskText = "*";

    [SerializeField] UITextFont m_Font;
    [SerializeField] string m_Text = "";
    string processedTextValue;
    [SerializeField] int m_BoxWidth;
    [SerializeField] int m_BoxHeight;
    [SerializeField] bool m_UseMarkup = true;
    [SerializeField] int m_MaxLines;
    [SerializeField] bool m_Masked;
    [SerializeField] bool m_ShowLastChar;
    [SerializeField] UITextEffect m_Effect = UITextEffect.Plain;
    [SerializeField] Color m_EffectColor = Color.black;
    [SerializeField] UISymbolMode m_SymbolMode = UISymbolMode.Untinted;
    [SerializeField] Vector2 m_EffectOffset = Vector2.one;
    [SerializeField] bool m_AutoShrink;
    public float legacyBoxWidth;
    public bool legacyMultiLine = true;
    bool textChangedValue = true;
    Vector3 lastScale = Vector3.one;
    Vector2 printedSize = Vector2.zero;
    bool premultiplied;
    Font.FontTextureRebuildCallback rebuildCallback;

    Font.FontTextureRebuildCallback RebuildCallback
    {
        get
        {
            if (rebuildCallback == null)
                rebuildCallback = Invalidate;
            return rebuildCallback;
        }
    }

    public bool textChanged
    {
        get { return textChangedValue; }
        set
        {
            textChangedValue = value;
            if (value)
                FlagChanged();
        }
    }

    void Mark()
    {
        textChanged = true;
    }

    void Snap()
    {
        if (m_AutoShrink)
            SnapToPixels();
    }

    public UITextFont font
    {
        get { return m_Font; }
        set
        {
            if (m_Font == value)
                return;
            if (m_Font != null && m_Font.dynamicFont != null)
                m_Font.dynamicFont.remove_textureRebuildCallback(RebuildCallback);
            LeavePanel();
            m_Font = value;
            Mark();
            if (m_Font != null && m_Font.dynamicFont != null)
            {
                m_Font.dynamicFont.add_textureRebuildCallback(RebuildCallback);
                m_Font.RequestGlyphs(m_Text);
            }
            Invalidate();
        }
    }

    public string text
    {
        get { return m_Text; }
        set
        {
            if (string.IsNullOrEmpty(value))
            {
                if (!string.IsNullOrEmpty(m_Text))
                    m_Text = "";
                Mark();
                return;
            }
            if (string.CompareOrdinal(value, m_Text) == 0)
                return;
            m_Text = value;
            Mark();
            if (m_Font != null)
                m_Font.RequestGlyphs(value);
            Snap();
        }
    }

    public bool useMarkup
    {
        get { return m_UseMarkup; }
        set
        {
            if (m_UseMarkup == value)
                return;
            m_UseMarkup = value;
            Mark();
            if (value)
                m_Masked = false;
        }
    }

    public UISymbolMode symbolMode
    {
        get { return m_SymbolMode; }
        set
        {
            if (m_SymbolMode == value)
                return;
            m_SymbolMode = value;
            Mark();
        }
    }

    public int boxWidth
    {
        get { return m_BoxWidth; }
        set
        {
            if (m_BoxWidth == value)
                return;
            m_BoxWidth = value;
            Mark();
            Snap();
        }
    }

    public int boxHeight
    {
        get { return m_BoxHeight; }
        set
        {
            if (m_BoxHeight == value)
                return;
            m_BoxHeight = value;
            Mark();
            Snap();
        }
    }

    public bool multiLine
    {
        get { return m_MaxLines != 1; }
        set
        {
            if ((m_MaxLines != 1) == value)
                return;
            m_MaxLines = value ? 0 : 1;
            Mark();
            if (value)
                m_Masked = false;
        }
    }

    public int maxLines
    {
        get { return m_MaxLines; }
        set
        {
            int stored = value < 0 ? 0 : value;
            if (m_MaxLines == stored)
                return;
            m_MaxLines = stored;
            if (stored != 1)
                m_Masked = false;
            Mark();
            Snap();
        }
    }

    public bool masked
    {
        get { return m_Masked; }
        set
        {
            if (m_Masked == value)
                return;
            if (value)
            {
                m_MaxLines = 1;
                m_UseMarkup = false;
            }
            m_Masked = value;
            Mark();
        }
    }

    public bool showLastChar
    {
        get { return m_ShowLastChar; }
        set
        {
            if (m_ShowLastChar == value)
                return;
            m_ShowLastChar = value;
            Mark();
        }
    }

    public UITextEffect effect
    {
        get { return m_Effect; }
        set
        {
            if (m_Effect == value)
                return;
            m_Effect = value;
            Mark();
        }
    }

    public bool autoShrink
    {
        get { return m_AutoShrink; }
        set
        {
            if (m_AutoShrink == value)
                return;
            m_AutoShrink = value;
            Mark();
        }
    }

    public Color effectColor
    {
        get { return m_EffectColor; }
        set
        {
            if (m_EffectColor.Equals(value))
                return;
            m_EffectColor = value;
            if (m_Effect != UITextEffect.Plain)
                Mark();
        }
    }

    public Vector2 effectOffset
    {
        get { return m_EffectOffset; }
        set
        {
            if (!(m_EffectOffset != value))
                return;
            m_EffectOffset = value;
            Mark();
        }
    }

    public string processedText
    {
        get
        {
            Vector3 scale = widgetTransform.localScale;
            if (scale != lastScale)
            {
                lastScale = scale;
                textChangedValue = true;
            }
            if (textChangedValue && m_Font != null)
                ProcessText();
            return processedTextValue;
        }
    }

    public override Material material
    {
        get { return m_Font != null ? m_Font.material : null; }
    }

    public override Vector2 unitExtent
    {
        get
        {
            if (m_Font == null)
                return Vector2.one;
            if (textChangedValue)
                ProcessText();
            return printedSize;
        }
    }

    string MaskedText()
    {
        int length = m_Text.Length;
        System.Text.StringBuilder mask = new System.Text.StringBuilder();
        int maskCount = m_ShowLastChar ? length - 1 : length;
        for (int i = 0; i < maskCount; ++i)
            mask.Append(PasswordMaskText);
        if (m_ShowLastChar && length > 0)
            mask.Append(m_Text[length - 1]);
        return mask.ToString();
    }

    void ProcessText()
    {
        FlagChanged();
        textChangedValue = false;
        Transform t = widgetTransform;
        float scale = Mathf.Abs(t.localScale.x);
        if (scale > 0f)
        {
            while (true)
            {
                bool fits = true;
                if (m_Masked)
                {
                    string masks = MaskedText();
                    fits = m_Font.BreakIntoLines(masks, out processedTextValue, m_BoxWidth / scale, m_BoxHeight / scale,
                                                 m_MaxLines, false, UISymbolMode.Off);
                }
                else if (m_BoxWidth > 0 || m_BoxHeight > 0)
                {
                    fits = m_Font.BreakIntoLines(m_Text, out processedTextValue, m_BoxWidth / scale, m_BoxHeight / scale,
                                                 m_MaxLines, m_UseMarkup, m_SymbolMode);
                }
                else
                {
                    processedTextValue = m_Text;
                }
                printedSize = !string.IsNullOrEmpty(processedTextValue)
                                  ? m_Font.MeasureText(processedTextValue, m_UseMarkup, m_SymbolMode)
                                  : Vector2.one;
                if (m_AutoShrink)
                {
                    if (!fits)
                    {
                        scale = Mathf.Round(scale - 1f);
                        if (scale > 1f)
                            continue;
                    }
                    if (m_BoxWidth > 0)
                    {
                        float limit = m_BoxWidth / scale;
                        float candidate = printedSize.x * scale > limit ? limit / printedSize.x * scale : scale;
                        scale = Mathf.Min(candidate, scale);
                    }
                    scale = Mathf.Round(scale);
                    t.localScale = new Vector3(scale, scale, 1f);
                }
                printedSize.x = Mathf.Max(printedSize.x, scale > 0f ? m_BoxWidth / scale : 1f);
                printedSize.y = Mathf.Max(printedSize.y, scale > 0f ? m_BoxHeight / scale : 1f);
                break;
            }
        }
        else
        {
            printedSize = Vector2.one;
            scale = m_Font.fontSize;
            t.localScale = new Vector3(scale, scale, 1f);
            processedTextValue = "";
        }
        printedSize.y = Mathf.Max(Mathf.Max(printedSize.y, 1f), m_BoxHeight / scale);
    }

    public override void OnWidgetStart()
    {
        if (legacyBoxWidth > 0f)
        {
            m_BoxWidth = Mathf.RoundToInt(legacyBoxWidth);
            legacyBoxWidth = 0f;
        }
        if (!legacyMultiLine)
        {
            m_MaxLines = 1;
            legacyMultiLine = true;
        }
        premultiplied = m_Font != null && UIUtility.UsesPremultipliedAlpha(m_Font.material);
        if (m_Font != null)
            m_Font.RequestGlyphs(m_Text);
    }

    protected override void OnEnable()
    {
        if (m_Font != null && m_Font.dynamicFont != null)
            m_Font.dynamicFont.add_textureRebuildCallback(RebuildCallback);
        base.OnEnable();
    }

    protected override void OnDisable()
    {
        if (m_Font != null && m_Font.dynamicFont != null)
            m_Font.dynamicFont.remove_textureRebuildCallback(RebuildCallback);
        base.OnDisable();
    }

    public override void Invalidate()
    {
        Mark();
        base.Invalidate();
    }

    /// Font pixels on whole screen pixels: the scale becomes the font size, the position snaps
    /// to quarter steps of the pixel size taken down.
    public override void SnapToPixels()
    {
        if (m_Font == null)
        {
            base.SnapToPixels();
            return;
        }
        float ps = m_Font.pixelSize;
        Transform t = widgetTransform;
        float size = m_Font.fontSize * ps;
        t.localScale = new Vector3(size, size, 1f);
        Vector3 p = t.localPosition;
        p.x = (Mathf.CeilToInt(p.x / ps * 4f) >> 2) * ps;
        p.y = (Mathf.CeilToInt(p.y / ps * 4f) >> 2) * ps;
        p.z = Mathf.RoundToInt(p.z);
        t.localPosition = p;
        if (m_AutoShrink)
            ProcessText();
    }

    public override void FillGeometry(UIArrayList<Vector3> vertices, UIArrayList<Vector2> texCoords, UIArrayList<Color32> colors)
    {
        if (m_Font == null)
            return;
        int start = vertices.count;
        float panelAlpha = panel != null ? panel.alpha : 1f;
        Color col = color;
        col.a *= panelAlpha;
        bool fontPremultiplied = m_Font.premultipliedAlpha;
        if (fontPremultiplied)
            col = UIUtility.PremultiplyRgb(col);
        UITextAlignment alignment = AlignmentForPivot(pivot);
        int lineWidth = alignment == UITextAlignment.Left ? 0 : Mathf.RoundToInt(unitExtent.x * m_Font.fontSize);
        m_Font.PrintText(processedText, col, vertices, texCoords, colors, m_UseMarkup, m_SymbolMode, alignment,
                         lineWidth, premultiplied);
        if (m_Effect == UITextEffect.Plain)
            return;
        float unit = 1f / (m_Font.fontSize * m_Font.pixelSize);
        Color c = m_EffectColor;
        c.a *= color.a * panelAlpha;
        if (fontPremultiplied)
            c = UIUtility.PremultiplyRgb(c);
        UITextEffects.Add(m_Effect, vertices, texCoords, colors, start, unit * m_EffectOffset.x, unit * m_EffectOffset.y, c);
    }

    static UITextAlignment AlignmentForPivot(WidgetPivot p)
    {
        switch (p)
        {
            case WidgetPivot.TopLeft:
            case WidgetPivot.MiddleLeft:
            case WidgetPivot.BottomLeft:
                return UITextAlignment.Left;
            case WidgetPivot.TopRight:
            case WidgetPivot.MiddleRight:
            case WidgetPivot.BottomRight:
                return UITextAlignment.Right;
            default:
                return UITextAlignment.Centre;
        }
    }
}
