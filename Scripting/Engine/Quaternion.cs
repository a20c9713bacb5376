// A rotation quaternion, laid out in memory as the engine's native Quaternionf (x, y, z, w). Building
// rotations, Slerp, inversion and the Euler conversions are internal calls.
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrvelEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public struct Quaternion
    {
        public float x;
        public float y;
        public float z;
        public float w;

        public Quaternion(float x, float y, float z, float w)
        {
            this.x = x;
            this.y = y;
            this.z = z;
            this.w = w;
        }

        public static Quaternion identity
        {
            get { return new Quaternion(0f, 0f, 0f, 1f); }
        }

        public static float Dot(Quaternion a, Quaternion b)
        {
            return (float)((double)a.x * b.x + (double)a.y * b.y + (double)a.z * b.z + (double)a.w * b.w);
        }

        public static Quaternion AngleAxis(float angle, Vector3 axis)
        {
            return INTERNAL_CALL_AngleAxis(angle, ref axis);
        }

        public static Quaternion FromToRotation(Vector3 fromDirection, Vector3 toDirection)
        {
            return INTERNAL_CALL_FromToRotation(ref fromDirection, ref toDirection);
        }

        public static Quaternion LookRotation(Vector3 forward)
        {
            Vector3 up = Vector3.up;
            return INTERNAL_CALL_LookRotation(ref forward, ref up);
        }

        public static Quaternion Slerp(Quaternion from, Quaternion to, float t)
        {
            return INTERNAL_CALL_Slerp(ref from, ref to, t);
        }

        public static Quaternion Inverse(Quaternion rotation)
        {
            return INTERNAL_CALL_Inverse(ref rotation);
        }

        public static float Angle(Quaternion a, Quaternion b)
        {
            float d = Dot(a, b);
            return (float)((double)Mathf.Acos(Mathf.Min(Mathf.Abs(d), 1f)) * 2.0 * Mathf.Rad2Deg);
        }

        public Vector3 eulerAngles
        {
            get { return Internal_ToEulerRad(this) * Mathf.Rad2Deg; }
        }

        public static Quaternion Euler(float x, float y, float z)
        {
            return Internal_FromEulerRad(new Vector3(x, y, z) * Mathf.Deg2Rad);
        }

        public static Quaternion Euler(Vector3 euler)
        {
            return Internal_FromEulerRad(euler * Mathf.Deg2Rad);
        }

        static Vector3 Internal_ToEulerRad(Quaternion rotation)
        {
            return INTERNAL_CALL_Internal_ToEulerRad(ref rotation);
        }

        static Quaternion Internal_FromEulerRad(Vector3 euler)
        {
            return INTERNAL_CALL_Internal_FromEulerRad(ref euler);
        }

        public override string ToString()
        {
            return StringFormatHelper.Format(Vector4.kFormat, x, y, z, w);
        }

        public override int GetHashCode()
        {
            return Vector4.Hash(x, y, z, w);
        }

        public override bool Equals(object other)
        {
            if (!(other is Quaternion))
                return false;
            Quaternion q = (Quaternion)other;
            return FloatBits.ComponentEquals(x, q.x) && FloatBits.ComponentEquals(y, q.y) &&
                   FloatBits.ComponentEquals(z, q.z) && FloatBits.ComponentEquals(w, q.w);
        }

        // Applying lhs * rhs rotates by rhs first.
        public static Quaternion operator *(Quaternion lhs, Quaternion rhs)
        {
            return new Quaternion(
                (float)((double)lhs.w * rhs.x + (double)lhs.x * rhs.w + (double)lhs.y * rhs.z - (double)lhs.z * rhs.y),
                (float)((double)lhs.w * rhs.y + (double)lhs.y * rhs.w + (double)lhs.z * rhs.x - (double)lhs.x * rhs.z),
                (float)((double)lhs.w * rhs.z + (double)lhs.z * rhs.w + (double)lhs.x * rhs.y - (double)lhs.y * rhs.x),
                (float)((double)lhs.w * rhs.w - (double)lhs.x * rhs.x - (double)lhs.y * rhs.y - (double)lhs.z * rhs.z));
        }

        public static Vector3 operator *(Quaternion rotation, Vector3 point)
        {
            float x2 = rotation.x * 2f;
            float y2 = rotation.y * 2f;
            float z2 = rotation.z * 2f;
            float xx = rotation.x * x2;
            float yy = rotation.y * y2;
            float zz = rotation.z * z2;
            float xy = rotation.x * y2;
            float xz = rotation.x * z2;
            float yz = rotation.y * z2;
            float wx = rotation.w * x2;
            float wy = rotation.w * y2;
            float wz = rotation.w * z2;
            double px = point.x, py = point.y, pz = point.z;
            return new Vector3(
                (float)((1.0 - ((double)yy + zz)) * px + ((double)xy - wz) * py + ((double)xz + wy) * pz),
                (float)(((double)xy + wz) * px + (1.0 - ((double)xx + zz)) * py + ((double)yz - wx) * pz),
                (float)(((double)xz - wy) * px + ((double)yz + wx) * py + (1.0 - ((double)xx + yy)) * pz));
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Quaternion INTERNAL_CALL_AngleAxis(float angle, ref Vector3 axis);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Quaternion INTERNAL_CALL_FromToRotation(ref Vector3 fromDirection, ref Vector3 toDirection);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Quaternion INTERNAL_CALL_LookRotation(ref Vector3 forward, ref Vector3 up);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Quaternion INTERNAL_CALL_Slerp(ref Quaternion from, ref Quaternion to, float t);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Quaternion INTERNAL_CALL_Inverse(ref Quaternion rotation);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Vector3 INTERNAL_CALL_Internal_ToEulerRad(ref Quaternion rotation);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Quaternion INTERNAL_CALL_Internal_FromEulerRad(ref Vector3 euler);
    }
}
