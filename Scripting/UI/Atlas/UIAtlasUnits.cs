// The unit of an atlas's entry rectangles.
public enum UIAtlasUnits
{
    /// Sheet pixels, origin at the sheet's top-left corner.
    PixelUnits = 0,
    /// Texture coordinates, origin at the bottom-left corner.
    UVUnits = 1,
}
