// How a partial image is cut: a bar along one axis or an angular sweep.
public enum UIPartialMode
{
    HorizontalBar = 0,
    VerticalBar = 1,
    Sweep90 = 2,
    Sweep180 = 3,
    Sweep360 = 4,
}
