// The direction of a scroll bar: value 0 at the left end, or at the top end.
public enum UIBarOrientation
{
    LeftToRight = 0,
    TopToBottom = 1,
}
