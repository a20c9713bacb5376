// The outline corner modes of the spline interface, numbered as the shape's outlineCornerMode.
namespace OrvelVectorShapes
{
    public enum SplineCornerMode
    {
        Rounded = 0,
        Mitered = 1,
    }
}
