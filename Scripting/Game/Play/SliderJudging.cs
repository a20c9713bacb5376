// The slider questions' arithmetic: the slider's range around the right value, a value's place
// on the slider, the judgement within the tolerance and the distance units.
using OrvelEngine;

public static class SliderJudging
{
    /// The answer is right within this share of the slider's length of the right value.
    public const float Tolerance = 0.15f;
    /// The tolerance band spans the tolerance on both sides.
    public const float BandWidth = Tolerance * 2f;
    public const float MilesPerKilometre = 0.6213712f;
    /// The slider's left end lies between these shares of the right value, its right end
    /// between the next two.
    public const float LowestLeftEnd = 0.1f, HighestLeftEnd = 0.8f;
    public const float LowestRightEnd = 1.1f, HighestRightEnd = 2.2f;
    /// Where a value stands on a slider that has no length (its ends are equal).
    public const float PlaceOnEmptyRange = 0.5f;

    /// The value at a slider position from 0 (left end) to 1 (right end).
    public static float ValueAt(float min, float max, float position)
    {
        return min + (max - min) * position;
    }

    /// A value's place on the slider, 0 at the left end and 1 at the right; on a slider
    /// without length every value stands in the middle, so no NaN reaches a widget.
    public static float PlaceOf(float value, float min, float max)
    {
        float range = max - min;
        if (range == 0f || float.IsNaN(range))
            return PlaceOnEmptyRange;
        return (value - min) / range;
    }

    /// Whether the slider position stands within the tolerance of the right value.
    public static bool IsRight(float rightValue, float min, float max, float position)
    {
        float rv = PlaceOf(rightValue, min, max);
        float rc = PlaceOf(ValueAt(min, max, position), min, max);
        return Mathf.Abs(rv - rc) <= Tolerance;
    }

    /// The distance shown in the chosen units.
    public static float InShownUnits(float kilometres, bool metric)
    {
        return metric ? kilometres : kilometres * MilesPerKilometre;
    }
}
