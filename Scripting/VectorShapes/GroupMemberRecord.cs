// The snapshot a shape group takes of one member shape when it rebuilds.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public class GroupMemberRecord : ScriptableObject
    {
        public ISpline spline;
        public MemberPointRecord[] points;
        public float antialiasingWidth;
        public int verticesPerSegment;
        public Color fillColor1 = new Color(0f, 0f, 0f, 1f);
        public Color fillColor2 = new Color(0f, 0f, 0f, 1f);
        public Color outlineColor1 = new Color(0f, 0f, 0f, 1f);
        public Color outlineColor2 = new Color(0f, 0f, 0f, 1f);
        public Vector3 worldPosition;
        public Vector3 gradientWorldOffset;
        public Quaternion rotation = Quaternion.identity;
        public Vector3 lossyScale;
        public Vector2 texture1Offset;
        public float texture1Angle;
        public float texture1Scale = 0.1f;
        public Vector2 texture2Offset;
        public float texture2Angle;
        public float texture2Scale = 0.1f;
    }
}
