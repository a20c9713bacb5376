// When a drag-scroll view shows its linked scroll bars.
public enum UIBarVisibility
{
    AlwaysShown = 0,
    WhenScrollable = 1,
    WhileMoving = 2,
}
