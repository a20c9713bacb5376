// Tweens a Vector2 property, every component alike.
using OrvelEngine;

namespace OrvelTweening
{
    public sealed class Vector2Plugin : TweenPlugin<Vector2>
    {
        public Vector2Plugin(object value, bool relative)
            : base(Expect(value), relative)
        {
        }

        protected override Vector2 Add(Vector2 a, Vector2 b)
        {
            return a + b;
        }

        protected override Vector2 Lerp(Vector2 a, Vector2 b, float t)
        {
            return a + (b - a) * t;
        }
    }
}
