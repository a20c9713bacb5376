// The font's glyph sheet as an entry of an image atlas: the atlas property, the entry looked up
// by the sheet's name (or else the font's own name) and the texture rectangle taken from it,
// with the glyphs clipped to the visible part of a padded entry.
using OrvelEngine;

public partial class UITextFont
{
    /// Cached entry of the glyph sheet; cleared by NotifyChanged.
    UIAtlasEntry resolvedEntry;
    /// The entry lookup has run since the last reset.
    bool entryResolved;

    public UIImageAtlas imageAtlas
    {
        get { return Answering.imageAtlasValue; }
        set
        {
            UITextFont font = Answering;
            if (font != this)
            {
                font.imageAtlas = value;
                return;
            }
            if (imageAtlasValue == value)
                return;
            if (value == null)
            {
                // Without the atlas the font keeps drawing the same part of the same texture.
                if (imageAtlasValue != null)
                    fontMaterial = imageAtlasValue.atlasMaterial;
                uvRectValue = uvRect;
            }
            premultipliedState = -1;
            imageAtlasValue = value;
            NotifyChanged();
        }
    }

    /// The atlas entry holding the glyph sheet, or null. A sheet name the atlas lacks (with no
    /// entry named like the font either) is dropped, so it is not searched for again.
    public UIAtlasEntry atlasEntry
    {
        get
        {
            UITextFont font = Answering;
            if (font != this)
                return font.atlasEntry;
            if (!entryResolved)
                resolvedEntry = null;
            if (resolvedEntry == null)
                ResolveEntry();
            return resolvedEntry;
        }
    }

    /// Looks the sheet's entry up and takes uvRect from it at once, whichever of atlasEntry and
    /// uvRect is read first; the symbols are looked up again. Were the rectangle taken only by a
    /// read of uvRect that finds no entry yet, a read of atlasEntry first would resolve the entry
    /// and leave uvRect on the rectangle of the sheet before, until the next change of the font.
    void ResolveEntry()
    {
        string sheetName = glyphSheetName;
        if (imageAtlasValue != null && !string.IsNullOrEmpty(sheetName))
        {
            resolvedEntry = imageAtlasValue.LookupEntry(sheetName);
            if (resolvedEntry == null)
                resolvedEntry = imageAtlasValue.LookupEntry(name);
            entryResolved = true;
            if (resolvedEntry == null)
                glyphSetValue.sheetSpriteName = null;
            else
                TakeEntryRect();
        }
        if (symbolsValue != null)
        {
            foreach (UITextSymbol symbol in symbolsValue)
                symbol.MarkUnresolved();
        }
    }

    /// uvRect from the resolved entry, in texture coordinates, grown by a padded entry's margins.
    void TakeEntryRect()
    {
        Texture sheet = imageAtlasValue.atlasTexture;
        if (sheet == null)
            return;
        Rect r = resolvedEntry.outerRect;
        if (imageAtlasValue.entryUnits == UIAtlasUnits.PixelUnits)
            r = UIMathUtility.PixelRectToUV(r, sheet.width, sheet.height);
        uvRectValue = r;
        if (!resolvedEntry.IsPadded)
            return;
        uvRectValue = UIMathUtility.RectWithEdges(r.x - resolvedEntry.padLeft * r.width,
                                                  r.y - resolvedEntry.padBottom * r.height,
                                                  r.x + r.width + resolvedEntry.padRight * r.width,
                                                  r.y + r.height + resolvedEntry.padTop * r.height);
        TrimGlyphsToEntry();
    }

    /// Clips the glyph rectangles (pixels of the padded sheet) to the visible part of the entry.
    internal void TrimGlyphsToEntry()
    {
        if (imageAtlasValue == null || resolvedEntry == null)
            return;
        Texture sheet = imageAtlasValue.atlasTexture;
        Texture2D fontTexture = texture;
        if (sheet == null || fontTexture == null || glyphSetValue == null)
            return;
        Rect full = UIMathUtility.UVRectToPixels(uvRectValue, fontTexture.width, fontTexture.height, true);
        Rect trimmed = resolvedEntry.outerRect;
        if (imageAtlasValue.entryUnits == UIAtlasUnits.UVUnits)
            trimmed = UIMathUtility.UVRectToPixels(trimmed, sheet.width, sheet.height, true);
        glyphSetValue.ClipGlyphs(Mathf.RoundToInt(trimmed.xMin - full.xMin), Mathf.RoundToInt(trimmed.yMin - full.yMin),
                                 Mathf.RoundToInt(trimmed.xMax - full.xMin), Mathf.RoundToInt(trimmed.yMax - full.yMin));
    }
}
