// One font of the interface: a bitmap glyph table or an engine dynamic font, its spacing and
// sizes, the symbols drawn inside its texts, and the replacement chain that redirects it to
// another font. Measuring, wrapping and printing are in UITextFont+Layout.cs.
using System.Collections.Generic;
using OrvelEngine;

public partial class UITextFont : MonoBehaviour
{
    public const float MinPixelSize = 0.25f;
    public const float MaxPixelSize = 4f;
    public const int MinDynamicSize = 4;
    public const int MaxDynamicSize = 128;
    /// Requested before the baseline is measured on its 'j'.
    public const string GlyphProbeText = "j";
    public const string MissingGlyphsMessage = "The font has no glyphs to print with";

    public Material fontMaterial;
    public BMGlyphSet glyphSetValue = new BMGlyphSet();
    public UITextFont replacementFontValue;
    public List<UITextSymbol> symbolsValue = new List<UITextSymbol>();
    public Font dynamicFontValue;
    /// The atlas whose entry holds the glyph sheet.
    public UIImageAtlas imageAtlasValue;
    public Rect uvRectValue = new Rect(0f, 0f, 1f, 1f);
    public int charSpacingValue;
    public int lineSpacingValue;
    public float pixelSizeValue = 1f;
    public int dynamicSizeValue = 16;
    public int dynamicStyleValue;
    public float dynamicBaseline;
    /// Cache of premultipliedAlpha: -1 not yet known, 0 no, 1 yes.
    int premultipliedState = -1;

    /// Scratch stack of the colour codes while printing.
    UIArrayList<Color> colorStack = new UIArrayList<Color>();
    static CharacterInfo probeGlyphInfo;
    static CharacterInfo scratchGlyphInfo;

    /// The font that answers for this one: the end of the replacement chain. A chain that leads
    /// back (only possible in loaded data, since the setter refuses one) answers from this font.
    UITextFont Answering
    {
        get
        {
            UITextFont font = this;
            int steps = 0;
            while (font.replacementFontValue != null)
            {
                font = font.replacementFontValue;
                if (font == this || ++steps > MaxChainLength)
                {
                    Debug.LogError("Font replacement chain of " + name + " leads back to itself", this);
                    return this;
                }
            }
            return font;
        }
    }

    const int MaxChainLength = 64;

    /// Stores `value` in `setting`; false when it held that value already.
    static bool Replace(ref int setting, int value)
    {
        if (setting == value)
            return false;
        setting = value;
        return true;
    }

    public BMGlyphSet glyphSet
    {
        get { return Answering.glyphSetValue; }
    }

    public int textureWidth
    {
        get
        {
            BMGlyphSet set = Answering.glyphSetValue;
            return set != null ? set.sheetWidth : 1;
        }
    }

    public int textureHeight
    {
        get
        {
            BMGlyphSet set = Answering.glyphSetValue;
            return set != null ? set.sheetHeight : 1;
        }
    }

    public bool hasSymbols
    {
        get
        {
            UITextFont font = Answering;
            return font.symbolsValue != null && font.symbolsValue.Count > 0;
        }
    }

    public List<UITextSymbol> symbols
    {
        get { return Answering.symbolsValue; }
    }

    /// The font's own material; a custom one always shows the dynamic font's current texture.
    public Material material
    {
        get
        {
            UITextFont font = Answering;
            if (font != this)
                return font.material;
            if (imageAtlasValue != null)
                return imageAtlasValue.atlasMaterial;
            if (fontMaterial != null)
            {
                if (dynamicFontValue != null)
                {
                    Material dynamicMaterial = dynamicFontValue.material;
                    if (dynamicMaterial != null && dynamicMaterial != fontMaterial)
                        fontMaterial.mainTexture = dynamicMaterial.mainTexture;
                }
                return fontMaterial;
            }
            return dynamicFontValue != null ? dynamicFontValue.material : null;
        }
        set
        {
            UITextFont font = Answering;
            if (font != this)
            {
                font.material = value;
                return;
            }
            if (fontMaterial == value)
                return;
            premultipliedState = -1;
            fontMaterial = value;
            NotifyChanged();
        }
    }

    public bool premultipliedAlpha
    {
        get
        {
            UITextFont font = Answering;
            if (font != this)
                return font.premultipliedAlpha;
            if (imageAtlasValue != null)
                return imageAtlasValue.isPremultiplied;
            if (premultipliedState == -1)
                premultipliedState = UIUtility.UsesPremultipliedAlpha(material) ? 1 : 0;
            return premultipliedState == 1;
        }
    }

