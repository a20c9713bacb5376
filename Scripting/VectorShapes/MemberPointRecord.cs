// The world positions of one member control point and of its two handle ends.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public class MemberPointRecord
    {
        public Vector3 position;
        public Vector3 inCtrlPosition;
        public Vector3 outCtrlPosition;
    }
}
