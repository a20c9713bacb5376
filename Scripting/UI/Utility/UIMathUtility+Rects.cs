// Rectangles between a texture's pixels (origin top left, y down) and texture coordinates
// (origin bottom left), snapping to whole pixels, the half-texel shift of some platforms and
// keeping one rectangle inside another.
using OrvelEngine;

public static partial class UIMathUtility
{
    /// Rounds edges and positions to whole numbers (ties to even).
    static float RoundEdge(float value)
    {
        return Mathf.RoundToInt(value);
    }

    internal static Rect RectWithEdges(float xMin, float yMin, float xMax, float yMax)
    {
        return new Rect(xMin, yMin, xMax - xMin, yMax - yMin);
    }

    public static Rect PixelRectToUV(Rect rect, int width, int height)
    {
        if (width == 0 || height == 0)
            return rect;
        return RectWithEdges(rect.xMin / width, 1f - rect.yMax / height, rect.xMax / width, 1f - rect.yMin / height);
    }

    public static Rect UVRectToPixels(Rect rect, int width, int height, bool round)
    {
        float xMin = rect.xMin * width;
        float xMax = rect.xMax * width;
        float yMin = (1f - rect.yMax) * height;
        float yMax = (1f - rect.yMin) * height;
        if (round)
        {
            xMin = RoundEdge(xMin);
            xMax = RoundEdge(xMax);
            yMin = RoundEdge(yMin);
            yMax = RoundEdge(yMax);
        }
        return RectWithEdges(xMin, yMin, xMax, yMax);
    }

    public static Rect RoundRectEdges(Rect rect)
    {
        return RectWithEdges(RoundEdge(rect.xMin), RoundEdge(rect.yMin), RoundEdge(rect.x + rect.width),
                             RoundEdge(rect.y + rect.height));
    }

    public static Rect SnapUVRectToPixels(Rect rect, int width, int height)
    {
        Rect pixels = RoundRectEdges(UVRectToPixels(rect, width, height, true));
        return PixelRectToUV(pixels, width, height);
    }

    /// The platforms whose texels sit half a pixel off; never this device.
    static bool ShiftsHalfTexel()
    {
        int platform = (int)Application.platform;
        return platform == 2 || platform == 5 || platform == 7 || platform == 10;
    }

    public static Vector3 HalfTexelShift(Vector3 position)
    {
        if (ShiftsHalfTexel())
        {
            position.x -= 0.5f;
            position.y += 0.5f;
        }
        return position;
    }

    public static Vector3 HalfTexelShiftForScale(Vector3 position, Vector3 scale)
    {
        if (ShiftsHalfTexel())
        {
            if (IsEvenWhenRounded(scale.x))
                position.x -= 0.5f;
            if (IsEvenWhenRounded(scale.y))
                position.y += 0.5f;
        }
        return position;
    }

    static bool IsEvenWhenRounded(float value)
    {
        return Mathf.RoundToInt(value) == Mathf.RoundToInt(value * 0.5f) * 2;
    }

    /// The offset that moves the rectangle inside the area; an area smaller than the
    /// rectangle first grows by the difference on both sides.
    public static Vector2 ContainmentOffset(Vector2 minRect, Vector2 maxRect, Vector2 minArea, Vector2 maxArea)
    {
        return new Vector2(ContainmentOffsetOnAxis(minRect.x, maxRect.x, minArea.x, maxArea.x),
                           ContainmentOffsetOnAxis(minRect.y, maxRect.y, minArea.y, maxArea.y));
    }

    static float ContainmentOffsetOnAxis(float minRect, float maxRect, float minArea, float maxArea)
    {
        float areaSize = maxArea - minArea;
        float rectSize = maxRect - minRect;
        if (areaSize < rectSize)
        {
            float diff = rectSize - areaSize;
            minArea -= diff;
            maxArea += diff;
        }
        float offset = 0f;
        if (minRect < minArea)
            offset += minArea - minRect;
        if (maxRect > maxArea)
            offset -= maxRect - maxArea;
        return offset;
    }
}
