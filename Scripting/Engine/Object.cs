// The root of every managed wrapper of an engine object: the object's instance ID and the
// cached pointer to the native object, written by native code.
using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrvelEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public class Object
    {
#pragma warning disable 649
        int m_ObjectInstanceID;
        IntPtr m_NativeObject;
#pragma warning restore 649

        public int GetInstanceID()
        {
            return m_ObjectInstanceID;
        }

        public override int GetHashCode()
        {
            return m_ObjectInstanceID;
        }

        public override bool Equals(object other)
        {
            return CompareBaseObjectsInternal(this, other as Object);
        }

        // A destroyed object (its native object gone) equals null.
        public static bool operator ==(Object x, Object y)
        {
            return CompareBaseObjectsInternal(x, y);
        }

        public static bool operator !=(Object x, Object y)
        {
            return !CompareBaseObjectsInternal(x, y);
        }

        public static implicit operator bool(Object exists)
        {
            return !CompareBaseObjectsInternal(exists, null);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool CompareBaseObjectsInternal(Object x, Object y);

        /// Destroys the object after the delay; behaviours stop at once when there is none.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Destroy(Object obj, float t);

        public static void Destroy(Object obj)
        {
            Destroy(obj, 0.0f);
        }

        /// Every active scene object of the type, in instance-ID order.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object[] FindObjectsOfType(Type type);
    }
}
