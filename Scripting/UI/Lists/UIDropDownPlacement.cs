public enum UIDropDownPlacement
{
    Automatic = 0,
    Above = 1,
    Below = 2,
}
