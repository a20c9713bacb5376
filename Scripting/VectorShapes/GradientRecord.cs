// One imported gradient; y values are stored negated, turning the drawing's downward y axis into
// the engine's upward one.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public class GradientRecord : ScriptableObject
    {
        public string id = "";
        public int kind;
        public float x1;
        public float x2;
        public float y1;
        public float y2;
        public Color color1 = new Color(0f, 0f, 0f, 1f);
        public Color color2 = new Color(0f, 0f, 0f, 1f);

        public static GradientRecord Create()
        {
            return CreateInstance(typeof(GradientRecord)) as GradientRecord;
        }

        public void CopyFrom(GradientRecord other)
        {
            id = other.id;
            kind = other.kind;
            x1 = other.x1;
            x2 = other.x2;
            y1 = other.y1;
            y2 = other.y2;
            color1 = other.color1;
            color2 = other.color2;
        }

        public void SetStart(float x, float y)
        {
            x1 = x;
            y1 = -y;
        }

        public void SetEnd(float x, float y)
        {
            x2 = x;
            y2 = -y;
        }
    }
}