    public Texture2D texture
    {
        get
        {
            Material m = material;
            return m != null ? m.mainTexture as Texture2D : null;
        }
    }

    public Texture dynamicTexture
    {
        get
        {
            UITextFont font = Answering;
            if (!font.isDynamic)
                return null;
            Material m = font.dynamicFontValue.material;
            return m != null ? m.mainTexture : null;
        }
    }

    /// With an atlas, the atlas's pixel scale.
    public float pixelSize
    {
        get
        {
            UITextFont font = Answering;
            return font.imageAtlasValue != null ? font.imageAtlasValue.pixelScale : font.pixelSizeValue;
        }
        set
        {
            UITextFont font = Answering;
            if (font.imageAtlasValue != null)
            {
                font.imageAtlasValue.pixelScale = value;
                return;
            }
            float clamped = Mathf.Clamp(value, MinPixelSize, MaxPixelSize);
            if (font.pixelSizeValue == clamped)
                return;
            font.pixelSizeValue = clamped;
            font.NotifyChanged();
        }
    }

    /// With an atlas entry, the entry's rectangle (grown by its margins), taken once per lookup of
    /// the entry; a write is then ignored.
    public Rect uvRect
    {
        get
        {
            UITextFont font = Answering;
            if (font != this)
                return font.uvRect;
            if (imageAtlasValue != null && resolvedEntry == null)
                ResolveEntry();
            return uvRectValue;
        }
        set
        {
            UITextFont font = Answering;
            if (font.atlasEntry != null || font.uvRectValue == value)
                return;
            font.uvRectValue = value;
            font.NotifyChanged();
        }
    }

    public string glyphSheetName
    {
        get
        {
            BMGlyphSet set = Answering.glyphSetValue;
            return set != null ? set.sheetSpriteName : null;
        }
        set
        {
            UITextFont font = Answering;
            if (font.glyphSetValue == null || string.CompareOrdinal(font.glyphSetValue.sheetSpriteName, value) == 0)
                return;
            font.glyphSetValue.sheetSpriteName = value;
            font.NotifyChanged();
        }
    }

    public int charSpacing
    {
        get { return Answering.charSpacingValue; }
        set
        {
            UITextFont font = Answering;
            if (Replace(ref font.charSpacingValue, value))
                font.NotifyChanged();
        }
    }

    public int lineSpacing
    {
        get { return Answering.lineSpacingValue; }
        set
        {
            UITextFont font = Answering;
            if (Replace(ref font.lineSpacingValue, value))
                font.NotifyChanged();
        }
    }

    /// From this font's own fields, never the replacement's.
    public bool hasGlyphs
    {
        get { return dynamicFontValue != null || (glyphSetValue != null && glyphSetValue.HasGlyphs); }
    }

    /// From this font's own field, never the replacement's.
    public bool isDynamic
    {
        get { return dynamicFontValue != null; }
    }

    public int fontSize
    {
        get
        {
            UITextFont font = Answering;
            if (font.isDynamic)
                return font.dynamicSizeValue;
            return font.glyphSetValue != null ? font.glyphSetValue.lineSize : 0;
        }
    }

    public Font dynamicFont
    {
        get { return Answering.dynamicFontValue; }
        set
        {
            UITextFont font = Answering;
            if (font.dynamicFontValue == value)
                return;
            if (font.dynamicFontValue != null)
                font.material = null;
            font.dynamicFontValue = value;
            font.NotifyChanged();
        }
    }

    public int dynamicSize
    {
        get { return Answering.dynamicSizeValue; }
        set
        {
            UITextFont font = Answering;
            if (Replace(ref font.dynamicSizeValue, Mathf.Clamp(value, MinDynamicSize, MaxDynamicSize)))
                font.NotifyChanged();
        }
    }

    public int dynamicStyle
    {
        get { return Answering.dynamicStyleValue; }
        set
        {
            UITextFont font = Answering;
            if (Replace(ref font.dynamicStyleValue, value))
                font.NotifyChanged();
        }
    }

    public UITextFont replacementFont
    {
        get { return replacementFontValue; }
        set
        {
            if (value == this)
                value = null;
            if (value == replacementFontValue)
                return;
            if (value != null && value.replacementFontValue == this)
                value.replacementFont = null;
            if (value != null && value.LeadsTo(this))
            {
                Debug.LogError("Font " + name + " cannot be replaced by " + value.name
                               + ": its replacement chain leads back to it", this);
                return;
            }
            if (replacementFontValue != null)
                NotifyChanged();
            replacementFontValue = value;
            NotifyChanged();
        }
    }

