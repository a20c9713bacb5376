// Horizontal placement of a screen-edge anchor.
namespace OrvelVectorShapes
{
    public enum HorizontalAnchor
    {
        Left = 0,
        Right = 1,
        Center = 2,
    }
}
