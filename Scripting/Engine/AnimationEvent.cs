// A script call placed at a time of an animation clip: the method name and the values its one
// argument can take. It wraps a native event: one it owns when the script made it, or the event
// being fired while a handler that takes it runs (afterwards the wrapper holds none and every
// member raises a null-reference error).
using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrvelEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public sealed class AnimationEvent
    {
#pragma warning disable 649
        // The native event; written by native code only.
        internal IntPtr m_Ptr;
        // Not zero while the wrapper owns the native event.
        internal int m_OwnsData;
#pragma warning restore 649

        public AnimationEvent()
        {
            Create();
        }

        ~AnimationEvent()
        {
            if (m_OwnsData != 0)
                Destroy();
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Create();

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Destroy();

        public extern float time
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern string functionName
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern string stringParameter
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern Object objectReferenceParameter
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern float floatParameter
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern int intParameter
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        /// 0 when a receiver is required, 1 when none is.
        public extern int messageOptions
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        /// The state firing the event while its handler runs; null otherwise.
        public extern AnimationState animationState
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}
