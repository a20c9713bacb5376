// Offsets of a rectangle's four edges in pixels: a native record of its own, or one of the four
// offset records (border, margin, padding, overflow) inside a style, which the handle then keeps
// alive.
using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrvelEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public sealed class RectOffset
    {
#pragma warning disable 649
        // The native record; written by native code only.
        internal IntPtr nativeOffsetPtr;
#pragma warning restore 649
        // The style the record lies in; null when the record is this object's own.
        readonly object owningStyle;

        public RectOffset()
        {
            Init();
        }

        public RectOffset(int left, int right, int top, int bottom)
        {
            Init();
            this.left = left;
            this.right = right;
            this.top = top;
            this.bottom = bottom;
        }

        /// A handle on an offset record inside the style; nothing is allocated or ever freed by it.
        internal RectOffset(GUIStyle sourceStyle, IntPtr source)
        {
            owningStyle = sourceStyle;
            nativeOffsetPtr = source;
        }

        ~RectOffset()
        {
            if (owningStyle == null)
                Cleanup();
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Init();

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Cleanup();

        public extern int left
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern int right
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern int top
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern int bottom
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        /// left + right.
        public extern int horizontal
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        /// top + bottom.
        public extern int vertical
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        /// The rectangle grown by the offsets.
        public Rect Add(Rect rect)
        {
            return INTERNAL_CALL_Add(this, ref rect);
        }

        /// The rectangle shrunk by the offsets.
        public Rect Remove(Rect rect)
        {
            return INTERNAL_CALL_Remove(this, ref rect);
        }

        public override string ToString()
        {
            return StringFormatHelper.Format("RectOffset (l:{0} r:{1} t:{2} b:{3})",
                                             new object[] { left, right, top, bottom });
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Rect INTERNAL_CALL_Add(RectOffset self, ref Rect rect);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Rect INTERNAL_CALL_Remove(RectOffset self, ref Rect rect);
    }
}
