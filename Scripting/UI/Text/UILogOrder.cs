// Which lines of a scrolling text log show: the first ones (scrolling moves on to later lines)
// or the last ones (scrolling moves back to earlier lines).
public enum UILogOrder
{
    ReadFromTop = 0,
    KeepNewestVisible = 1,
}
