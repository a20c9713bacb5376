// The pointer event on which an event sound plays.
public enum UISoundTrigger
{
    Click = 0,
    HoverOver = 1,
    HoverOut = 2,
    PressDown = 3,
    Release = 4,
}
