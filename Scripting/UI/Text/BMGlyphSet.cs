// The glyph table of one bitmap font: sheet metrics, the stored glyphs in creation order and a
// lookup by character code that is built from the list on first use.
using System.Collections.Generic;
using OrvelEngine;

public class BMGlyphSet
{
    public string sheetSpriteName;
    public List<BMGlyph> glyphList = new List<BMGlyph>();
    public int lineSize;
    public int baseline;
    public int sheetWidth;
    public int sheetHeight;

    /// Not stored; rebuilt from glyphList when empty.
    Dictionary<int, BMGlyph> glyphLookup = new Dictionary<int, BMGlyph>();
    bool duplicateReported;

    public bool HasGlyphs
    {
        get { return glyphList != null && glyphList.Count > 0; }
    }

    public int GlyphCount
    {
        get { return HasGlyphs ? glyphList.Count : 0; }
    }

    public BMGlyph FindGlyph(int code)
    {
        return FindGlyph(code, false);
    }

    /// The glyph of a code; with create, a new zeroed glyph is appended when there is none.
    public BMGlyph FindGlyph(int code, bool create)
    {
        if (glyphLookup.Count == 0)
            BuildLookup();
        BMGlyph glyph;
        if (glyphLookup.TryGetValue(code, out glyph))
            return glyph;
        if (!create)
            return null;
        glyph = new BMGlyph();
        glyph.code = code;
        if (glyphList == null)
            glyphList = new List<BMGlyph>();
        glyphList.Add(glyph);
        glyphLookup.Add(code, glyph);
        return glyph;
    }

    public void RemoveAllGlyphs()
    {
        glyphLookup.Clear();
        if (glyphList != null)
            glyphList.Clear();
    }

    public void ClipGlyphs(int xMin, int yMin, int xMax, int yMax)
    {
        if (!HasGlyphs)
            return;
        foreach (BMGlyph glyph in glyphList)
        {
            if (glyph != null)
                glyph.ClipTo(xMin, yMin, xMax, yMax);
        }
    }

    /// A code stored twice is a fault of the font data: the first glyph of it is kept and the
    /// fault is reported once per set.
    void BuildLookup()
    {
        if (glyphList == null)
            return;
        foreach (BMGlyph glyph in glyphList)
        {
            if (glyph == null)
                continue;
            if (glyphLookup.ContainsKey(glyph.code))
            {
                if (!duplicateReported)
                {
                    duplicateReported = true;
                    Debug.LogWarning("Glyph table " + sheetSpriteName + " holds code " + glyph.code
                                     + " more than once; the first glyph of it is used");
                }
                continue;
            }
            glyphLookup.Add(glyph.code, glyph);
        }
    }
}
