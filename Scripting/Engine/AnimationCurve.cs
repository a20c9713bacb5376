// A keyframe curve whose keys live in a native curve owned by the instance.
using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrvelEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public sealed class AnimationCurve
    {
#pragma warning disable 649
        // The native curve; written by native code only.
        internal IntPtr m_Ptr;
#pragma warning restore 649

        public AnimationCurve(params Keyframe[] keys)
        {
            Init(keys);
        }

        public AnimationCurve()
        {
            Init(null);
        }

        ~AnimationCurve()
        {
            Cleanup();
        }

        /// The curve's value at a time.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern float Evaluate(float time);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Init(Keyframe[] keys);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Cleanup();
    }
}
