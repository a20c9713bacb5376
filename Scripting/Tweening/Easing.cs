// The easing curves: a fraction of a loop's time in, the fraction of its change out.
using System;

namespace OrvelTweening
{
    public static class Easing
    {
        const double kHalfPi = Math.PI / 2.0;

        public static float Evaluate(EaseType ease, float t)
        {
            double x = t;
            switch (ease)
            {
                case EaseType.EaseInQuad:
                    return (float)(x * x);
                case EaseType.EaseOutQuad:
                    return (float)(x * (2.0 - x));
                case EaseType.EaseInOutQuad:
                    return (float)(x < 0.5 ? 2.0 * x * x : 1.0 - 2.0 * (1.0 - x) * (1.0 - x));
                case EaseType.EaseInCubic:
                    return (float)(x * x * x);
                case EaseType.EaseOutCubic:
                    return (float)(1.0 - (1.0 - x) * (1.0 - x) * (1.0 - x));
                case EaseType.EaseInOutCubic:
                    return (float)(x < 0.5 ? 4.0 * x * x * x : 1.0 - 4.0 * (1.0 - x) * (1.0 - x) * (1.0 - x));
                case EaseType.EaseInSine:
                    return (float)(1.0 - Math.Cos(x * kHalfPi));
                case EaseType.EaseOutSine:
                    return (float)Math.Sin(x * kHalfPi);
                case EaseType.EaseInOutSine:
                    return (float)(0.5 - 0.5 * Math.Cos(x * Math.PI));
                default:
                    return t;
            }
        }
    }
}
