// The shade band: along the edge, where the curve faces the light direction, a band of colour
// reaching into the shape, wide where the curve faces the light squarely and softened by a
// triangular window over neighbouring samples. Rows: curve and inner end, or, with fringe, the
// fringe beyond the curve, the curve, the inner end and the fringe beyond it.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public partial class VectorShape
    {
        const float kShadeNormalWindow = 0.05f;
        const int kShadeNormalSamples = 3;
        // A sample whose smoothed offset is no longer than this (squared) carries no shade.
        const float kInvisibleShadeSqrLength = 0.0001f;
        const float kShadeAlphaGain = 4f;
        const float kShadeNormalWeight = 2f;
        static readonly Vector3 kShadeLightBase = new Vector3(0f, -1f, 0f);

        public SplineVertex[] BuildShade(bool fringe)
        {
            if (GetShadeType() == kShadeNone)
                return new SplineVertex[0];
            SplineVertex[] samples = SampleSpline(GetVertexCount(), 0f, 1f);
            int n = samples.Length;
            int rows = fringe ? 4 : 2;
            var list = new SplineVertex[rows * n];
            Vector2 light2 = RotateVector(kShadeLightBase, GetShadeAngle() / kFrameDegreesPerRadian);
            var light = new Vector3(light2.x, light2.y, 0f);
            float range = GetParameterRange();
            float shadeOffsetValue = GetShadeOffset();
            float size = GetShadeSize();

            var normals = new Vector3[n];
            var alignment = new float[n];
            var strength = new float[n];
            var offsets = new Vector3[n];
            for (int i = 0; i < n; ++i)
            {
                normals[i] = i == n - 1 ? normals[0] : Spline.GetSmoothedNormal((float)i / n * range, kShadeNormalWindow, kShadeNormalSamples);
                alignment[i] = Vector3.Dot(light, normals[i]);
                strength[i] = Mathf.Clamp01(Mathf.Abs(alignment[i]) - shadeOffsetValue);
                if (alignment[i] <= 0f)
                    offsets[i] = -((light + kShadeNormalWeight * normals[i]).normalized * size * strength[i]);
                else
                    offsets[i] = (light - kShadeNormalWeight * normals[i]).normalized * size * strength[i];
            }

            float softness = GetShadeSoftness();
            int window = Mathf.FloorToInt(softness);
            float aa = GetAntialiasingWidth();
            Color first = GetShadeColor1();
            Color second = GetShadeColor2();
            bool even = GetShadeType() == kShadeEven;
            for (int i = 0; i < n; ++i)
            {
                int b = i == n - 1 ? 0 : i;
                Vector3 sum = Vector3.zero;
                for (int j = -window; j <= window + 1; ++j)
                {
                    float weight = j == 0 ? 1f : 1f - Mathf.Abs(j) / (softness + 1f);
                    sum += weight * offsets[ShapeSpline.WrapIndex(b - j, n)];
                }
                Vector3 acc = sum / (2 * window + 1);
                Vector3 p = samples[i].position;
                Vector3 beyond = acc.normalized * aa;

                for (int row = 0; row < rows; ++row)
                    list[row * n + i].t = samples[i].t;
                if (acc.sqrMagnitude <= kInvisibleShadeSqrLength)
                {
                    for (int row = 0; row < rows; ++row)
                    {
                        list[row * n + i].position = p;
                        list[row * n + i].color = first * transparentWhite;
                    }
                    if (fringe)
                        list[i].position = p - beyond;
                    continue;
                }
                if (fringe)
                {
                    list[i].position = p - beyond;
                    list[n + i].position = p;
                    list[2 * n + i].position = p + acc;
                    list[3 * n + i].position = p + acc + beyond;
                }
                else
                {
                    list[i].position = p;
                    list[n + i].position = p + acc;
                }
                Color c = alignment[i] >= 0f ? second : first;
                float alpha = Mathf.Clamp01(kShadeAlphaGain * strength[i]);
                float[] alphas = fringe ? (even ? new[] { 0f, alpha, alpha, 0f } : new[] { 0f, alpha, 0f, 0f })
                                        : (even ? new[] { alpha, alpha } : new[] { alpha, 0f });
                for (int row = 0; row < rows; ++row)
                    list[row * n + i].color = c * new Color(1f, 1f, 1f, alphas[row]);
            }
            return list;
        }
    }
}
