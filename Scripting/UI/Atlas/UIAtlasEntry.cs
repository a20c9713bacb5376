// One named image of an atlas sheet: its whole rectangle, the centre used for nine-slicing
// and the transparent margins cut away around it.
using System;
using OrvelEngine;

[Serializable]
public class UIAtlasEntry
{
    public const string PlaceholderName = "Unnamed";

    public string entryName = PlaceholderName;
    /// The whole image inside the sheet, in the atlas's units.
    public Rect outerRect = new Rect(0f, 0f, 1f, 1f);
    /// The centre part for nine-slicing, in the atlas's units.
    public Rect innerRect = new Rect(0f, 0f, 1f, 1f);
    /// Margins as fractions of the image width (left, right) and height (top, bottom).
    public float padLeft;
    public float padRight;
    public float padTop;
    public float padBottom;

    public bool IsPadded
    {
        get { return padLeft != 0f || padRight != 0f || padTop != 0f || padBottom != 0f; }
    }
}
