// The ranges the style-backed settings of shapes and styles are clamped to.
namespace OrvelVectorShapes
{
    static class ShapeLimits
    {
        public const float kMinAngle = 0f;
        public const float kMaxAngle = 360f;
        public const float kMinFrameScale = 0.00001f;
        public const float kMaxFrameScale = 100f;
        public const float kMinShadeSize = 0.00061f;
        public const float kMaxShadeSize = 1000f;
        public const float kMinShadeSoftness = 0f;
        public const float kMaxShadeSoftness = 100f;
        public const float kMinPhysicsDepth = 0.0001f;
        public const float kMaxPhysicsDepth = 10000f;
        public const float kMinPhysicsOffset = -1000f;
        public const float kMaxPhysicsOffset = 1000f;
        public const float kMinPhysicsThickness = -1000f;
        public const float kMaxPhysicsThickness = 1000f;
        public const float kMinAntialiasingWidth = 0f;
        public const float kMaxAntialiasingWidth = 1000f;
        public const float kMinOutlineWidth = 0.0001f;
        public const float kMaxOutlineWidth = 1000f;
        public const float kMinOutlineTextureLength = 0.001f;
        public const float kMaxOutlineTextureLength = 1000f;
    }
}
