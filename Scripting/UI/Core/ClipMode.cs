// How a panel clips its widgets. Cut and CutVariant both select the cut shader variant.
public enum ClipMode
{
    Off = 0,
    Cut = 1,
    CutVariant = 2,
    Feather = 3,
}
