// A four-component float vector, laid out in memory as the engine's native Vector4f. Work is done
// in double precision and rounded to single precision at every store.
using System.Runtime.InteropServices;

namespace OrvelEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public struct Vector4
    {
        public float x;
        public float y;
        public float z;
        public float w;

        // Shared with Quaternion.
        internal const string kFormat = "({0:F1}, {1:F1}, {2:F1}, {3:F1})";

        public Vector4(float x, float y, float z, float w)
        {
            this.x = x;
            this.y = y;
            this.z = z;
            this.w = w;
        }

        public static Vector4 zero { get { return new Vector4(0f, 0f, 0f, 0f); } }

        public float magnitude { get { return Mathf.Sqrt(Dot(this, this)); } }

        public static float Dot(Vector4 a, Vector4 b)
        {
            return (float)((double)a.x * b.x + (double)a.y * b.y + (double)a.z * b.z + (double)a.w * b.w);
        }

        public static float SqrMagnitude(Vector4 v) { return Dot(v, v); }

        public override string ToString()
        {
            return StringFormatHelper.Format(kFormat, x, y, z, w);
        }

        public override int GetHashCode()
        {
            return Hash(x, y, z, w);
        }

        internal static int Hash(float x, float y, float z, float w)
        {
            return FloatBits.Hash(x) ^ (FloatBits.Hash(y) << 2) ^ (FloatBits.Hash(z) >> 2) ^ (FloatBits.Hash(w) >> 1);
        }

        public override bool Equals(object other)
        {
            if (!(other is Vector4))
                return false;
            Vector4 v = (Vector4)other;
            return FloatBits.ComponentEquals(x, v.x) && FloatBits.ComponentEquals(y, v.y) &&
                   FloatBits.ComponentEquals(z, v.z) && FloatBits.ComponentEquals(w, v.w);
        }

        public static Vector4 operator +(Vector4 a, Vector4 b) { return new Vector4(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w); }
        public static Vector4 operator -(Vector4 a, Vector4 b) { return new Vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w); }
        public static Vector4 operator *(Vector4 v, float f) { return new Vector4(v.x * f, v.y * f, v.z * f, v.w * f); }
        // The language pairs != with ==; == is its exact complement except for NaN (both false).
        public static bool operator ==(Vector4 a, Vector4 b) { return SqrMagnitude(a - b) < FloatBits.kEqualityThreshold; }
        public static bool operator !=(Vector4 a, Vector4 b) { return SqrMagnitude(a - b) >= FloatBits.kEqualityThreshold; }
        public static implicit operator Vector4(Vector3 v) { return new Vector4(v.x, v.y, v.z, 0f); }
        public static implicit operator Vector4(Vector2 v) { return new Vector4(v.x, v.y, 0f, 0f); }
    }
}
