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
}
