// A two-component float vector, laid out in memory as the engine's native Vector2f. Work is done in
// double precision and rounded to single precision at every store.
using System.Runtime.InteropServices;

namespace OrvelEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public struct Vector2
    {
        public float x;
        public float y;

        public Vector2(float x, float y)
        {
            this.x = x;
            this.y = y;
        }

        public static Vector2 zero { get { return new Vector2(0f, 0f); } }
        public static Vector2 one { get { return new Vector2(1f, 1f); } }

        public float magnitude { get { return Mathf.Sqrt(sqrMagnitude); } }
        public float sqrMagnitude { get { return SqrMagnitude(this); } }

        public Vector2 normalized
        {
            get
            {
                Vector2 copy = this;
                copy.Normalize();
                return copy;
            }
        }

        public void Normalize()
        {
            float m = magnitude;
            if (m > FloatBits.kNormalizeEpsilon)
                this = this / m;
            else
                this = zero;
        }

        public static Vector2 Lerp(Vector2 a, Vector2 b, float t)
        {
            double clamped = Mathf.Clamp01(t);
            return new Vector2((float)(a.x + ((double)b.x - a.x) * clamped), (float)(a.y + ((double)b.y - a.y) * clamped));
        }

        public static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta)
        {
            Vector2 difference = target - current;
            float m = difference.magnitude;
            if (maxDistanceDelta >= m || m == 0f)
                return target;
            return current + difference / m * maxDistanceDelta;
        }

        public static Vector2 Scale(Vector2 a, Vector2 b) { return new Vector2(a.x * b.x, a.y * b.y); }

        public static float Dot(Vector2 a, Vector2 b) { return (float)((double)a.x * b.x + (double)a.y * b.y); }

        public static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude; }

        public static float SqrMagnitude(Vector2 v) { return (float)((double)v.x * v.x + (double)v.y * v.y); }

        public override string ToString()
        {
            return StringFormatHelper.Format("({0:F1}, {1:F1})", x, y);
        }

        public override int GetHashCode()
        {
            return FloatBits.Hash(x) ^ (FloatBits.Hash(y) << 2);
        }

        public override bool Equals(object other)
        {
            if (!(other is Vector2))
                return false;
            Vector2 v = (Vector2)other;
            return FloatBits.ComponentEquals(x, v.x) && FloatBits.ComponentEquals(y, v.y);
        }

        public static Vector2 operator +(Vector2 a, Vector2 b) { return new Vector2(a.x + b.x, a.y + b.y); }
        public static Vector2 operator -(Vector2 a, Vector2 b) { return new Vector2(a.x - b.x, a.y - b.y); }
        public static Vector2 operator -(Vector2 v) { return new Vector2(-v.x, -v.y); }
        public static Vector2 operator *(Vector2 v, float f) { return new Vector2(v.x * f, v.y * f); }
        public static Vector2 operator *(float f, Vector2 v) { return new Vector2(v.x * f, v.y * f); }
        public static Vector2 operator /(Vector2 v, float f) { return new Vector2(v.x / f, v.y / f); }
        public static bool operator ==(Vector2 a, Vector2 b) { return SqrMagnitude(a - b) < FloatBits.kEqualityThreshold; }
        public static bool operator !=(Vector2 a, Vector2 b) { return SqrMagnitude(a - b) >= FloatBits.kEqualityThreshold; }
        public static implicit operator Vector2(Vector3 v) { return new Vector2(v.x, v.y); }
        public static implicit operator Vector3(Vector2 v) { return new Vector3(v.x, v.y, 0f); }
    }
}
