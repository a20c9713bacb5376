// The quads of the image kinds, as functions of plain values: positions in a widget's unit space
// (x 0..1 to the right, y 0..-1 downwards, z 0), texture coordinates with y up, one colour for
// every vertex, four vertices per quad appended to the three lists.
using System;
using OrvelEngine;

public static class UIImageGeometry
{
    /// Most tiles one repeated image draws, so a thin tile cannot flood a draw call.
    public const int MaxRepeatedTiles = 4000;
    /// A tile smaller than this in unit space falls back to FallbackTileSize.
    public const float MinTileArea = 0.0001f;
    public const float FallbackTileSize = 0.01f;

    public const float MinSweepAmount = 0.001f;
    public const float FullSweepAmount = 0.999f;
    const float QuarterTurn = 1.5707964f;

    /// What tiling a repeated image found worth a warning.
    public enum TilingOutcome
    {
        Tiled,
        NothingToDraw,
        TileTooSmall,
        TooManyTiles,
    }

    /// The parts of a full sweep, each (xFrom, xTo, yFrom, yTo) in part coordinates; every
    /// part turns about the image's centre.
    static readonly float[] FullSweepParts =
    {
        0.5f, 1f, 0f, 0.5f,
        0.5f, 1f, 0.5f, 1f,
        0f, 0.5f, 0.5f, 1f,
        0f, 0.5f, 0f, 0.5f,
    };

    public static void AppendQuad(UIArrayList<Vector3> vertices, UIArrayList<Vector2> texCoords,
                                  UIArrayList<Color32> colors, Color32 color, Vector2[] positions, Vector2[] uvs)
    {
        for (int i = 0; i < 4; ++i)
        {
            vertices.Append(new Vector3(positions[i].x, positions[i].y, 0f));
            texCoords.Append(uvs[i]);
            colors.Append(color);
        }
    }

    static void AppendCorner(UIArrayList<Vector3> vertices, UIArrayList<Vector2> texCoords,
                             UIArrayList<Color32> colors, Color32 color, float x, float y, float u, float v)
    {
        vertices.Append(new Vector3(x, y, 0f));
        texCoords.Append(new Vector2(u, v));
        colors.Append(color);
    }

    public static void FillStretched(Rect frameUV, Color32 color, UIArrayList<Vector3> vertices,
                                     UIArrayList<Vector2> texCoords, UIArrayList<Color32> colors)
    {
        float uMin = frameUV.x, vMin = frameUV.y, uMax = frameUV.x + frameUV.width, vMax = frameUV.y + frameUV.height;
        AppendCorner(vertices, texCoords, colors, color, 1f, 0f, uMax, vMax);
        AppendCorner(vertices, texCoords, colors, color, 1f, -1f, uMax, vMin);
        AppendCorner(vertices, texCoords, colors, color, 0f, -1f, uMin, vMin);
        AppendCorner(vertices, texCoords, colors, color, 0f, 0f, uMin, vMax);
    }

