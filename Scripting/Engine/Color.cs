// A colour as four floats, laid out in memory as the engine's native ColorRGBA. Arithmetic never
// clamps.
using System.Runtime.InteropServices;

namespace OrvelEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public struct Color
    {
        public float r;
        public float g;
        public float b;
        public float a;

        public Color(float r, float g, float b, float a)
        {
            this.r = r;
            this.g = g;
            this.b = b;
            this.a = a;
        }

        public Color(float r, float g, float b) : this(r, g, b, 1f)
        {
        }

        public static Color red { get { return new Color(1f, 0f, 0f, 1f); } }
        public static Color green { get { return new Color(0f, 1f, 0f, 1f); } }
        public static Color blue { get { return new Color(0f, 0f, 1f, 1f); } }
        public static Color white { get { return new Color(1f, 1f, 1f, 1f); } }
        public static Color black { get { return new Color(0f, 0f, 0f, 1f); } }
        public static Color yellow { get { return new Color(1f, 0.92156863f, 0.015686275f, 1f); } }
        public static Color cyan { get { return new Color(0f, 1f, 1f, 1f); } }
        public static Color magenta { get { return new Color(1f, 0f, 1f, 1f); } }
        public static Color gray { get { return new Color(0.5f, 0.5f, 0.5f, 1f); } }
        public static Color grey { get { return new Color(0.5f, 0.5f, 0.5f, 1f); } }

        public static Color Lerp(Color a, Color b, float t)
        {
            double c = Mathf.Clamp01(t);
            return new Color((float)(a.r + ((double)b.r - a.r) * c), (float)(a.g + ((double)b.g - a.g) * c),
                             (float)(a.b + ((double)b.b - a.b) * c), (float)(a.a + ((double)b.a - a.a) * c));
        }

        public override string ToString()
        {
            return StringFormatHelper.Format("RGBA({0:F3}, {1:F3}, {2:F3}, {3:F3})", r, g, b, a);
        }

        public override int GetHashCode()
        {
            return Vector4.Hash(r, g, b, a);
        }

        public override bool Equals(object other)
        {
            if (!(other is Color))
                return false;
            Color c = (Color)other;
            return FloatBits.ComponentEquals(r, c.r) && FloatBits.ComponentEquals(g, c.g) &&
                   FloatBits.ComponentEquals(b, c.b) && FloatBits.ComponentEquals(a, c.a);
        }

        public static Color operator +(Color a, Color b) { return new Color(a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a); }
        public static Color operator -(Color a, Color b) { return new Color(a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a); }
        public static Color operator *(Color a, Color b) { return new Color(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a); }
        public static Color operator *(Color c, float f) { return new Color(c.r * f, c.g * f, c.b * f, c.a * f); }
        public static Color operator *(float f, Color c) { return new Color(c.r * f, c.g * f, c.b * f, c.a * f); }
        // The language pairs != with ==; both compare as Vector4.
        public static bool operator ==(Color a, Color b) { return (Vector4)a == (Vector4)b; }
        public static bool operator !=(Color a, Color b) { return (Vector4)a != (Vector4)b; }
        public static implicit operator Vector4(Color c) { return new Vector4(c.r, c.g, c.b, c.a); }
    }
}
