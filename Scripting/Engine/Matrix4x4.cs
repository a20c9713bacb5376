// A 4x4 float matrix, laid out in memory as the engine's native Matrix4x4f: column-major, so
// the element of row r and column c is float number c * 4 + r. Points are column vectors.
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrvelEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public struct Matrix4x4
    {
        public float m00;
        public float m10;
        public float m20;
        public float m30;
        public float m01;
        public float m11;
        public float m21;
        public float m31;
        public float m02;
        public float m12;
        public float m22;
        public float m32;
        public float m03;
        public float m13;
        public float m23;
        public float m33;

        public float this[int row, int column]
        {
            get { return GetElement(row, column); }
            set { SetElementByIndex(row + column * 4, value); }
        }

        public float this[int index]
        {
            get { return GetElementByIndex(index); }
            set { SetElementByIndex(index, value); }
        }

        public float GetElement(int row, int column)
        {
            return GetElementByIndex(row + column * 4);
        }

        public float GetElementByIndex(int index)
        {
            switch (index)
            {
                case 0: return m00;
                case 1: return m10;
                case 2: return m20;
                case 3: return m30;
                case 4: return m01;
                case 5: return m11;
                case 6: return m21;
                case 7: return m31;
                case 8: return m02;
                case 9: return m12;
                case 10: return m22;
                case 11: return m32;
                case 12: return m03;
                case 13: return m13;
                case 14: return m23;
                case 15: return m33;
                default: throw new System.IndexOutOfRangeException("Invalid matrix index!");
            }
        }

        void SetElementByIndex(int index, float value)
        {
            switch (index)
            {
                case 0: m00 = value; break;
                case 1: m10 = value; break;
                case 2: m20 = value; break;
                case 3: m30 = value; break;
                case 4: m01 = value; break;
                case 5: m11 = value; break;
                case 6: m21 = value; break;
                case 7: m31 = value; break;
                case 8: m02 = value; break;
                case 9: m12 = value; break;
                case 10: m22 = value; break;
                case 11: m32 = value; break;
                case 12: m03 = value; break;
                case 13: m13 = value; break;
                case 14: m23 = value; break;
                case 15: m33 = value; break;
                default: throw new System.IndexOutOfRangeException("Invalid matrix index!");
            }
        }

        public Vector4 GetColumn(int i)
        {
            return new Vector4(GetElement(0, i), GetElement(1, i), GetElement(2, i), GetElement(3, i));
        }

        public static Matrix4x4 identity
        {
            get
            {
                Matrix4x4 m = new Matrix4x4();
                m.m00 = 1f;
                m.m11 = 1f;
                m.m22 = 1f;
                m.m33 = 1f;
                return m;
            }
        }

        public Vector3 MultiplyPointAffine(Vector3 p)
        {
            return new Vector3((float)((double)m00 * p.x + (double)m01 * p.y + (double)m02 * p.z + m03),
                               (float)((double)m10 * p.x + (double)m11 * p.y + (double)m12 * p.z + m13),
                               (float)((double)m20 * p.x + (double)m21 * p.y + (double)m22 * p.z + m23));
        }

        public Vector3 MultiplyVector(Vector3 v)
        {
            return new Vector3((float)((double)m00 * v.x + (double)m01 * v.y + (double)m02 * v.z),
                               (float)((double)m10 * v.x + (double)m11 * v.y + (double)m12 * v.z),
                               (float)((double)m20 * v.x + (double)m21 * v.y + (double)m22 * v.z));
        }

        public static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale)
        {
            return INTERNAL_CALL_TRS(ref position, ref rotation, ref scale);
        }

        public override int GetHashCode()
        {
            return GetColumn(0).GetHashCode() ^ (GetColumn(1).GetHashCode() << 2) ^ (GetColumn(2).GetHashCode() >> 2) ^
                   (GetColumn(3).GetHashCode() >> 1);
        }

        public override bool Equals(object other)
        {
            if (!(other is Matrix4x4))
                return false;
            Matrix4x4 m = (Matrix4x4)other;
            for (int i = 0; i < 4; i++)
                if (!GetColumn(i).Equals(m.GetColumn(i)))
                    return false;
            return true;
        }

        public override string ToString()
        {
            return StringFormatHelper.Format("{0:F5} {1:F5} {2:F5} {3:F5}\n{4:F5} {5:F5} {6:F5} {7:F5}\n{8:F5} {9:F5} {10:F5} {11:F5}\n{12:F5} {13:F5} {14:F5} {15:F5}\n", m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23, m30, m31, m32, m33);
        }

        // Transforming a point by lhs * rhs applies rhs first.
        public static Matrix4x4 operator *(Matrix4x4 lhs, Matrix4x4 rhs)
        {
            Matrix4x4 result = new Matrix4x4();
            for (int r = 0; r < 4; r++)
                for (int c = 0; c < 4; c++)
                    result.SetElementByIndex(r + 4 * c,
                        (float)((double)lhs.GetElement(r, 0) * rhs.GetElement(0, c) + (double)lhs.GetElement(r, 1) * rhs.GetElement(1, c) +
                                (double)lhs.GetElement(r, 2) * rhs.GetElement(2, c) + (double)lhs.GetElement(r, 3) * rhs.GetElement(3, c)));
            return result;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Matrix4x4 INTERNAL_CALL_TRS(ref Vector3 position, ref Quaternion rotation, ref Vector3 scale);
    }
}
