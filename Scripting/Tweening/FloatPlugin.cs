// Tweens a float property.
using System;
using System.Globalization;

namespace OrvelTweening
{
    public sealed class FloatPlugin : TweenPlugin<float>
    {
        public FloatPlugin(object value, bool relative)
            : base(ToFloat(value), relative)
        {
        }

        static float ToFloat(object given)
        {
            if (given is float || given is int || given is double)
                return Convert.ToSingle(given, CultureInfo.InvariantCulture);
            return Expect(given);
        }

        protected override float Add(float a, float b)
        {
            return a + b;
        }

        protected override float Lerp(float a, float b, float t)
        {
            return a + (b - a) * t;
        }
    }
}
