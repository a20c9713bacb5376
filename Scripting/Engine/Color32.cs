// A colour as four bytes, laid out in memory as the engine's packed 32-bit colour ColorRGBA32.
using System.Runtime.InteropServices;

namespace OrvelEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public struct Color32
    {
        public byte r;
        public byte g;
        public byte b;
        public byte a;

        public Color32(byte r, byte g, byte b, byte a)
        {
            this.r = r;
            this.g = g;
            this.b = b;
            this.a = a;
        }

        public override string ToString()
        {
            return StringFormatHelper.Format("RGBA({0}, {1}, {2}, {3})", r, g, b, a);
        }

        // Clamped to 0..1, times 255 and truncated toward zero (NaN gives 0).
        public static implicit operator Color32(Color c)
        {
            return new Color32(ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
        }

        public static implicit operator Color(Color32 c)
        {
            return new Color(c.r / 255f, c.g / 255f, c.b / 255f, c.a / 255f);
        }

        static byte ToByte(float value)
        {
            double scaled = (double)Mathf.Clamp01(value) * 255.0;
            return double.IsNaN(scaled) ? (byte)0 : (byte)scaled;
        }
    }
}
