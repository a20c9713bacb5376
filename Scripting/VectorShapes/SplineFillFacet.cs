// The fill facet of a shape's spline adapter.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public class SplineFillFacet : ScriptableObject, ISplineFill
    {
        public VectorShape shape;

        public void SetGradientOffset(Vector2 offset)
        {
            shape.SetGradientOffset(offset);
        }

        public Vector2 GetGradientOffset()
        {
            return shape.GetGradientOffset();
        }

        public void SetGradientScale(float scale)
        {
            shape.gradientScale = scale;
        }

        public float GetGradientScale()
        {
            return shape.gradientScale;
        }

        public void SetGradientAngle(float angle)
        {
            shape.SetGradientAngle(angle);
        }

        public float GetGradientAngle()
        {
            return shape.GetGradientAngle();
        }

        public Color GetColor1()
        {
            return shape.GetFillColor1();
        }

        public void SetColor1(Color color)
        {
            shape.SetFillColor1(color);
        }

        public void SetColor2(Color color)
        {
            shape.SetFillColor2(color);
        }

        public Color GetColor2()
        {
            return shape.GetFillColor2();
        }

        public void SetOverride(bool value)
        {
            shape.overrideTextures = value;
        }

        public bool GetOverride()
        {
            return shape.overrideTextures;
        }
    }
}
