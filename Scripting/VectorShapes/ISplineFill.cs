// The fill of one spline shape: its colours and the gradient frame.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public interface ISplineFill
    {
        void SetGradientOffset(Vector2 offset);
        Vector2 GetGradientOffset();
        /// Written as given: no clamp and no style.
        void SetGradientScale(float scale);
        float GetGradientScale();
        void SetGradientAngle(float angle);
        float GetGradientAngle();
        Color GetColor1();
        void SetColor1(Color color);
        void SetColor2(Color color);
        Color GetColor2();
        /// The shape's texture override flag.
        void SetOverride(bool value);
        bool GetOverride();
    }
}
