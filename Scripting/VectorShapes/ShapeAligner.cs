// Keeps the vector shape of its object aligned on the object's origin: the re-apply moves the
// shape's points sideways so that the left edge (0), the right edge (1) or the centre (2) of
// their bounds lies at local x 0, and rebuilds the mesh. A glyph text writes its alignment here.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public class ShapeAligner : MonoBehaviour
    {
        public const int kLeft = 0;
        public const int kRight = 1;
        public const int kCentre = 2;

        public int alignment;

        public void Reapply()
        {
            VectorShape shape = GetComponent<VectorShape>();
            if (shape == null || shape.GetPointCount() == 0)
                return;
            Rect bounds = new ShapeOutline(shape).GetBounds();
            float anchor = alignment == kRight ? bounds.xMax : alignment == kCentre ? bounds.center.x : bounds.xMin;
            if (anchor == 0f)
                return;
            var offset = new Vector3(-anchor, 0f, 0f);
            for (int i = 0; i < shape.GetPointCount(); ++i)
                shape.SetPointPosition(i, shape.GetPointPosition(i) + offset);
            shape.RefreshMesh();
        }
    }
}
