// A widget that fills a given number of small quads, for the draw call's vertex limit.
using OrvelEngine;

namespace OrvelUITests
{
    public class ManyQuadsWidget : SolidQuadWidget
    {
        public int quadCount = 1;

        public override void FillGeometry(UIArrayList<Vector3> vertices, UIArrayList<Vector2> texCoords,
                                          UIArrayList<Color32> colors)
        {
            Color32 white = new Color32(255, 255, 255, 255);
            for (int q = 0; q < quadCount; ++q)
            {
                float x = (q % 128) / 128f;
                float y = -(q / 128) / 128f;
                vertices.Append(new Vector3(x, y, 0f));
                vertices.Append(new Vector3(x, y - 0.005f, 0f));
                vertices.Append(new Vector3(x + 0.005f, y - 0.005f, 0f));
                vertices.Append(new Vector3(x + 0.005f, y, 0f));
                for (int i = 0; i < 4; ++i)
                {
                    texCoords.Append(Vector2.zero);
                    colors.Append(white);
                }
            }
        }
    }
}
