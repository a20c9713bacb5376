// Coarse copies of the map's outlines for builds at a small size on screen: every k-th point, and
// every corner of a bridge. A part with holes is one ring that runs out to each hole along a
// narrow bridge, round the hole and back beside the way out; the bridge's two edges run a tiny
// gap apart. A coarse copy that dropped one of a bridge's corners would cut across the hole or
// the fill, or make the ring cross itself, so each point that lies within `kBridgeReach` of a
// point other than its ring neighbours is kept at every stride.
using OrvelEngine;
using OrvelVectorShapes;

public static class CoarseOutline
{
    /// Points nearer than this to a point other than their neighbours are taken for a bridge's
    /// corners. The map's bridges are a hundredth of a map unit wide and its points lie at least
    /// a tenth apart elsewhere.
    public const float kBridgeReach = 0.05f;

    /// Whether each point of the closed ring lies within kBridgeReach of a point that is not
    /// itself or one of its two neighbours; null when no point does.
    public static bool[] BridgeCorners(ShapeSplinePoint[] ring)
    {
        int n = ring.Length;
        if (n < 4)
            return null;
        // The points by grid cell of side 2·kBridgeReach, in an open-addressed table of chains: a
        // point's near points lie in its cell or in the three beside the quarter it lies in.
        const float cellsPerUnit = 0.5f / kBridgeReach;
        int size = 1;
        while (size < 2 * n)
            size *= 2;
        Reserve(ref heads, size);
        Reserve(ref next, n);
        Reserve(ref cellX, n);
        Reserve(ref cellY, n);
        Reserve(ref x, n);
        Reserve(ref y, n);
        for (int i = 0; i < size; ++i)
            heads[i] = -1;
        for (int i = 0; i < n; ++i)
        {
            Vector3 position = ring[i].position;
            x[i] = position.x * cellsPerUnit;
            y[i] = position.y * cellsPerUnit;
            cellX[i] = (int)System.Math.Floor(x[i]);
            cellY[i] = (int)System.Math.Floor(y[i]);
            int slot = Slot(cellX[i], cellY[i], size);
            next[i] = heads[slot];
            heads[slot] = i;
        }
        bool[] corners = null;
        // The reach in cells, squared.
        const float reach2 = 0.25f;
        for (int i = 0; i < n; ++i)
        {
            int sideX = x[i] - cellX[i] < 0.5f ? -1 : 1;
            int sideY = y[i] - cellY[i] < 0.5f ? -1 : 1;
            for (int c = 0; c < 4; ++c)
            {
                int cx = cellX[i] + ((c & 1) != 0 ? sideX : 0);
                int cy = cellY[i] + ((c & 2) != 0 ? sideY : 0);
                for (int j = heads[Slot(cx, cy, size)]; j >= 0; j = next[j])
                {
                    if (cellX[j] != cx || cellY[j] != cy)
                        continue;
                    int apart = j > i ? j - i : i - j;
                    if (apart <= 1 || apart == n - 1)
                        continue;
                    float dx = x[i] - x[j], dy = y[i] - y[j];
                    if (dx * dx + dy * dy > reach2)
                        continue;
                    if (corners == null)
                        corners = new bool[n];
                    corners[i] = true;
                }
            }
        }
        return corners;
    }

    // Scratch space of the last search, kept so that the outlines of a level do not each
    // allocate their own (main thread only, like every script).
    static int[] heads, next, cellX, cellY;
    static float[] x, y;

    static void Reserve<T>(ref T[] buffer, int count)
    {
        if (buffer == null || buffer.Length < count)
            buffer = new T[count];
    }

    static int Slot(int x, int y, int size)
    {
        return (int)(((uint)x * 73856093u ^ (uint)y * 19349663u) & (uint)(size - 1));
    }

    /// The points at the first whole.Length / stride multiples of `stride` and those `corners`
    /// marks (null: none), in their order.
    public static ShapeSplinePoint[] EveryKth(ShapeSplinePoint[] whole, int stride, bool[] corners)
    {
        int multiples = whole.Length / stride * stride;
        int count = 0;
        for (int i = 0; i < whole.Length; ++i)
            if (Kept(i, stride, multiples, corners))
                ++count;
        var coarse = new ShapeSplinePoint[count];
        count = 0;
        for (int i = 0; i < whole.Length; ++i)
            if (Kept(i, stride, multiples, corners))
                coarse[count++] = whole[i];
        return coarse;
    }

    static bool Kept(int i, int stride, int multiples, bool[] corners)
    {
        return (i < multiples && i % stride == 0) || (corners != null && corners[i]);
    }
}
