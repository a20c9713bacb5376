// Vertical placement of a screen-edge anchor.
namespace OrvelVectorShapes
{
    public enum VerticalAnchor
    {
        Top = 0,
        Bottom = 1,
        Middle = 2,
    }
}
