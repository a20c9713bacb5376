// The interface event that makes a trigger component play.
public enum UIPlayTrigger
{
    Click = 0,
    /// Either hover change.
    Hover = 1,
    /// Either press change.
    Press = 2,
    HoverOver = 3,
    HoverOut = 4,
    PressDown = 5,
    Release = 6,
    /// Either selection change.
    Select = 7,
    Selected = 8,
    Deselected = 9,
    DoubleClick = 10,
    /// Either toggle state.
    Toggle = 11,
    ToggledOn = 12,
    ToggledOff = 13,
}