    /// Nine cells whose borders keep their pixel size. textureSize zero means no texture;
    /// bordersRight and bordersBottom keep the borders against the right or bottom edge
    /// (pivots on that side).
    public static void FillNineSliced(Rect frameUV, Rect centreUV, Vector2 textureSize, float pixelScale,
                                      Vector2 scale, bool bordersRight, bool bordersBottom, bool drawCentre,
                                      Color32 color, UIArrayList<Vector3> vertices,
                                      UIArrayList<Vector2> texCoords, UIArrayList<Color32> colors)
    {
        if (frameUV == centreUV)
        {
            FillStretched(frameUV, color, vertices, texCoords, colors);
            return;
        }
        Vector2[] xy = { new Vector2(0f, 0f), new Vector2(0f, 0f), new Vector2(1f, -1f), new Vector2(1f, -1f) };
        Vector2[] uv = new Vector2[4];
        if (textureSize.x > 0f && textureSize.y > 0f)
        {
            float sx = Mathf.Max(0f, scale.x) / textureSize.x;
            float sy = Mathf.Max(0f, scale.y) / textureSize.y;
            float left = (centreUV.x - frameUV.x) * pixelScale / sx;
            float right = (frameUV.xMax - centreUV.xMax) * pixelScale / sx;
            float top = (centreUV.yMax - frameUV.yMax) * pixelScale / sy;
            float bottom = (frameUV.y - centreUV.y) * pixelScale / sy;

            float x0 = bordersRight ? Mathf.Min(0f, 1f - (right + left)) : 0f;
            xy[0].x = x0;
            xy[1].x = x0 + left;
            xy[2].x = x0 + Mathf.Max(left, 1f - right);
            xy[3].x = x0 + Mathf.Max(left + right, 1f);

            float y0 = bordersBottom ? Mathf.Max(0f, -1f - (bottom + top)) : 0f;
            xy[0].y = y0;
            xy[1].y = y0 + top;
            xy[2].y = y0 + Mathf.Min(top, -1f - bottom);
            xy[3].y = y0 + Mathf.Min(top + bottom, -1f);

            uv[0] = new Vector2(frameUV.xMin, frameUV.yMax);
            uv[1] = new Vector2(centreUV.xMin, centreUV.yMax);
            uv[2] = new Vector2(centreUV.xMax, centreUV.yMin);
            uv[3] = new Vector2(frameUV.xMax, frameUV.yMin);
        }
        for (int c = 0; c < 3; ++c)
        {
            for (int r = 0; r < 3; ++r)
            {
                if (!drawCentre && c == 1 && r == 1)
                    continue;
                AppendCorner(vertices, texCoords, colors, color, xy[c + 1].x, xy[r].y, uv[c + 1].x, uv[r].y);
                AppendCorner(vertices, texCoords, colors, color, xy[c + 1].x, xy[r + 1].y, uv[c + 1].x, uv[r + 1].y);
                AppendCorner(vertices, texCoords, colors, color, xy[c].x, xy[r + 1].y, uv[c].x, uv[r + 1].y);
                AppendCorner(vertices, texCoords, colors, color, xy[c].x, xy[r].y, uv[c].x, uv[r].y);
            }
        }
    }

    /// Tiles the pixel rectangle (y down from the sheet's top) from the top-left corner; the last
    /// column and row are cut with their texture coordinates. A zero scale draws nothing; a tiny
    /// tile or too many tiles are replaced by bigger ones, and the outcome says so.
    public static TilingOutcome FillRepeated(Rect tilePixels, Vector2 textureSize, float pixelScale, Vector2 scale,
                                             Color32 color, UIArrayList<Vector3> vertices,
                                             UIArrayList<Vector2> texCoords, UIArrayList<Color32> colors)
    {
        if (textureSize.x <= 0f || textureSize.y <= 0f || scale.x == 0f || scale.y == 0f)
            return TilingOutcome.NothingToDraw;
        float tw = Mathf.Abs(tilePixels.width / scale.x) * pixelScale;
        float th = Mathf.Abs(tilePixels.height / scale.y) * pixelScale;
        if (float.IsNaN(tw) || float.IsNaN(th) || float.IsInfinity(tw) || float.IsInfinity(th))
            return TilingOutcome.NothingToDraw;
        TilingOutcome outcome = TilingOutcome.Tiled;
        if (tw * th < MinTileArea)
        {
            outcome = TilingOutcome.TileTooSmall;
            tw = th = FallbackTileSize;
        }
        if (LimitTileCount(ref tw, ref th) && outcome == TilingOutcome.Tiled)
            outcome = TilingOutcome.TooManyTiles;

        float uMin = tilePixels.x / textureSize.x;
        float uMax = (tilePixels.x + tilePixels.width) / textureSize.x;
        float vMin = tilePixels.y / textureSize.y;
        float vMax = (tilePixels.y + tilePixels.height) / textureSize.y;
        int quads = 0;
        for (float y = 0f; y < 1f && quads < MaxRepeatedTiles; y += th)
        {
            float y2 = y + th;
            float vEnd = vMax;
            if (y2 > 1f)
            {
                vEnd = vMin + (vMax - vMin) * (1f - y) / (y2 - y);
                y2 = 1f;
            }
            for (float x = 0f; x < 1f && quads < MaxRepeatedTiles; x += tw)
            {
                float x2 = x + tw;
                float uEnd = uMax;
                if (x2 > 1f)
                {
                    uEnd = uMin + (uMax - uMin) * (1f - x) / (x2 - x);
                    x2 = 1f;
                }
                AppendCorner(vertices, texCoords, colors, color, x2, -y, uEnd, 1f - vMin);
                AppendCorner(vertices, texCoords, colors, color, x2, -y2, uEnd, 1f - vEnd);
                AppendCorner(vertices, texCoords, colors, color, x, -y2, uMin, 1f - vEnd);
                AppendCorner(vertices, texCoords, colors, color, x, -y, uMin, 1f - vMin);
                ++quads;
            }
        }
        return outcome;
    }

