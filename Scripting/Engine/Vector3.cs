// A three-component float vector, laid out in memory as the engine's native Vector3f. Work is done
// in double precision and rounded to single precision at every store.
using System.Runtime.InteropServices;

namespace OrvelEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public struct Vector3
    {
        public float x;
        public float y;
        public float z;

        public Vector3(float x, float y, float z)
        {
            this.x = x;
            this.y = y;
            this.z = z;
        }

        public Vector3(float x, float y)
        {
            this.x = x;
            this.y = y;
            z = 0f;
        }

        public static Vector3 zero { get { return new Vector3(0f, 0f, 0f); } }
        public static Vector3 one { get { return new Vector3(1f, 1f, 1f); } }
        public static Vector3 forward { get { return new Vector3(0f, 0f, 1f); } }
        public static Vector3 back { get { return new Vector3(0f, 0f, -1f); } }
        public static Vector3 up { get { return new Vector3(0f, 1f, 0f); } }
        public static Vector3 right { get { return new Vector3(1f, 0f, 0f); } }

        public float magnitude { get { return Magnitude(this); } }
        public float sqrMagnitude { get { return SqrMagnitude(this); } }
        public Vector3 normalized { get { return Normalize(this); } }

        public static Vector3 Lerp(Vector3 a, Vector3 b, float t)
        {
            double c = Mathf.Clamp01(t);
            return new Vector3((float)(a.x + ((double)b.x - a.x) * c), (float)(a.y + ((double)b.y - a.y) * c),
                               (float)(a.z + ((double)b.z - a.z) * c));
        }

        public static Vector3 Scale(Vector3 a, Vector3 b) { return new Vector3(a.x * b.x, a.y * b.y, a.z * b.z); }

        public void Scale(Vector3 s)
        {
            x *= s.x;
            y *= s.y;
            z *= s.z;
        }

        public static Vector3 Cross(Vector3 a, Vector3 b)
        {
            return new Vector3((float)((double)a.y * b.z - (double)a.z * b.y), (float)((double)a.z * b.x - (double)a.x * b.z),
                               (float)((double)a.x * b.y - (double)a.y * b.x));
        }

        public static Vector3 Normalize(Vector3 v)
        {
            float m = Magnitude(v);
            if (m > FloatBits.kNormalizeEpsilon)
                return v / m;
            return zero;
        }

        public void Normalize()
        {
            this = Normalize(this);
        }

        public static float Dot(Vector3 a, Vector3 b)
        {
            return (float)((double)a.x * b.x + (double)a.y * b.y + (double)a.z * b.z);
        }

        public static float Angle(Vector3 from, Vector3 to)
        {
            return (float)((double)Mathf.Acos(Mathf.Clamp(Dot(from.normalized, to.normalized), -1f, 1f)) * Mathf.Rad2Deg);
        }

        public static float Distance(Vector3 a, Vector3 b)
        {
            return Magnitude(new Vector3(a.x - b.x, a.y - b.y, a.z - b.z));
        }

        public static Vector3 ClampMagnitude(Vector3 v, float maxLength)
        {
            if ((double)maxLength * maxLength < SqrMagnitude(v))
                return v.normalized * maxLength;
            return v;
        }

        public static float Magnitude(Vector3 v) { return Mathf.Sqrt(SqrMagnitude(v)); }

        public static float SqrMagnitude(Vector3 v)
        {
            return (float)((double)v.x * v.x + (double)v.y * v.y + (double)v.z * v.z);
        }

        public static Vector3 Min(Vector3 a, Vector3 b)
        {
            return new Vector3(Mathf.Min(a.x, b.x), Mathf.Min(a.y, b.y), Mathf.Min(a.z, b.z));
        }

        public static Vector3 Max(Vector3 a, Vector3 b)
        {
            return new Vector3(Mathf.Max(a.x, b.x), Mathf.Max(a.y, b.y), Mathf.Max(a.z, b.z));
        }

        public override string ToString()
        {
            return StringFormatHelper.Format("({0:F1}, {1:F1}, {2:F1})", x, y, z);
        }

        public override int GetHashCode()
        {
            return FloatBits.Hash(x) ^ (FloatBits.Hash(y) << 2) ^ (FloatBits.Hash(z) >> 2);
        }

        public override bool Equals(object other)
        {
            if (!(other is Vector3))
                return false;
            Vector3 v = (Vector3)other;
            return FloatBits.ComponentEquals(x, v.x) && FloatBits.ComponentEquals(y, v.y) && FloatBits.ComponentEquals(z, v.z);
        }

        public static Vector3 operator +(Vector3 a, Vector3 b) { return new Vector3(a.x + b.x, a.y + b.y, a.z + b.z); }
        public static Vector3 operator -(Vector3 a, Vector3 b) { return new Vector3(a.x - b.x, a.y - b.y, a.z - b.z); }
        public static Vector3 operator -(Vector3 v) { return new Vector3(-v.x, -v.y, -v.z); }
        public static Vector3 operator *(Vector3 v, float f) { return new Vector3(v.x * f, v.y * f, v.z * f); }
        public static Vector3 operator *(float f, Vector3 v) { return new Vector3(v.x * f, v.y * f, v.z * f); }
        public static Vector3 operator /(Vector3 v, float f) { return new Vector3(v.x / f, v.y / f, v.z / f); }
        // The language pairs != with ==; == is its exact complement except for NaN (both false).
        public static bool operator ==(Vector3 a, Vector3 b) { return SqrMagnitude(a - b) < FloatBits.kEqualityThreshold; }
        public static bool operator !=(Vector3 a, Vector3 b) { return SqrMagnitude(a - b) >= FloatBits.kEqualityThreshold; }
    }
}
