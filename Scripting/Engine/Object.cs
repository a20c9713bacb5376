// The root of every managed wrapper of an engine object: the object's instance ID and the
// cached pointer to the native object, written by native code. A wrapper whose object was
// destroyed compares equal to null and keeps its instance ID.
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

        /// "name (type)", or "null" once the object is gone.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public override extern string ToString();

        public override int GetHashCode()
        {
            return m_ObjectInstanceID;
        }

        public override bool Equals(object other)
        {
            return CompareBaseObjects(this, other as Object);
        }

        // The same reference (two null references among them) is equal without asking the engine,
        // whether or not its native object is alive.
        static bool CompareBaseObjects(Object x, Object y)
        {
            if (ReferenceEquals(x, y))
                return true;
            return CompareBaseObjectsInternal(x, y);
        }

        // A destroyed object (its native object gone) equals null.
        public static bool operator ==(Object x, Object y)
        {
            return CompareBaseObjects(x, y);
        }

        public static bool operator !=(Object x, Object y)
        {
            return !CompareBaseObjects(x, y);
        }

        public static implicit operator bool(Object exists)
        {
            return !CompareBaseObjects(exists, null);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool CompareBaseObjectsInternal(Object x, Object y);

        public extern string name
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        /// A game object hands the flags on to its components.
        public extern int hideFlags
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        /// Destroys the object after the delay; behaviours stop at once when there is none.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Destroy(Object obj, float t);

        public static void Destroy(Object obj)
        {
            Destroy(obj, 0.0f);
        }

        /// Destroys the object now; null and destroyed objects are ignored.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void DestroyImmediate(Object obj, bool allowDestroyingAssets);

        public static void DestroyImmediate(Object obj)
        {
            DestroyImmediate(obj, false);
        }

        /// Keeps the object alive across the next level load.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void DontDestroyOnLoad(Object target);

        /// Every active scene object of the type, in instance-ID order.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object[] FindObjectsOfType(Type type);

        public static Object FindObjectOfType(Type type)
        {
            Object[] found = FindObjectsOfType(type);
            return found != null && found.Length > 0 ? found[0] : null;
        }

        /// A copy of the object; for a game object or a component the copy of the whole game
        /// object, named after the source with "(Clone)".
        public static Object Instantiate(Object original)
        {
            CheckNullArgument(original, "The object you want to instantiate is null.");
            return Internal_CloneSingle(original);
        }

        public static Object Instantiate(Object original, Vector3 position, Quaternion rotation)
        {
            CheckNullArgument(original, "The object you want to instantiate is null.");
            return Internal_InstantiateSingle(original, position, rotation);
        }

        static Object Internal_InstantiateSingle(Object data, Vector3 pos, Quaternion rot)
        {
            return INTERNAL_CALL_Internal_InstantiateSingle(data, ref pos, ref rot);
        }

        // The reference only: a destroyed object passes and the internal call raises.
        static void CheckNullArgument(object arg, string message)
        {
            if (arg == null)
                throw new ArgumentException(message);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Object Internal_CloneSingle(Object data);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Object INTERNAL_CALL_Internal_InstantiateSingle(Object data, ref Vector3 pos, ref Quaternion rot);
    }
}
