// One touch of the frame, laid out in memory as the shell's touch slot value (40 bytes).
using System.Runtime.InteropServices;

namespace OrvelEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public struct Touch
    {
        int m_FingerId;
        Vector2 m_Position;
        Vector2 m_RawPosition;
        Vector2 m_PositionDelta;
        float m_TimeDelta;
        int m_TapCount;
        TouchPhase m_Phase;

        /// The touch slot, stable for the life of the touch.
        public int fingerId { get { return m_FingerId; } }
        /// Screen pixels, origin bottom left.
        public Vector2 position { get { return m_Position; } }
        /// The view's own coordinates, points.
        public Vector2 rawPosition { get { return m_RawPosition; } }
        /// Screen pixels moved since the previous frame.
        public Vector2 deltaPosition { get { return m_PositionDelta; } }
        /// Seconds since the previous change of the touch.
        public float deltaTime { get { return m_TimeDelta; } }
        public int tapCount { get { return m_TapCount; } }
        public TouchPhase phase { get { return m_Phase; } }
    }
}
