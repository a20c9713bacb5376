// The fill kinds of the spline interface, numbered as the shape's fillType.
namespace OrvelVectorShapes
{
    public enum SplineFillType
    {
        None = 0,
        Solid = 1,
        Gradient = 2,
        Landscape = 3,
    }
}
