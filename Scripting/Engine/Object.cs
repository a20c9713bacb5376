// The root of every managed wrapper of an engine object: the object's instance ID and the
// cached pointer to the native object, written by native code.
using System;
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
            return base.Equals(other);
        }
    }
}
