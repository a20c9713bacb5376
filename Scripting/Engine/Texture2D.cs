// A texture whose pixels scripts may read back from the screen and encode, while it is readable
// (Apply can drop the pixels). Pixel-level calls on an unreadable texture raise OrvelException.
using System;
using System.Runtime.CompilerServices;

namespace OrvelEngine
{
    public sealed class Texture2D : Texture
    {
        /// ARGB32 with mip maps, gamma colour space.
        public Texture2D(int width, int height)
        {
            Internal_Create(this, width, height, TextureFormat.ARGB32, true, false, IntPtr.Zero);
        }

        public Texture2D(int width, int height, TextureFormat format, bool mipmap)
        {
            Internal_Create(this, width, height, format, mipmap, false, IntPtr.Zero);
        }

        /// Raises OrvelException "Failed to create texture because of invalid parameters." for a
        /// size above 10000 or a bad format.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_Create(Texture2D mono, int width, int height, TextureFormat format, bool mipmap,
                                           bool linear, IntPtr nativeTex);

        public void Apply()
        {
            Apply(true, false);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Apply(bool updateMipmaps, bool makeNoLongerReadable);

        /// Copies the rectangle of the current render target to (destX, destY); raises
        /// SecurityException while reading the screen is not allowed.
        public void ReadPixels(Rect source, int destX, int destY)
        {
            INTERNAL_CALL_ReadPixels(this, ref source, destX, destY, true);
        }

        public void ReadPixels(Rect source, int destX, int destY, bool recalculateMipMaps)
        {
            INTERNAL_CALL_ReadPixels(this, ref source, destX, destY, recalculateMipMaps);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_ReadPixels(Texture2D self, ref Rect source, int destX, int destY,
                                                    bool recalculateMipMaps);

        /// Replaces the size, format and pixels with the PNG or JPEG image in the data; false, with
        /// a red question mark shown, when neither format reads it.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern bool LoadImage(byte[] data);

        /// The PNG file of the first image, or null when its format cannot be encoded.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern byte[] EncodeToPNG();
    }
}
