// A stored fill for a spline's fill facet.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public class FillPreset : ScriptableObject
    {
        public Color color1 = new Color(0f, 0f, 0f, 1f);
        public Color color2 = new Color(0f, 0f, 1f, 1f);
        public Vector2 offset;
        public float scale = 1f;
        public float angle;
        public bool @override = true;

        public void ApplyTo(ISplineFill fill)
        {
            fill.SetGradientAngle(angle);
            fill.SetColor2(color2);
            fill.SetGradientOffset(offset);
            fill.SetGradientScale(scale);
            fill.SetColor1(color1);
            fill.SetOverride(@override);
        }
    }
}
