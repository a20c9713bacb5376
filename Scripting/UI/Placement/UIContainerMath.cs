// The arithmetic the fit-to-container and screen-anchor components share: the container
// rectangles of a screen, a clipping panel and a widget, the fitted scale and the anchored point.
using OrvelEngine;

public static class UIContainerMath
{
    /// A screen of width × height pixels centred on the origin, each side scaled by 2 × factor.
    public static Rect ScreenContainer(float width, float height, float factor)
    {
        return new Rect(-width * factor, -height * factor, 2f * width * factor, 2f * height * factor);
    }

    /// A clipping rectangle given as (centre x, centre y, width, height).
    public static Rect ClipContainer(Vector4 clipRect)
    {
        return new Rect(clipRect.x - clipRect.z * 0.5f, clipRect.y - clipRect.w * 0.5f, clipRect.z, clipRect.w);
    }

    /// A widget's rectangle in its parent's space from its local position and scale, its unit
    /// extent and its pivot shift.
    public static Rect WidgetContainer(Vector3 position, Vector3 scale, Vector2 extent, Vector2 pivotShift)
    {
        float width = extent.x * scale.x;
        float height = extent.y * scale.y;
        return new Rect(position.x + pivotShift.x * width, position.y + (pivotShift.y - 1f) * height, width, height);
    }

    /// The container size in a screen root's units: a height above one pixel becomes the root's
    /// height and the width follows.
    public static Vector2 SizeInRootUnits(Vector2 size, float rootHeight)
    {
        if (size.y > 1f)
            return size * (rootHeight / size.y);
        return size;
    }

    /// The scale that fits a container of width × height in the given mode; z and the axes the
    /// mode leaves alone keep their values.
    public static Vector3 FittedScale(UIFitMode mode, float width, float height, Vector2 sizeFactor,
                                      Vector2 designSize, Vector3 scale)
    {
        switch (mode)
        {
            case UIFitMode.FitWidth:
                scale.x = sizeFactor.x * width;
                break;
            case UIFitMode.FitHeight:
                scale.y = sizeFactor.y * height;
                break;
            case UIFitMode.FitBoth:
                scale.x = sizeFactor.x * width;
                scale.y = sizeFactor.y * height;
                break;
            case UIFitMode.FitByHeight:
                scale.x = sizeFactor.x * height;
                scale.y = sizeFactor.y * height;
                break;
            case UIFitMode.FitCover:
                if (width / height <= designSize.x / designSize.y)
                    return new Vector3(designSize.x * height / designSize.y, height, scale.z);
                return new Vector3(width, designSize.y * width / designSize.x, scale.z);
            case UIFitMode.FitInside:
                if (designSize.x / designSize.y <= width / height)
                    return new Vector3(designSize.x * height / designSize.y, height, scale.z);
                return new Vector3(width, designSize.y * width / designSize.x, scale.z);
        }
        return scale;
    }

    /// The point of the container a side names, moved by fractions of the container's size.
    public static Vector3 AnchorPoint(Rect container, UIAnchorSide side, Vector2 relativeShift)
    {
        float cx = (container.xMin + container.xMax) * 0.5f;
        float cy = (container.yMin + container.yMax) * 0.5f;
        Vector3 point = new Vector3(cx, cy, 0f);
        if (side != UIAnchorSide.Centre)
        {
            switch (side)
            {
                case UIAnchorSide.UpperRight:
                case UIAnchorSide.MiddleRight:
                case UIAnchorSide.LowerRight:
                    point.x = container.xMax;
                    break;
                case UIAnchorSide.UpperCentre:
                case UIAnchorSide.LowerCentre:
                    point.x = cx;
                    break;
                default:
                    point.x = container.xMin;
                    break;
            }
            switch (side)
            {
                case UIAnchorSide.UpperLeft:
                case UIAnchorSide.UpperCentre:
                case UIAnchorSide.UpperRight:
                    point.y = container.yMax;
                    break;
                case UIAnchorSide.MiddleLeft:
                case UIAnchorSide.MiddleRight:
                    point.y = cy;
                    break;
                default:
                    point.y = container.yMin;
                    break;
            }
        }
        point.x += relativeShift.x * container.width;
        point.y += relativeShift.y * container.height;
        return point;
    }

    /// x and y rounded to whole units, then moved by a pixel offset.
    public static Vector3 RoundedWithShift(Vector3 point, Vector2 pixelShift)
    {
        point.x = Mathf.Round(point.x) + pixelShift.x;
        point.y = Mathf.Round(point.y) + pixelShift.y;
        return point;
    }
}