    /// Widens the tiles until at most MaxRepeatedTiles cover the unit square; true when it had to.
    static bool LimitTileCount(ref float tw, ref float th)
    {
        double columns = Math.Ceiling(1.0 / tw);
        double rows = Math.Ceiling(1.0 / th);
        if (columns * rows <= MaxRepeatedTiles)
            return false;
        double side = Math.Floor(Math.Sqrt(MaxRepeatedTiles));
        if (rows <= side)
            columns = Math.Floor(MaxRepeatedTiles / rows);
        else if (columns <= side)
            rows = Math.Floor(MaxRepeatedTiles / columns);
        else
            columns = rows = side;
        // A hair over the exact share, so accumulated steps never leave a sliver tile behind.
        tw = Mathf.Max(tw, (float)(1.0 / columns) * 1.0001f);
        th = Mathf.Max(th, (float)(1.0 / rows) * 1.0001f);
        return true;
    }

    /// A bar or an angular sweep showing the given fraction of the image.
    public static void FillPartial(Rect frameUV, UIPartialMode mode, float amount, bool reverse, Color32 color,
                                   UIArrayList<Vector3> vertices, UIArrayList<Vector2> texCoords,
                                   UIArrayList<Color32> colors)
    {
        float x0 = 0f, x1 = 1f, y0 = 0f, y1 = -1f;
        float uMin = frameUV.x, vMin = frameUV.y, uMax = frameUV.x + frameUV.width, vMax = frameUV.y + frameUV.height;
        if (mode == UIPartialMode.HorizontalBar || mode == UIPartialMode.VerticalBar)
        {
            float du = (uMax - uMin) * amount;
            float dv = (vMax - vMin) * amount;
            if (mode == UIPartialMode.HorizontalBar)
            {
                if (reverse)
                {
                    x0 = 1f - amount;
                    uMin = uMax - du;
                }
                else
                {
                    x1 = amount;
                    uMax = uMin + du;
                }
            }
            else if (reverse)
            {
                y1 = -amount;
                vMin = vMax - dv;
            }
            else
            {
                y0 = -(1f - amount);
                vMax = vMin + dv;
            }
        }
        Vector2[] xy = { new Vector2(x1, y0), new Vector2(x1, y1), new Vector2(x0, y1), new Vector2(x0, y0) };
        Vector2[] uv = { new Vector2(uMax, vMax), new Vector2(uMax, vMin), new Vector2(uMin, vMin), new Vector2(uMin, vMax) };
        switch (mode)
        {
            case UIPartialMode.Sweep90:
                if (CutQuarterSweep(xy, uv, amount, reverse))
                    AppendQuad(vertices, texCoords, colors, color, xy, uv);
                return;
            case UIPartialMode.Sweep180:
                FillSweepParts(2, xy, uv, amount, reverse, color, vertices, texCoords, colors);
                return;
            case UIPartialMode.Sweep360:
                FillSweepParts(4, xy, uv, amount, reverse, color, vertices, texCoords, colors);
                return;
            default:
                AppendQuad(vertices, texCoords, colors, color, xy, uv);
                return;
        }
    }

