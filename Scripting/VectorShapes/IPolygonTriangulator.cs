// Turns a polygon into triangles: three indices into the polygon per triangle.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public interface IPolygonTriangulator
    {
        int[] Triangulate(Vector2[] polygon);
    }
}
