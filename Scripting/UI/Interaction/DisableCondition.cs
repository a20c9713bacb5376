// The direction whose end deactivates the played object.
public enum DisableCondition
{
    DisableAfterBackward = -1,
    NeverDisable = 0,
    DisableAfterForward = 1,
}
