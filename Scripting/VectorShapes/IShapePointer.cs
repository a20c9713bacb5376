// Where the shape kit's pointer tests read the pointer: the engine's input by default (the
// shell turns the first touch into the mouse), a scripted pointer when a test installs one.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public interface IShapePointer
    {
        /// Screen position in pixels from the bottom left.
        Vector3 position { get; }
        /// The primary button went down in this frame.
        bool pressedThisFrame { get; }
    }

    public sealed class EngineShapePointer : IShapePointer
    {
        public Vector3 position
        {
            get { return Input.mousePosition; }
        }

        public bool pressedThisFrame
        {
            get { return Input.GetMouseButtonDown(0); }
        }
    }
}
