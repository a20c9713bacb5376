// The drag of one slider's thumb, filed under the slider's control ID between events.
namespace OrvelEngine
{
    internal sealed class SliderDragState
    {
        /// Where the pointer stood along the track when the drag began.
        public float dragOrigin;
        /// The value the drag started from.
        public float valueAtDragStart;
        public bool dragging;
    }
}
