// The outline facet of a shape's spline adapter.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public class SplineOutlineFacet : ScriptableObject, ISplineOutline
    {
        public VectorShape shape;

        public void SetType(SplineOutlineType type)
        {
            shape.SetOutlineType(SplineEnums.FromOutlineType(type));
        }

        public new SplineOutlineType GetType()
        {
            return SplineEnums.ToOutlineType(shape.GetOutlineType());
        }

        public void SetColor1(Color color)
        {
            shape.SetOutlineColor1(color);
        }

        public Color GetColor1()
        {
            return shape.GetOutlineColor1();
        }

        public void SetColor2(Color color)
        {
            shape.SetOutlineColor2(color);
        }

        public Color GetColor2()
        {
            return shape.GetOutlineColor2();
        }

        public void SetWidth(float width)
        {
            shape.SetOutlineWidth(width);
        }

        public float GetWidth()
        {
            return shape.GetOutlineWidth();
        }

        public float GetWidthAtPoint(int index)
        {
            return shape.GetOutlineWidthAtPoint(index);
        }

        public float GetAntialiasingWidth()
        {
            return shape == null ? 0f : shape.GetAntialiasingWidth();
        }

        public void SetAntialiasingWidth(float width)
        {
            if (shape != null)
                shape.SetAntialiasingWidth(width);
        }

        public void SetCornerMode(SplineCornerMode mode)
        {
            shape.SetOutlineCornerMode(SplineEnums.FromCornerMode(mode));
        }

        public SplineCornerMode GetCornerMode()
        {
            return SplineEnums.ToCornerMode(shape.GetOutlineCornerMode());
        }
    }
}
