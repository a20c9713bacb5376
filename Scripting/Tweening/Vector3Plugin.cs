// Tweens a Vector3 property, every component alike.
using OrvelEngine;

namespace OrvelTweening
{
    public sealed class Vector3Plugin : TweenPlugin<Vector3>
    {
        public Vector3Plugin(object value, bool relative)
            : base(Expect(value), relative)
        {
        }

        protected override Vector3 Add(Vector3 a, Vector3 b)
        {
            return a + b;
        }

        protected override Vector3 Lerp(Vector3 a, Vector3 b, float t)
        {
            return a + (b - a) * t;
        }
    }
}
