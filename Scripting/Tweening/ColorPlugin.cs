// Tweens a Color property, every component alike.
using OrvelEngine;

namespace OrvelTweening
{
    public sealed class ColorPlugin : TweenPlugin<Color>
    {
        public ColorPlugin(object value, bool relative)
            : base(Expect(value), relative)
        {
        }

        protected override Color Add(Color a, Color b)
        {
            return a + b;
        }

        protected override Color Lerp(Color a, Color b, float t)
        {
            return a + (b - a) * t;
        }
    }
}
