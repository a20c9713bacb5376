// How a screen root chooses its virtual height. FixedHeightVariant behaves as FixedHeight.
public enum HeightMode
{
    PixelExact = 0,
    FixedHeight = 1,
    FixedHeightVariant = 2,
}
