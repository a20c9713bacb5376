// How an image widget lays its atlas entry out.
public enum UIImageKind
{
    Stretched = 0,
    NineSliced = 1,
    Repeated = 2,
    Partial = 3,
}
