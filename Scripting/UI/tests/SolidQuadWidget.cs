// A widget that draws one quad of its colour over its whole rectangle with the material it is
// given: it stands in for image widgets in the toolkit's tests.
using OrvelEngine;

namespace OrvelUITests
{
    public class SolidQuadWidget : UIWidget
    {
        public Material quadMaterial;
        public int fills;

        public override Material material
        {
            get { return quadMaterial; }
            set { quadMaterial = value; }
        }

        public override void FillGeometry(UIArrayList<Vector3> vertices, UIArrayList<Vector2> texCoords,
                                          UIArrayList<Color32> colors)
        {
            ++fills;
            Vector2 ext = unitExtent;
            vertices.Append(new Vector3(0f, 0f, 0f));
            vertices.Append(new Vector3(0f, -ext.y, 0f));
            vertices.Append(new Vector3(ext.x, -ext.y, 0f));
            vertices.Append(new Vector3(ext.x, 0f, 0f));
            texCoords.Append(new Vector2(0f, 1f));
            texCoords.Append(new Vector2(0f, 0f));
            texCoords.Append(new Vector2(1f, 0f));
            texCoords.Append(new Vector2(1f, 1f));
            Color c = color;
            c.a = effectiveAlpha;
            Color32 packed = c;
            for (int i = 0; i < 4; ++i)
                colors.Append(packed);
        }
    }

    /// A widget with padding, for the measuring helpers.
    public class PaddedWidget : UIWidget
    {
        public Vector4 padding;
        public Vector2 extent = Vector2.one;

        public override Vector4 unitPadding
        {
            get { return padding; }
        }

        public override Vector2 unitExtent
        {
            get { return extent; }
        }
    }
}
