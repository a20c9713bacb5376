// A character sequence of a text that is drawn as an image of the font's atlas instead of
// glyphs; its offsets, size, advance and texture rectangle are valid once it is resolved.
using OrvelEngine;

public class UITextSymbol
{
    public string matchText;
    public string symbolSpriteName;
    public bool isResolved;
    public int drawOffsetX;
    public int drawOffsetY;
    public int pixelWidth;
    public int pixelHeight;
    public int advanceX;
    public Rect uvRect;
    /// The atlas entry found by Resolve.
    public UIAtlasEntry cachedSprite;

    int matchLengthValue;

    /// The length of matchText, taken on first use.
    public int matchLength
    {
        get
        {
            if (matchLengthValue == 0)
                matchLengthValue = matchText == null ? 0 : matchText.Length;
            return matchLengthValue;
        }
    }

    /// Set with a new matchText, so that the length is taken again.
    internal void ForgetMatchLength()
    {
        matchLengthValue = 0;
    }

    /// The next resolution recomputes the sizes.
    public void MarkUnresolved()
    {
        isResolved = false;
    }

    /// Looks the symbol's entry up in the atlas and takes its sizes (pixels, rounded) and texture
    /// rectangle; true when the entry was found on a textured atlas. A failed lookup is tried
    /// again on the next call.
    public bool Resolve(UIImageAtlas atlas)
    {
        if (atlas == null)
            return false;
        if (!isResolved)
        {
            if (string.IsNullOrEmpty(symbolSpriteName))
                return false;
            cachedSprite = atlas.LookupEntry(symbolSpriteName);
            if (cachedSprite != null)
                TakeSizes(atlas);
        }
        return cachedSprite != null;
    }

    void TakeSizes(UIImageAtlas atlas)
    {
        Texture sheet = atlas.atlasTexture;
        if (sheet == null)
        {
            cachedSprite = null;
            return;
        }
        Rect outer = cachedSprite.outerRect;
        uvRect = outer;
        if (atlas.entryUnits == UIAtlasUnits.PixelUnits)
            uvRect = UIMathUtility.PixelRectToUV(outer, sheet.width, sheet.height);
        else
            outer = UIMathUtility.UVRectToPixels(outer, sheet.width, sheet.height, true);
        drawOffsetX = Mathf.RoundToInt(cachedSprite.padLeft * outer.width);
        drawOffsetY = Mathf.RoundToInt(cachedSprite.padTop * outer.height);
        pixelWidth = Mathf.RoundToInt(outer.width);
        pixelHeight = Mathf.RoundToInt(outer.height);
        advanceX = Mathf.RoundToInt(outer.width + (cachedSprite.padRight + cachedSprite.padLeft) * outer.width);
        isResolved = true;
    }
}
