// How DrawTexture fits an image into a rectangle of another shape.
namespace OrvelEngine
{
    public enum ScaleMode
    {
        /// The whole image stretched over the whole rectangle.
        StretchToFill = 0,
        /// The rectangle filled, the image's shape kept: the overhanging part is cut away.
        ScaleAndCrop = 1,
        /// The whole image inside the rectangle, its shape kept.
        ScaleToFit = 2,
    }
}
