// Which point of a widget's rectangle sits at its transform's origin. 1, 4, 7 are the horizontal
// middle column, 2, 5, 8 the right one; 3, 4, 5 the vertical middle row, 6, 7, 8 the bottom one.
public enum WidgetPivot
{
    TopLeft = 0,
    TopMiddle = 1,
    TopRight = 2,
    MiddleLeft = 3,
    Middle = 4,
    MiddleRight = 5,
    BottomLeft = 6,
    BottomMiddle = 7,
    BottomRight = 8,
}
