// Tweens a Vector4 property, every component alike.
using OrvelEngine;

namespace OrvelTweening
{
    public sealed class Vector4Plugin : TweenPlugin<Vector4>
    {
        public Vector4Plugin(object value, bool relative)
            : base(Expect(value), relative)
        {
        }

        protected override Vector4 Add(Vector4 a, Vector4 b)
        {
            return a + b;
        }

        protected override Vector4 Lerp(Vector4 a, Vector4 b, float t)
        {
            return a + (b - a) * t;
        }
    }
}
