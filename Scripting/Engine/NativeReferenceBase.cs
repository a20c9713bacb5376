// The root of managed types that wrap a native record that is not an engine object; a zero
// handle means none and compares equal to null.
using System;
using System.Runtime.InteropServices;

namespace OrvelEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public class NativeReferenceBase
    {
#pragma warning disable 649
        internal IntPtr m_NativeHandle;
#pragma warning restore 649

        public NativeReferenceBase()
        {
        }

        public override int GetHashCode()
        {
            return unchecked((int)m_NativeHandle.ToInt64());
        }

        public override bool Equals(object other)
        {
            return (other as NativeReferenceBase) == this;
        }

        public static bool operator ==(NativeReferenceBase x, NativeReferenceBase y)
        {
            object left = x;
            object right = y;
            if (left == null && right == null)
                return true;
            if (right != null)
                return y.m_NativeHandle == (left == null ? IntPtr.Zero : x.m_NativeHandle);
            return x.m_NativeHandle == IntPtr.Zero;
        }

        public static bool operator !=(NativeReferenceBase x, NativeReferenceBase y)
        {
            return !(x == y);
        }

        public static implicit operator bool(NativeReferenceBase exists)
        {
            return exists != null;
        }
    }
}
