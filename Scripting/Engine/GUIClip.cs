// Points through the clip stack of the running GUI call (nested clip rectangles with their
// scroll and render offsets), and the GUI matrix that maps GUI coordinates onto the screen. The
// state is native.
using System.Runtime.CompilerServices;

namespace OrvelEngine
{
    internal static class GUIClip
    {
        /// Opens a clip level over screenRect (in the current level's coordinates): drawing outside
        /// it is cut away, and points inside are relative to it, moved by scrollOffset.
        /// renderOffset moves the drawing when the target starts elsewhere; resetOffset starts the
        /// render offset over from this level.
        internal static void Push(Rect screenRect, Vector2 scrollOffset, Vector2 renderOffset, bool resetOffset)
        {
            INTERNAL_CALL_Push(ref screenRect, ref scrollOffset, ref renderOffset, resetOffset);
        }

        /// Closes the innermost level; with none open it logs an error and changes nothing.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Pop();

        /// A point of the innermost clip's coordinates in screen coordinates.
        internal static Vector2 Unclip(Vector2 pos)
        {
            INTERNAL_CALL_Unclip_Vector2(ref pos);
            return pos;
        }

        /// A point of screen coordinates in the innermost clip's coordinates.
        internal static Vector2 Clip(Vector2 absolutePos)
        {
            INTERNAL_CALL_Clip_Vector2(ref absolutePos);
            return absolutePos;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern Matrix4x4 GetMatrix();

        /// A matrix without an inverse is refused with an error; the matrix in force stays.
        internal static void SetMatrix(Matrix4x4 m)
        {
            INTERNAL_CALL_SetMatrix(ref m);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Push(ref Rect screenRect, ref Vector2 scrollOffset, ref Vector2 renderOffset,
                                              bool resetOffset);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Unclip_Vector2(ref Vector2 pos);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Clip_Vector2(ref Vector2 absolutePos);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_SetMatrix(ref Matrix4x4 m);
    }
}
