// A saved frame's pixels for the pixel tests, read through the host.
using OrvelEngine;

namespace OrvelTesting
{
    public sealed class PngImage
    {
        public int width;
        public int height;
        byte[] rgba;

        public static PngImage Read(string path)
        {
            PngImage image = new PngImage();
            image.rgba = EngineHost.ReadPNG(path, out image.width, out image.height);
            Assert.IsNotNull(image.rgba, "the frame " + path + " was read");
            return image;
        }

        /// The pixel at (x, y) counted from the top-left corner.
        public Color32 Pixel(int x, int y)
        {
            int at = (y * width + x) * 4;
            return new Color32(rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]);
        }

        /// The pixel at screen point (x, y), counted from the bottom-left corner as the engine does.
        public Color32 ScreenPixel(int x, int y)
        {
            return Pixel(x, height - 1 - y);
        }
    }
}
