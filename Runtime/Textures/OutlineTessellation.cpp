// Outline triangulation: the outlines' contours triangulated with the non-zero winding rule, the
// vertices made unique and rounded to whole units.
#include "Runtime/Textures/OutlineTessellation.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "Runtime/Textures/ContourTriangulation.h"
#include "Runtime/Textures/SpriteOutline.h"

namespace {

// The tolerance applies to each axis separately and to unrounded positions, since rounding happens
// only at the end of the tessellation.
const float kSameVertexDistance = 1e-5f;

// Linear search in which the earliest match wins. Vertices are only ever appended, so an index
// handed out before stays valid.
int FindOrAppend(std::vector<Vector2f>& vertices, const Vector2f& v)
{
    for (size_t i = 0; i < vertices.size(); ++i)
        if (std::fabs(vertices[i].x - v.x) <= kSameVertexDistance && std::fabs(vertices[i].y - v.y) <= kSameVertexDistance)
            return int(i);
    vertices.push_back(v);
    return int(vertices.size() - 1);
}

}  // namespace

void TessellateOutlines(const std::vector<TracedOutline>& outlines, std::vector<Vector2f>& vertices,
                        std::vector<int>& indices)
{
    if (outlines.empty())
        return;
    vertices.clear();
    indices.clear();

    std::vector<std::vector<Vector2f>> contours;
    for (const TracedOutline& outline : outlines)
    {
        std::vector<Vector2f> points;
        points.reserve(outline.points.size());
        for (const OutlinePoint& p : outline.points)
            points.push_back(Vector2f(p.x, p.y));
        RemoveCollinearPoints(points);
        if (points.empty())
            continue;
        contours.push_back(std::move(points));
    }

    // The views hold raw pointers into the contours' buffers, so contours must stay alive and
    // unchanged until TriangulateContours has returned.
    std::vector<Contour2D> views;
    views.reserve(contours.size());
    for (const std::vector<Vector2f>& contour : contours)
        views.push_back(Contour2D{contour.data(), int(contour.size())});
    std::vector<TriangulationPoint> points;
    std::vector<int> triangles;
    if (!TriangulateContours(views, ContourWinding::kNonZero, points, triangles))
        return;
    // Triangle corners that share a position collapse onto one vertex here, while the index list
    // keeps three entries per triangle.
    for (int corner : triangles)
    {
        const TriangulationPoint& v = points[size_t(corner)];
        indices.push_back(FindOrAppend(vertices, Vector2f(float(v.x), float(v.y))));
    }
    // Rounding comes after the indices are settled, so vertices move without being renumbered.
    // Halves go up: 2.5 becomes 3 and -2.5 becomes -2.
    for (Vector2f& v : vertices)
    {
        v.x = std::floor(v.x + 0.5f);
        v.y = std::floor(v.y + 0.5f);
    }
}
