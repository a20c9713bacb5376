// The camera component that draws the scene's screen-space GUI elements and finds the one under a
// screen point.
using System.Runtime.CompilerServices;

namespace OrvelEngine
{
    public sealed class GUILayer : Behaviour
    {
        /// The topmost element drawn at the position's x and y (screen pixels), or null.
        public GUIElement HitTest(Vector3 screenPosition)
        {
            return INTERNAL_CALL_HitTest(this, ref screenPosition);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern GUIElement INTERNAL_CALL_HitTest(GUILayer self, ref Vector3 screenPosition);
    }
}
