// The outline: a band along the curve of the sampled width, optionally shifted sideways and
// bordered on both sides by a transparent fringe, coloured across its width and textured along
// its length. Rows: normal-side edge and opposite edge, or, with fringe, normal-side fringe,
// normal-side edge, opposite edge and opposite fringe.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public partial class VectorShape
    {
        const int kOutlineColorsFirst = 0;
        const int kOutlineColorsSecondOnNormalSide = 1;
        const int kOutlineColorsFirstOnNormalSide = 2;
        // Texture v of the two band edges without fringe in the second texture channel (and in
        // the first with two materials).
        const float kEdgeTop = 0.99f;
        const float kEdgeBottom = 0.01f;

        /// The outline's records; empty when the shape has no outline.
        public SplineVertex[] GetOutlineVertices(bool fringe, bool twoMaterials)
        {
            if (GetOutlineType() == kOutlineNone)
                return new SplineVertex[0];
            return BuildOutline(fringe, twoMaterials);
        }

        public SplineVertex[] BuildOutline(bool fringe, bool twoMaterials)
        {
            SplineVertex[] samples;
            int fill = GetFillType();
            if (GetOutlineType() == kOutlineOpen && fill != kFillNone && fill != kFillLandscape)
            {
                int v = GetVertexCount();
                int points = GetPointCount();
                samples = SampleSpline(v - (int)Mathf.Floor(v * 1f / points), 0f, 1f - 1f / points);
            }
            else
            {
                samples = SampleSpline(GetVertexCount(), 0f, 1f);
            }
            int e = samples.Length;
            var list = new SplineVertex[fringe ? 4 * e : 2 * e];
            float range = GetParameterRange();
            float distance = 0f;
            Color a, b;
            OutlineColors(out a, out b);
            Color bTransparent = b * transparentWhite, bOpaque = b * opaqueWhite;
            Color aOpaque = a * opaqueWhite, aTransparent = a * transparentWhite;
            // The same all along the curve: GetOutlineWidthAt is the spline's width times it, and
            // GetAntialiasingWidthAt the shape's fringe width.
            float outlineWidth = GetOutlineWidth();
            float aa = GetAntialiasingWidth();
            float textureLength = GetOutlineTextureLength();
            for (int i = 0; i < e; ++i)
            {
                float width = Spline.GetWidth(samples[i].t * range) * outlineWidth;
                Vector3 normal = GetOutlineNormal(samples, i, ref width);
                if (i >= 1)
                {
                    Vector3 p = samples[i].position, q = samples[i - 1].position;
                    distance += VectorMath.Magnitude(p.x - q.x, p.y - q.y, p.z - q.z);
                }
                float ux = normal.x, uy = normal.y, uz = normal.z;
                VectorMath.Normalize(ref ux, ref uy, ref uz);
                Vector3 unit = new Vector3(ux, uy, uz);
                Vector3 compensated = compensateScale ? CompensateScale(unit) : unit;
                SetOutlinePositions(list, samples, i, e, fringe, width, aa, normal, unit, compensated);

                float t = samples[i].t;
                if (fringe)
                {
                    list[i].t = list[e + i].t = list[2 * e + i].t = list[3 * e + i].t = t;
                    list[i].color = bTransparent;
                    list[e + i].color = bOpaque;
                    list[2 * e + i].color = aOpaque;
                    list[3 * e + i].color = aTransparent;
                }
                else
                {
                    list[i].t = list[e + i].t = t;
                    list[i].color = b;
                    list[e + i].color = a;
                }

                float ratio = aa > 0f && width > 0f && fringe ? aa / width : 0f;
                if (twoMaterials)
                    SetTwoMaterialOutlineCoordinates(list, i, e, fringe, distance / textureLength, ratio);
                else
                    SetOutlineTextureCoordinates(list, i, e, fringe, distance, ratio);
            }
            return list;
        }

        // A lies on the opposite side of the band, B on the normal side.
        void OutlineColors(out Color a, out Color b)
        {
            switch (GetOutlineColorMode())
            {
            case kOutlineColorsFirst:
                a = b = GetOutlineColor1();
                break;
            case kOutlineColorsSecondOnNormalSide:
                a = GetOutlineColor1();
                b = GetOutlineColor2();
                break;
            case kOutlineColorsFirstOnNormalSide:
                a = GetOutlineColor2();
                b = GetOutlineColor1();
                break;
            default:
                a = b = opaqueWhite;
                break;
            }
        }

        /// The offset direction of sample i: the miter of the neighbouring edges in corner mode 1
        /// (which also sets width to 1, the offset having the band's size), the blend of up and the
        /// curve normal for a landscape, else the curve normal.
        public Vector3 GetOutlineNormal(SplineVertex[] samples, int i, ref float width)
        {
            int n = samples.Length;
            if (outlineCornerMode == kCornerMitered)
            {
                Vector3 normal;
                if (outlineType == kOutlineOpen && i == 0)
                {
                    Vector3 mirror = samples[0].position + (samples[0].position - samples[1].position);
                    normal = -GetCornerOffset(mirror, samples[0].position, samples[1].position, width);
                }
                else if (outlineType == kOutlineOpen && i >= n - 1)
                {
                    Vector3 last = samples[n - 1].position;
                    Vector3 mirror = last + (last - samples[n - 2].position);
                    normal = GetCornerOffset(mirror, last, samples[n - 2].position, width);
                }
                else
                {
                    normal = -GetCornerOffset(samples[WrapSampleIndex(i - 1, n)].position, samples[i].position,
                                              samples[WrapSampleIndex(i + 1, n)].position, width);
                }
                width = 1f;
                float limit = miterLimit * outlineWidth;
                if (normal.magnitude > limit)
                    normal = normal.normalized * limit;
                return normal;
            }
            if (GetFillType() == kFillLandscape)
            {
                float up = GetLandscapeOutlineUp();
                return (new Vector3(0f, 1f, 0f) * up + GetNormal(samples[i].t) * (1f - up)).normalized;
            }
            return GetNormal(samples[i].t);
        }

        public void SetOutlinePositions(SplineVertex[] list, SplineVertex[] samples, int i, int e, bool fringe, float width,
                                        float aa, Vector3 normal, Vector3 unit, Vector3 compensated)
        {
            // Component by component, in the order of the vector sums in the comments.
            Vector3 p = samples[i].position;
            // half = normal * width * 0.5
            float hx = normal.x * width * kHalf, hy = normal.y * width * kHalf, hz = normal.z * width * kHalf;
            Vector3 edgeDepth = fringeMaterialMode ? outlineEdgeDepthOffset : new Vector3(0f, 0f, 0f);
            Vector3 fringeDepth = fringeMaterialMode ? outlineFringeDepthOffset : new Vector3(0f, 0f, 0f);
            if (!fringe)
            {
                float shift = GetOutlineOffset();
                float sx = normal.x * shift, sy = normal.y * shift, sz = normal.z * shift;
                // p + half + shift + edgeDepth; p + shift - half + edgeDepth
                list[i].position = new Vector3(p.x + hx + sx + edgeDepth.x, p.y + hy + sy + edgeDepth.y,
                                               p.z + hz + sz + edgeDepth.z);
                list[e + i].position = new Vector3(p.x + sx - hx + edgeDepth.x, p.y + sy - hy + edgeDepth.y,
                                                   p.z + sz - hz + edgeDepth.z);
                return;
            }
            float offset = GetOutlineOffset();
            float ox = unit.x * offset, oy = unit.y * offset, oz = unit.z * offset;
            float bx = compensated.x * aa, by = compensated.y * aa, bz = compensated.z * aa;
            Vector3 cap = new Vector3(0f, 0f, 0f);
            if (GetOutlineType() == kOutlineOpen && i == 0)
                cap = Vector3.Cross(normal, new Vector3(0f, 0f, -aa));
            else if (GetOutlineType() == kOutlineOpen && i == e - 1)
                cap = Vector3.Cross(normal, new Vector3(0f, 0f, aa));
            // p + beyond + half + offset + cap + fringeDepth
            list[i].position = new Vector3(p.x + bx + hx + ox + cap.x + fringeDepth.x, p.y + by + hy + oy + cap.y + fringeDepth.y,
                                           p.z + bz + hz + oz + cap.z + fringeDepth.z);
            // p + half + offset + edgeDepth
            list[e + i].position = new Vector3(p.x + hx + ox + edgeDepth.x, p.y + hy + oy + edgeDepth.y, p.z + hz + oz + edgeDepth.z);
            // p - half + offset + edgeDepth
            list[2 * e + i].position = new Vector3(p.x - hx + ox + edgeDepth.x, p.y - hy + oy + edgeDepth.y,
                                                   p.z - hz + oz + edgeDepth.z);
            // p - beyond - half + offset + cap + fringeDepth
            list[3 * e + i].position = new Vector3(p.x - bx - hx + ox + cap.x + fringeDepth.x,
                                                   p.y - by - hy + oy + cap.y + fringeDepth.y,
                                                   p.z - bz - hz + oz + cap.z + fringeDepth.z);
        }

        /// Texture coordinates of sample i with one material: u runs along the band, v across it
        /// from 1 on the normal side to 0, the edges inset by half the fringe's share of the width.
        public void SetOutlineTextureCoordinates(SplineVertex[] list, int i, int e, bool fringe, float distance, float ratio)
        {
            float u = distance / GetOutlineTextureLength();
            bool first = GetTexture1Mode() == kTextureOnOutline;
            bool second = GetTexture2Mode() == kTextureOnOutline;
            if (fringe)
            {
                float inset = ratio * kHalf;
                for (int row = 0; row < 4; ++row)
                {
                    float v = row == 0 ? 1f : (row == 1 ? 1f - inset : (row == 2 ? inset : 0f));
                    list[row * e + i].uv = first ? new Vector2(u, v) : Vector2.zero;
                    list[row * e + i].uv2 = second ? new Vector2(u, v) : Vector2.zero;
                }
                return;
            }
            list[i].uv = first ? new Vector2(u, 1f) : Vector2.zero;
            list[e + i].uv = first ? new Vector2(u, 0f) : Vector2.zero;
            list[i].uv2 = second ? new Vector2(u, kEdgeTop) : Vector2.zero;
            list[e + i].uv2 = second ? new Vector2(u, kEdgeBottom) : Vector2.zero;
        }

        static void SetTwoMaterialOutlineCoordinates(SplineVertex[] list, int i, int e, bool fringe, float u, float ratio)
        {
            if (fringe)
            {
                list[i].uv = new Vector2(u, 1f);
                list[e + i].uv = new Vector2(u, 1f - ratio * kHalf);
                list[2 * e + i].uv = new Vector2(u, ratio * kHalf);
                list[3 * e + i].uv = new Vector2(u, 0f);
                return;
            }
            list[i].uv = new Vector2(u, kEdgeTop);
            list[e + i].uv = new Vector2(u, kEdgeBottom);
        }
    }
}
