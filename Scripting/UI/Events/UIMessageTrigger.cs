// The pointer event on which an event messenger sends its message.
public enum UIMessageTrigger
{
    Click = 0,
    HoverOver = 1,
    HoverOut = 2,
    PressDown = 3,
    Release = 4,
    DoubleClick = 5,
}