    static void FillSweepParts(int partCount, Vector2[] xy, Vector2[] uv, float amount, bool reverse, Color32 color,
                               UIArrayList<Vector3> vertices, UIArrayList<Vector2> texCoords,
                               UIArrayList<Color32> colors)
    {
        Vector2[] pxy = new Vector2[4];
        Vector2[] puv = new Vector2[4];
        for (int k = 0; k < partCount; ++k)
        {
            SetUnitSquare(pxy);
            SetUnitSquare(puv);
            int turns = reverse ? k : partCount - 1 - k;
            RotateCorners(pxy, turns);
            RotateCorners(puv, turns);
            if (partCount == 2)
            {
                bool lowFirst = (k == 0) != reverse;
                float lo = lowFirst ? 0.5f : 1f;
                float hi = lowFirst ? 1f : 0.5f;
                pxy[1].y = Mathf.Lerp(lo, hi, pxy[1].y);
                pxy[2].y = Mathf.Lerp(lo, hi, pxy[2].y);
                puv[1].y = Mathf.Lerp(lo, hi, puv[1].y);
                puv[2].y = Mathf.Lerp(lo, hi, puv[2].y);
            }
            else
            {
                int row = (reverse ? 3 - k : k) * 4;
                for (int i = 0; i < 4; ++i)
                {
                    pxy[i] = ShrinkToPart(pxy[i], row);
                    puv[i] = ShrinkToPart(puv[i], row);
                }
            }
            float share = amount * partCount - k;
            bool odd = (k & 1) == 1;
            if (!CutQuarterSweep(pxy, puv, share, !odd))
                continue;
            if (reverse)
                odd = !odd;
            for (int step = 0; step < 4; ++step)
            {
                int i = odd ? step : 3 - step;
                AppendCorner(vertices, texCoords, colors, color,
                             Mathf.Lerp(xy[0].x, xy[2].x, pxy[i].x), Mathf.Lerp(xy[0].y, xy[2].y, pxy[i].y),
                             Mathf.Lerp(uv[0].x, uv[2].x, puv[i].x), Mathf.Lerp(uv[0].y, uv[2].y, puv[i].y));
            }
        }
    }

    static void SetUnitSquare(Vector2[] points)
    {
        points[0] = new Vector2(0f, 0f);
        points[1] = new Vector2(0f, 1f);
        points[2] = new Vector2(1f, 1f);
        points[3] = new Vector2(1f, 0f);
    }

    static Vector2 ShrinkToPart(Vector2 point, int row)
    {
        return new Vector2(Mathf.Lerp(FullSweepParts[row], FullSweepParts[row + 1], point.x),
                           Mathf.Lerp(FullSweepParts[row + 2], FullSweepParts[row + 3], point.y));
    }

    /// Reshapes one quad (in place) to a sweep over the fraction of a quarter turn about its third
    /// corner; false when nothing is left to draw.
    public static bool CutQuarterSweep(Vector2[] p, Vector2[] q, float amount, bool sweepDirection)
    {
        if (amount < MinSweepAmount)
            return false;
        if (!sweepDirection && amount > FullSweepAmount)
            return true;
        float angle = Mathf.Clamp01(amount);
        if (!sweepDirection)
            angle = 1f - angle;
        angle *= QuarterTurn;
        float s = (float)Math.Sin(angle);
        float c = (float)Math.Cos(angle);
        if (s > c)
        {
            c *= 1f / s;
            s = 1f;
            if (!sweepDirection)
            {
                p[0].y = Mathf.Lerp(p[2].y, p[0].y, c);
                p[3].y = p[0].y;
                q[0].y = Mathf.Lerp(q[2].y, q[0].y, c);
                q[3].y = q[0].y;
            }
        }
        else if (s < c)
        {
            s *= 1f / c;
            c = 1f;
            if (sweepDirection)
            {
                p[0].x = Mathf.Lerp(p[2].x, p[0].x, s);
                p[1].x = p[0].x;
                q[0].x = Mathf.Lerp(q[2].x, q[0].x, s);
                q[1].x = q[0].x;
            }
        }
        else
        {
            s = 1f;
            c = 1f;
        }
        if (!sweepDirection)
        {
            p[3].x = Mathf.Lerp(p[2].x, p[0].x, s);
            q[3].x = Mathf.Lerp(q[2].x, q[0].x, s);
        }
        else
        {
            p[1].y = Mathf.Lerp(p[2].y, p[0].y, c);
            q[1].y = Mathf.Lerp(q[2].y, q[0].y, c);
        }
        return true;
    }

    /// Moves every corner one slot on (the last to the first), swapping x and y, as often as asked.
    public static void RotateCorners(Vector2[] p, int times)
    {
        for (int n = 0; n < times; ++n)
        {
            Vector2 last = p[3];
            p[3] = new Vector2(p[2].y, p[2].x);
            p[2] = new Vector2(p[1].y, p[1].x);
            p[1] = new Vector2(p[0].y, p[0].x);
            p[0] = new Vector2(last.y, last.x);
        }
    }
}
