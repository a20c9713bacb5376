// A stored look of a spline shape.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public class ShapePreset : ScriptableObject
    {
        public FillPreset fill;
        public FillPreset extraFill;
        public int fillType = 1;
        public Color fillColor1 = new Color(0.5f, 0.5f, 0.5f, 1f);
        public Color outlineColor1 = new Color(0f, 0f, 0f, 1f);
        public int outlineType;
        public float outlineWidth = 1f;
        public float widthFactor = 1f;
        public bool forceFillFringe;
        public bool optimizeVertices;
        public float optimizeAngle = 5f;
        public float antialiasingWidth = 0.1f;
        public int shapeKind = 1;

        /// Made on first read.
        public FillPreset GetFill()
        {
            if (fill == null)
                fill = CreateInstance<FillPreset>();
            return fill;
        }

        public void SetFill(FillPreset preset)
        {
            if (preset != fill)
                fill = preset;
        }

        /// Made on first read.
        public FillPreset GetExtraFill()
        {
            if (extraFill == null)
                extraFill = CreateInstance<FillPreset>();
            return extraFill;
        }

        public void SetExtraFill(FillPreset preset)
        {
            if (preset != extraFill)
                extraFill = preset;
        }

        /// Applies the look without refreshing; a spline without a second fill facet gets none.
        public void ApplyTo(ISpline spline)
        {
            spline.SetFillColor1(fillColor1);
            spline.SetOutlineColor1(outlineColor1);
            spline.SetFillType((SplineFillType)fillType);
            GetFill().ApplyTo(spline.GetFill());
            ISplineFill second = spline.GetExtraFill();
            if (second != null)
                GetExtraFill().ApplyTo(second);
            spline.SetOutlineType((SplineOutlineType)outlineType);
            spline.SetOutlineScale(outlineWidth);
            spline.SetForceFillFringe(forceFillFringe);
            spline.SetVertexCountFlag(optimizeVertices);
            spline.SetAuxiliarySize(optimizeAngle);
        }
    }
}
