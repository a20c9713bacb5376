// The rules the float value types share: component equality (NaN equals NaN, +0 equals -0) and the
// component hash (the IEEE bit pattern read as an int).
using System.Runtime.InteropServices;

namespace OrvelEngine
{
    [StructLayout(LayoutKind.Explicit)]
    internal struct FloatBits
    {
        [FieldOffset(0)] float m_Float;
        [FieldOffset(0)] int m_Int;

        public static int Hash(float value)
        {
            FloatBits bits = new FloatBits();
            bits.m_Float = value;
            return bits.m_Int;
        }

        public static bool ComponentEquals(float a, float b)
        {
            return (float.IsNaN(a) && float.IsNaN(b)) || a == b;
        }

        // The squared length below which the vector and colour operators == treat two values as equal.
        public const float kEqualityThreshold = 9.99999944e-11f;
        // Vectors no longer than this normalise to zero.
        public const float kNormalizeEpsilon = 9.99999975e-06f;
    }
}
