// The outline of one spline shape.
namespace OrvelVectorShapes
{
    public interface ISplineOutline
    {
        void SetType(SplineOutlineType type);
        SplineOutlineType GetType();
        void SetColor1(OrvelEngine.Color color);
        OrvelEngine.Color GetColor1();
        void SetColor2(OrvelEngine.Color color);
        OrvelEngine.Color GetColor2();
        void SetWidth(float width);
        float GetWidth();
        float GetWidthAtPoint(int index);
        /// 0 when the shape is gone.
        float GetAntialiasingWidth();
        /// Nothing when the shape is gone.
        void SetAntialiasingWidth(float width);
        void SetCornerMode(SplineCornerMode mode);
        SplineCornerMode GetCornerMode();
    }
}
