// Float math for scripts: single-precision arguments and results, double-precision work through
// System.Math, and int conversions that saturate instead of wrapping.
namespace OrvelEngine
{
    public static class Mathf
    {
        public const float PI = 3.1415927f;
        public const float Rad2Deg = 57.29578f;
        public const float Deg2Rad = 0.017453292f;
        // Relative and absolute tolerances of Approximately (2^-123 is eight smallest normals).
        const float kApproximateRelative = 1e-6f;
        const float kApproximateAbsolute = 9.403955e-38f;

        public static float Sin(float f) { return (float)System.Math.Sin(f); }
        public static float Cos(float f) { return (float)System.Math.Cos(f); }
        public static float Acos(float f) { return (float)System.Math.Acos(f); }
        public static float Atan(float f) { return (float)System.Math.Atan(f); }
        public static float Atan2(float y, float x) { return (float)System.Math.Atan2(y, x); }
        public static float Sqrt(float f) { return (float)System.Math.Sqrt(f); }
        public static float Abs(float f) { return System.Math.Abs(f); }
        public static int Abs(int value) { return System.Math.Abs(value); }
        public static float Pow(float f, float p) { return (float)System.Math.Pow(f, p); }
        public static float Log(float f) { return (float)System.Math.Log(f); }
        public static float Ceil(float f) { return (float)System.Math.Ceiling(f); }
        public static float Floor(float f) { return (float)System.Math.Floor(f); }
        public static float Round(float f) { return (float)System.Math.Round(f); }
        public static int CeilToInt(float f) { return SaturateToInt(System.Math.Ceiling(f)); }
        public static int FloorToInt(float f) { return SaturateToInt(System.Math.Floor(f)); }
        public static int RoundToInt(float f) { return SaturateToInt(System.Math.Round(f)); }

        public static float Min(float a, float b) { return a < b ? a : b; }
        public static int Min(int a, int b) { return a < b ? a : b; }
        public static float Max(float a, float b) { return a > b ? a : b; }
        public static int Max(int a, int b) { return a > b ? a : b; }

        public static float Min(params float[] values)
        {
            if (values.Length == 0)
                return 0f;
            float m = values[0];
            for (int i = 1; i < values.Length; i++)
                if (values[i] < m)
                    m = values[i];
            return m;
        }

        public static float Max(params float[] values)
        {
            if (values.Length == 0)
                return 0f;
            float m = values[0];
            for (int i = 1; i < values.Length; i++)
                if (values[i] > m)
                    m = values[i];
            return m;
        }

        public static float Sign(float f) { return f >= 0f ? 1f : -1f; }

        public static float Clamp(float value, float min, float max)
        {
            if (value < min)
                return min;
            if (value > max)
                return max;
            return value;
        }

        public static int Clamp(int value, int min, int max)
        {
            if (value < min)
                return min;
            if (value > max)
                return max;
            return value;
        }

        public static float Clamp01(float value)
        {
            if (value < 0f)
                return 0f;
            if (value > 1f)
                return 1f;
            return value;
        }

        public static float Lerp(float from, float to, float t)
        {
            double clamped = Clamp01(t);
            return (float)(from + ((double)to - from) * clamped);
        }

        public static bool Approximately(float a, float b)
        {
            float difference = Abs((float)((double)b - a));
            float relative = (float)((double)kApproximateRelative * Max(Abs(a), Abs(b)));
            return difference < Max(relative, kApproximateAbsolute);
        }

        public static float InverseLerp(float from, float to, float value)
        {
            if (from < to)
            {
                if (value < from)
                    return 0f;
                if (value > to)
                    return 1f;
                float offset = (float)((double)value - from);
                return (float)(offset / ((double)to - from));
            }
            if (from > to)
            {
                if (value < to)
                    return 1f;
                if (value > from)
                    return 0f;
                return (float)(1.0 - ((double)value - to) / ((double)from - to));
            }
            return 0f;
        }

        // Toward zero; beyond the int range the nearest limit, NaN 0.
        static int SaturateToInt(double value)
        {
            if (double.IsNaN(value))
                return 0;
            if (value >= 2147483647.0)
                return int.MaxValue;
            if (value <= -2147483648.0)
                return int.MinValue;
            return (int)value;
        }
    }
}
