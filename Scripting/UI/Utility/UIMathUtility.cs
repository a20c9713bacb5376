// The toolkit's static math: blends, index clamping and wrapping, angles, and springs simulated
// in whole milliseconds so that they do not depend on the frame rate. Rectangles and texture
// coordinates are in UIMathUtility+Rects.cs, colours and hexadecimal text in
// UIMathUtility+Colors.cs.
using OrvelEngine;

public static partial class UIMathUtility
{
    /// The longest step a spring simulates at once, in seconds.
    public const float LongestSpringStep = 1f;

    public static float BlendUnclamped(float from, float to, float factor)
    {
        return from * (1f - factor) + to * factor;
    }

    public static int LimitIndex(int index, int count)
    {
        if (index < 0)
            return 0;
        return index < count ? index : count - 1;
    }

    public static int WrapIndex(int index, int count)
    {
        if (count < 1)
            return 0;
        while (index < 0)
            index += count;
        while (index >= count)
            index -= count;
        return index;
    }

    /// Into [-180, 180]; both ends stay as they are.
    public static float NormalizeDegrees(float angle)
    {
        while (angle > 180f)
            angle -= 360f;
        while (angle < -180f)
            angle += 360f;
        return angle;
    }

    public static float FractionalPart(float value)
    {
        return value - Mathf.FloorToInt(value);
    }

    /// Turns the short way, by at most maxStep; the result is not normalised.
    public static float StepAngleToward(float from, float to, float maxStep)
    {
        float diff = NormalizeDegrees(to - from);
        if (maxStep < Mathf.Abs(diff))
            diff = maxStep * Mathf.Sign(diff);
        return from + diff;
    }

    /// The fraction a spring of the strength covers during deltaTime.
    public static float SpringFactor(float strength, float deltaTime)
    {
        int ms = SpringMilliseconds(deltaTime);
        float step = 0.001f * strength;
        float factor = 0f;
        for (int i = 0; i < ms; ++i)
            factor = Mathf.Lerp(factor, 1f, step);
        return factor;
    }

    public static float SpringApproach(float from, float to, float strength, float deltaTime)
    {
        int ms = SpringMilliseconds(deltaTime);
        float step = 0.001f * strength;
        for (int i = 0; i < ms; ++i)
            from = Mathf.Lerp(from, to, step);
        return from;
    }

    public static Vector2 SpringApproach(Vector2 from, Vector2 to, float strength, float deltaTime)
    {
        return Vector2.Lerp(from, to, SpringFactor(strength, deltaTime));
    }

    public static Vector3 SpringApproach(Vector3 from, Vector3 to, float strength, float deltaTime)
    {
        return Vector3.Lerp(from, to, SpringFactor(strength, deltaTime));
    }

    public static Quaternion SpringApproach(Quaternion from, Quaternion to, float strength, float deltaTime)
    {
        return Quaternion.Slerp(from, to, SpringFactor(strength, deltaTime));
    }

    /// The distance to move this step; the velocity decays in place. Defined for
    /// 0 < strength < 1000.
    public static Vector3 DecayVelocity(ref Vector3 velocity, float strength, float deltaTime)
    {
        float total;
        float scale = DecayScale(strength, deltaTime, out total);
        Vector3 distance = velocity * scale;
        velocity *= total;
        return distance * DecayDistanceScale;
    }

    public static Vector2 DecayVelocity(ref Vector2 velocity, float strength, float deltaTime)
    {
        float total;
        float scale = DecayScale(strength, deltaTime, out total);
        Vector2 distance = velocity * scale;
        velocity *= total;
        return distance * DecayDistanceScale;
    }

    /// How fast released drag inertia and scroll-wheel inertia die down.
    public const float InertiaSpringStrength = 9f;
    public const float WheelSpringStrength = 20f;
    const float DragInertiaShare = 0.01f;
    const float DragInertiaBlend = 0.67f;

    /// The inertia after a drag step of offset, for a dragger of the inertia strength.
    public static Vector3 AddDragInertia(Vector3 inertia, Vector3 offset, float inertiaStrength)
    {
        return Vector3.Lerp(inertia, inertia + offset * (DragInertiaShare * inertiaStrength), DragInertiaBlend);
    }

    public static Vector2 AddDragInertia(Vector2 inertia, Vector2 offset, float inertiaStrength)
    {
        return Vector2.Lerp(inertia, inertia + offset * (DragInertiaShare * inertiaStrength), DragInertiaBlend);
    }

    const float DecayDistanceScale = 0.06f;

    static int SpringMilliseconds(float deltaTime)
    {
        if (deltaTime > LongestSpringStep)
            deltaTime = LongestSpringStep;
        return Mathf.RoundToInt(deltaTime * 1000f);
    }

    // The integral of the per-millisecond decay over the step, and the decay itself.
    static float DecayScale(float strength, float deltaTime, out float total)
    {
        float dampening = 1f - strength * 0.001f;
        total = Mathf.Pow(dampening, SpringMilliseconds(deltaTime));
        return (total - 1f) / Mathf.Log(dampening);
    }
}
