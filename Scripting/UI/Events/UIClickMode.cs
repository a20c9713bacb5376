// Whether the release of a press may click: receivers of OnUIDrag may suppress the click of the
// running press through the event camera's active pointer.
public enum UIClickMode
{
    Suppressed = 0,
    Always = 1,
    /// A click unless the press moved farther than the click distance.
    WithinDistance = 2,
}
