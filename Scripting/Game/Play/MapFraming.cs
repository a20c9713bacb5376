// Where the map stands to show a place, and how it flies there: the map position that frames a
// rectangle of the map's plane, the union of target rectangles, the opening positions and the
// flight's speed, step, pull-back and arrival.
using OrvelEngine;

public static class MapFraming
{
    /// A small target is never approached closer than this.
    public const float ClosestZoom = -7.5f;
    /// The zoom a target's size asks for, per unit of its width or height.
    public const float ZoomPerUnit = -0.04f;
    /// The depth at which the map's y offset is applied unscaled by perspective.
    public const float PerspectiveDepth = -250f;
    /// The flight ends closer than this to its target in x-y.
    public const float ArrivalDistance = 0.03f;
    public const float SlowestFlightSpeed = 0.1f;
    /// The map is drawn back along z by the flight speed, at most this far.
    public const float LongestPullBack = 100f;

    public static readonly Vector3[] OpeningPositions = {
        new Vector3(27.82f, 11.2f, -17.1f), new Vector3(21.0f, 13.5f, -42.75f), new Vector3(19.87f, 8.13f, -24.11f),
        new Vector3(8.27f, 8.855f, -32.2f), new Vector3(34.27f, 8.8f, -22.7f), new Vector3(33.86f, 16.9f, -28.8f),
        new Vector3(12.51f, 15.3f, -35.9f)
    };

    /// The zoom (z) that shows the rectangle whole: the larger of its sides decides.
    public static float ZoomFor(Rect r)
    {
        float z = Mathf.Min(r.width * ZoomPerUnit, r.height * ZoomPerUnit);
        return z > ClosestZoom ? ClosestZoom : z;
    }

    /// The map's local position that brings the rectangle into view at the map's scale.
    public static Vector3 OffsetForRect(Rect r, float mapScale)
    {
        Vector2 c = r.center;
        float z = ZoomFor(r);
        return new Vector3(-c.x * mapScale, c.y * mapScale * (z / PerspectiveDepth + 1f), z);
    }

    /// `r` grown to take in `b`, edge by edge, left and bottom first.
    public static Rect Union(Rect r, Rect b)
    {
        if (b.x < r.x)
            r.xMin = b.x;
        if (b.x + b.width > r.x + r.width)
            r.width = b.x + b.width - r.x;
        if (b.y < r.y)
            r.yMin = b.y;
        if (b.y + b.height > r.y + r.height)
            r.height = b.y + b.height - r.y;
        return r;
    }

    /// A rectangle centred on a point object's position with its scale as the size.
    public static Rect PointBounds(Vector3 position, Vector3 scale)
    {
        return new Rect(position.x - scale.x * 0.5f, position.y - scale.y * 0.5f, scale.x, scale.y);
    }

    /// One of the opening positions, drawn with the script random generator.
    public static Vector3 RandomOpeningPosition()
    {
        return OpeningPositions[OrvelEngine.Random.Range(0, OpeningPositions.Length)];
    }

    /// The speed of a flight of length `total` with `rest` to go: slow at both ends, up to
    /// `total` in the middle.
    public static float FlightSpeed(float rest, float total)
    {
        return Mathf.Clamp(Mathf.Sin(rest / total * Mathf.PI) * total, SlowestFlightSpeed, total);
    }

    /// One frame of the flight from `start` towards `target`; gives the new map position and
    /// the frame's speed. A flight whose start and target share x-y is at its end.
    public static Vector3 FlightStep(Vector3 start, Vector3 target, Vector3 position, float dt, out float speed)
    {
        Vector2 s = new Vector2(start.x, start.y);
        Vector2 g = new Vector2(target.x, target.y);
        Vector2 m = new Vector2(position.x, position.y);
        float total = Vector2.Distance(s, g);
        if (total == 0f)
        {
            speed = 0f;
            return target;
        }
        speed = FlightSpeed(Vector2.Distance(m, g), total);
        Vector2 xy = Vector2.MoveTowards(m, g, speed * dt);
        float z = Mathf.Lerp(position.z, target.z, speed * dt);
        if (float.IsNaN(z))
            z = target.z;
        return new Vector3(xy.x, xy.y, z);
    }

    /// How far the map is drawn back along z at a flight speed.
    public static float PullBack(float speed)
    {
        return float.IsNaN(speed) ? 0f : Mathf.Clamp(speed, 0f, LongestPullBack);
    }

    public static bool HasArrived(Vector3 position, Vector3 target)
    {
        return Vector2.Distance(new Vector2(position.x, position.y), new Vector2(target.x, target.y)) < ArrivalDistance;
    }

    /// The globe's world rotation for a map position: the map's x and y ranges are one turn of
    /// the globe each.
    public static Quaternion GlobeRotation(Vector3 mapPosition, Vector2 rangeX, Vector2 rangeY)
    {
        float u = (mapPosition.x - rangeX.x) / (rangeX.y - rangeX.x);
        float v = (mapPosition.y - rangeY.x) / (rangeY.y - rangeY.x);
        return Quaternion.Euler(180f - 360f * v, 0f, 0f) * Quaternion.Euler(0f, 180f + 360f * u, 0f);
    }
}
