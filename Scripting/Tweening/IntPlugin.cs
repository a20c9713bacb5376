// Tweens an int property, rounding to the nearest whole number on the way.
using System;

namespace OrvelTweening
{
    public sealed class IntPlugin : TweenPlugin<int>
    {
        public IntPlugin(object value, bool relative)
            : base(Expect(value), relative)
        {
        }

        protected override int Add(int a, int b)
        {
            return a + b;
        }

        protected override int Lerp(int a, int b, float t)
        {
            return (int)Math.Round(a + ((double)b - a) * t);
        }
    }
}
