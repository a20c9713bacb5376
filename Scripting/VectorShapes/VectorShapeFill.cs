// The fill: the closed boundary of the curve for solid and gradient fills (triangulated later as a
// polygon) or a strip down to a bottom line for landscapes, each optionally with a transparent
// fringe; the fill colour and the two planar texture mappings.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public partial class VectorShape
    {
        const float kMinLandscapeDepth = 1f;
        const float kMaxLandscapeDepth = 100000000f;
        const float kHalf = 0.5f;
        static readonly Vector2 kTextureCentre = new Vector2(0.5f, 0.5f);
        // The degrees per radian the gradient and texture frames and the shading light turn their
        // angles with: the float just below Mathf.Rad2Deg, so a frame's angle gives the same
        // coordinates and colours to the bit as the shapes were made with.
        const float kFrameDegreesPerRadian = 57.295776f;

        /// Rows: boundary (and fringe) for solid and gradient fills; bottom, curve (and fringe) for
        /// a landscape; empty for no fill or an unknown fill type.
        public SplineVertex[] BuildFill(bool fringe, bool twoMaterials)
        {
            int fill = GetFillType();
            if (fill == kFillSolid || fill == kFillGradient)
                return BuildClosedFill(fringe, twoMaterials);
            if (fill == kFillLandscape)
                return BuildLandscapeFill(fringe, twoMaterials);
            return new SplineVertex[0];
        }

        SplineVertex[] BuildClosedFill(bool fringe, bool twoMaterials)
        {
            int v = GetVertexCount();
            SplineVertex[] samples = SampleSpline(v - 1, 0f, 1f - 1f / v);
            int n = samples.Length;
            var list = new SplineVertex[fringe ? 2 * n : n];
            float aa = GetAntialiasingWidth();
            for (int i = 0; i < n; ++i)
            {
                Vector3 p = samples[i].position;
                list[i] = FillRecord(samples[i], p, GetFillColor(p), twoMaterials);
                if (fringe)
                {
                    Vector3 f = FillFringePosition(samples[i], aa);
                    list[n + i] = FillRecord(samples[i], f, GetFillColor(f) * transparentWhite, twoMaterials);
                }
            }
            return list;
        }

        SplineVertex[] BuildLandscapeFill(bool fringe, bool twoMaterials)
        {
            SplineVertex[] samples = SampleSpline(GetVertexCount(), 0f, 1f);
            int n = samples.Length;
            float bottom = GetBounds().y - Mathf.Clamp(GetLandscapeDepth(), kMinLandscapeDepth, kMaxLandscapeDepth);
            var list = new SplineVertex[fringe ? 3 * n : 2 * n];
            float aa = GetAntialiasingWidth();
            Color top = GetFillColor1();
            for (int i = 0; i < n; ++i)
            {
                Vector3 p = samples[i].position;
                list[i] = FillRecord(samples[i], new Vector3(p.x, bottom, 0f), GetFillColor2(), twoMaterials);
                list[n + i] = FillRecord(samples[i], p, top, twoMaterials);
                if (fringe)
                    list[2 * n + i] = FillRecord(samples[i], FillFringePosition(samples[i], aa), top * transparentWhite, twoMaterials);
            }
            return list;
        }

        SplineVertex FillRecord(SplineVertex sample, Vector3 position, Color color, bool twoMaterials)
        {
            var record = new SplineVertex();
            record.position = position;
            record.color = color;
            record.t = sample.t;
            if (twoMaterials)
            {
                record.uv = GetTexture1Coordinates(position);
            }
            else
            {
                if (GetTexture1Mode() == kTextureOnFill)
                    record.uv = GetTexture1Coordinates(position);
                if (GetTexture2Mode() == kTextureOnFill)
                    record.uv2 = GetTexture2Coordinates(position);
            }
            return record;
        }

        // The point aa beyond the sample along its scale-compensated normal.
        Vector3 FillFringePosition(SplineVertex sample, float aa)
        {
            Vector3 position = sample.position + CompensateScale(GetNormal(sample.t)) * aa;
            return fringeMaterialMode ? position + fillFringeDepthOffset : position;
        }

        /// Solid fills give fillColor1; a gradient blends fillColor1 and fillColor2 along the
        /// y axis of its frame.
        public Color GetFillColor(Vector3 position)
        {
            if (GetFillType() != kFillGradient)
                return GetFillColor1();
            Vector2 offset = GetGradientOffset();
            Vector2 turned = RotateVector(new Vector3(position.x - offset.x, position.y - offset.y, 0f),
                                          -GetGradientAngle() / kFrameDegreesPerRadian);
            float w = Mathf.Clamp(turned.y * GetGradientScale() * kHalf + kHalf, 0f, 1f);
            return GetFillColor1() * w + GetFillColor2() * (1f - w);
        }

        public Vector2 GetTexture1Coordinates(Vector3 position)
        {
            return FrameCoordinates(position, GetTexture1Offset(), GetTexture1Angle(), GetTexture1Scale());
        }

        public Vector2 GetTexture2Coordinates(Vector3 position)
        {
            return FrameCoordinates(position, GetTexture2Offset(), GetTexture2Angle(), GetTexture2Scale());
        }

        static Vector2 FrameCoordinates(Vector3 position, Vector2 offset, float angle, float scale)
        {
            Vector2 turned = RotateVector(new Vector3(position.x - offset.x, position.y - offset.y, 0f), -angle / kFrameDegreesPerRadian);
            return turned * scale + kTextureCentre;
        }

        /// The xy part of v turned by -angle radians.
        public static Vector2 RotateVector(Vector3 v, float angle)
        {
            float cos = Mathf.Cos(-angle);
            float sin = Mathf.Sin(-angle);
            return new Vector2(v.x * cos - v.y * sin, v.y * cos + v.x * sin);
        }
    }
}