    /// Whether the replacement chain from this font reaches target (bounded, so a chain that
    /// loops elsewhere ends the walk).
    bool LeadsTo(UITextFont target)
    {
        UITextFont font = this;
        for (int steps = 0; font != null && steps <= MaxChainLength; ++steps)
        {
            if (font == target)
                return true;
            font = font.replacementFontValue;
        }
        return false;
    }

    public bool RefersTo(UITextFont font)
    {
        if (font == null)
            return false;
        return LeadsTo(font);
    }

    public static bool AreRelated(UITextFont a, UITextFont b)
    {
        if (a == null || b == null)
            return false;
        if (a.isDynamic && b.isDynamic)
        {
            string[] namesA = a.dynamicFont.fontNames;
            string[] namesB = b.dynamicFont.fontNames;
            if (namesA != null && namesB != null && namesA.Length > 0 && namesB.Length > 0
                && namesA[0] == namesB[0])
                return true;
        }
        return a == b || a.RefersTo(b) || b.RefersTo(a);
    }

    /// Makes every text of the font rebuild: the replacement chain first, then every enabled text
    /// widget of a related font is given its font again, and this font's symbols are looked up
    /// again.
    public void NotifyChanged()
    {
        if (replacementFontValue != null && Answering != this)
            replacementFontValue.NotifyChanged();
        resolvedEntry = null;
        foreach (UITextWidget widget in UIUtility.FindAllOfType<UITextWidget>())
        {
            if (!widget.enabled || !UIUtility.IsActiveInScene(widget.gameObject) || !AreRelated(this, widget.font))
                continue;
            UITextFont kept = widget.font;
            widget.font = null;
            widget.font = kept;
        }
        if (symbolsValue == null)
            return;
        foreach (UITextSymbol symbol in symbolsValue)
            symbol.MarkUnresolved();
    }

    /// Makes the dynamic font render the characters of text, measuring the baseline first.
    public void RequestGlyphs(string text)
    {
        if (string.IsNullOrEmpty(text))
            return;
        UITextFont font = Answering;
        if (font != this)
        {
            font.RequestGlyphs(text);
            return;
        }
        if (dynamicFontValue == null)
            return;
        FontStyle style = (FontStyle)dynamicStyleValue;
        dynamicFontValue.RequestCharactersInTexture(GlyphProbeText, dynamicSizeValue, style);
        dynamicFontValue.GetCharacterInfo('j', out probeGlyphInfo, dynamicSizeValue, style);
        dynamicBaseline = dynamicSizeValue + (probeGlyphInfo.vert.height + probeGlyphInfo.vert.y);
        dynamicFontValue.RequestCharactersInTexture(text, dynamicSizeValue, style);
    }

    /// The first symbol of the list whose sequence is the given one (not forwarded).
    public UITextSymbol FindSymbol(string sequence, bool create)
    {
        foreach (UITextSymbol symbol in symbolsValue)
        {
            if (string.CompareOrdinal(symbol.matchText, sequence) == 0)
                return symbol;
        }
        if (!create)
            return null;
        UITextSymbol added = new UITextSymbol();
        added.matchText = sequence;
        symbolsValue.Add(added);
        return added;
    }

    public void DefineSymbol(string sequence, string entryName)
    {
        FindSymbol(sequence, true).symbolSpriteName = entryName;
        NotifyChanged();
    }

    public void DeleteSymbol(string sequence)
    {
        UITextSymbol symbol = FindSymbol(sequence, false);
        if (symbol != null)
            symbolsValue.Remove(symbol);
        NotifyChanged();
    }

    public void ChangeSymbolSequence(string before, string after)
    {
        UITextSymbol symbol = FindSymbol(before, false);
        if (symbol != null)
        {
            symbol.matchText = after;
            symbol.ForgetMatchLength();
        }
        NotifyChanged();
    }

    public bool UsesAtlasEntry(string entryName)
    {
        if (string.IsNullOrEmpty(entryName))
            return false;
        if (string.CompareOrdinal(entryName, glyphSheetName) == 0)
            return true;
        foreach (UITextSymbol symbol in symbolsValue)
        {
            if (string.CompareOrdinal(entryName, symbol.symbolSpriteName) == 0)
                return true;
        }
        return false;
    }
}
