// Conversions between the spline interface's enumerations and the shape's numbers: identity,
// with a value outside the enumeration becoming 0.
namespace OrvelVectorShapes
{
    static class SplineEnums
    {
        const int kFillTypes = (int)SplineFillType.Landscape + 1;
        const int kOutlineTypes = (int)SplineOutlineType.Open + 1;
        const int kCornerModes = (int)SplineCornerMode.Mitered + 1;

        static int InRange(int value, int count)
        {
            return value >= 0 && value < count ? value : 0;
        }

        public static SplineFillType ToFillType(int value)
        {
            return (SplineFillType)InRange(value, kFillTypes);
        }

        public static int FromFillType(SplineFillType type)
        {
            return InRange((int)type, kFillTypes);
        }

        public static SplineOutlineType ToOutlineType(int value)
        {
            return (SplineOutlineType)InRange(value, kOutlineTypes);
        }

        public static int FromOutlineType(SplineOutlineType type)
        {
            return InRange((int)type, kOutlineTypes);
        }

        public static SplineCornerMode ToCornerMode(int value)
        {
            return (SplineCornerMode)InRange(value, kCornerModes);
        }

        public static int FromCornerMode(SplineCornerMode mode)
        {
            return InRange((int)mode, kCornerModes);
        }
    }
}
