// What a trigger does with an inactive object it should play.
public enum EnableCondition
{
    LeaveAsIs = 0,
    EnableThenPlay = 1,
}
