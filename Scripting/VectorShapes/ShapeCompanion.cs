// Rebuilds the vector shapes of its object and of the objects below it on request, for components
// (a glyph text) that change the shapes beside them; refreshAfterChange says whether they ask.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public class ShapeCompanion : MonoBehaviour
    {
        public bool refreshAfterChange = true;

        public void Refresh()
        {
            foreach (VectorShape shape in GetComponentsInSubtree<VectorShape>(true))
                shape.RefreshMesh();
        }
    }
}
