// The outline kinds of the spline interface, numbered as the shape's outlineType.
namespace OrvelVectorShapes
{
    public enum SplineOutlineType
    {
        None = 0,
        Closed = 1,
        Open = 2,
    }
}
