// Vector sums and scales in one call, magnitude and normalization of loose components, scalar
// clamps and a fixed-tolerance comparison shared across the kit.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public static class VectorMath
    {
        // The single-precision value nearest to 5.96e-8: an absolute tolerance, whatever the operands.
        public const float kNearlyEqualTolerance = 5.96e-8f;
        // Vector3.Normalize's smallest magnitude.
        const float kNormalizeEpsilon = 9.99999975e-06f;

        /// Vector3.Magnitude of (x, y, z), to the bit, without a vector.
        public static float Magnitude(float x, float y, float z)
        {
            return (float)System.Math.Sqrt((float)((double)x * x + (double)y * y + (double)z * z));
        }

        /// Vector3.Normalize of (x, y, z) in place, to the bit: divided by its magnitude, or zero at
        /// or below the epsilon.
        public static void Normalize(ref float x, ref float y, ref float z)
        {
            float m = Magnitude(x, y, z);
            if (m > kNormalizeEpsilon)
            {
                x /= m;
                y /= m;
                z /= m;
            }
            else
            {
                x = y = z = 0f;
            }
        }

        public static Vector3 Add(Vector3 a, Vector3 b)
        {
            return new Vector3(a.x + b.x, a.y + b.y, a.z + b.z);
        }

        public static Vector3 Add(Vector3 a, Vector3 b, Vector3 c)
        {
            return Add(Add(a, b), c);
        }

        public static Vector3 Add(Vector3 a, Vector3 b, Vector3 c, Vector3 d)
        {
            return Add(Add(a, b, c), d);
        }

        public static Vector3 Add(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 e)
        {
            return Add(Add(a, b, c, d), e);
        }

        public static Vector3 Add(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 e, Vector3 f)
        {
            return Add(Add(a, b, c, d, e), f);
        }

        public static Vector3 Multiply(Vector3 a, Vector3 b)
        {
            return new Vector3(a.x * b.x, a.y * b.y, a.z * b.z);
        }

        public static Vector3 Scale(Vector3 v, float s)
        {
            return new Vector3(v.x * s, v.y * s, v.z * s);
        }

        public static Vector3 Scale(float s, Vector3 v)
        {
            return Scale(v, s);
        }

        public static Vector3 Scale(ref Vector3 v, float s)
        {
            return Scale(v, s);
        }

        public static Vector3 Scale(Vector3 v, float s, float t)
        {
            return new Vector3(v.x * s * t, v.y * s * t, v.z * s * t);
        }

        public static Vector3 Scale(ref Vector3 v, float s, float t)
        {
            return Scale(v, s, t);
        }

        public static float Clamp01(float x)
        {
            float result = x > 1f ? 1f : x;
            return result < 0f ? 0f : result;
        }

        public static int ClampInt01(int n)
        {
            return n > 1 ? 1 : n < 0 ? 0 : n;
        }

        public static bool NearlyEqual(float a, float b)
        {
            float low = a - kNearlyEqualTolerance;
            float high = a + kNearlyEqualTolerance;
            return low <= b && b <= high;
        }
    }
}
