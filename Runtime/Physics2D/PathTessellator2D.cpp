// The contours triangulated (odd winding) and the triangles greedily merged into
// convex pieces.
#include "Runtime/Physics2D/PathTessellator2D.h"

#include <cstddef>
#include <map>
#include <utility>

namespace {

// Twice the signed area of triangle o, a, b: positive for a left turn, zero when the points lie on
// a line. For (0,0), (1,0), (0,1) it is 1 * 1 - 0 * 0 = 1.
double CornerCross(const TriangulationPoint& o, const TriangulationPoint& a, const TriangulationPoint& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Tests each run of three consecutive corners, wrapping past the end. The corners must be in
// counter-clockwise order, since any right turn fails; a straight corner has cross product 0 and
// passes, so collinear vertices stay in the pieces.
bool IsConvex(const std::vector<int>& polygon, const std::vector<TriangulationPoint>& vertices)
{
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i)
        if (CornerCross(vertices[size_t(polygon[i])], vertices[size_t(polygon[(i + 1) % n])],
                        vertices[size_t(polygon[(i + 2) % n])]) < 0.0)
            return false;
    return true;
}

/// The polygon made of a and b joined along the edge that a runs from corner ia to ia + 1 and b
/// runs the other way from corner ib.
std::vector<int> Join(const std::vector<int>& a, size_t ia, const std::vector<int>& b, size_t ib)
{
    std::vector<int> joined;
    joined.reserve(a.size() + b.size() - 2);
    // All of a is copied starting at the far end of the shared edge, then b without its two shared
    // corners. With a = {0,1,2}, ia = 0 and b = {1,0,3}, ib = 0 the result is {1,2,0,3}.
    for (size_t k = 0; k < a.size(); ++k)
        joined.push_back(a[(ia + 1 + k) % a.size()]);
    for (size_t k = 2; k < b.size(); ++k)
        joined.push_back(b[(ib + k) % b.size()]);
    return joined;
}

/// Joins neighbouring polygons while the result stays convex and small enough; each pass builds
/// the directed-edge map once and touches each polygon at most once.
void MergeConvex(std::vector<std::vector<int>>& polygons, const std::vector<TriangulationPoint>& vertices, size_t maxVertices)
{
    // Every pass that changes something empties at least one polygon, so the loop ends.
    for (bool changed = true; changed;)
    {
        changed = false;
        // Maps each directed edge to its polygon and corner index. Neighbours of equal orientation
        // run their common edge in opposite directions, which is why the lookup below swaps the
        // two ends.
        std::map<std::pair<int, int>, std::pair<size_t, size_t>> edges;
        for (size_t p = 0; p < polygons.size(); ++p)
            for (size_t i = 0; i < polygons[p].size(); ++i)
                edges[{polygons[p][i], polygons[p][(i + 1) % polygons[p].size()]}] = {p, i};
        std::vector<bool> touched(polygons.size(), false);
        for (size_t p = 0; p < polygons.size(); ++p)
        {
            if (touched[p] || polygons[p].empty())
                continue;
            for (size_t i = 0; i < polygons[p].size(); ++i)
            {
                const std::vector<int>& a = polygons[p];
                auto twin = edges.find({a[(i + 1) % a.size()], a[i]});
                if (twin == edges.end())
                    continue;
                const size_t q = twin->second.first;
                // The map still describes the polygons as they were when the pass began, so a
                // merged polygon must not be used again before the next pass. Joining drops two
                // shared corners: two triangles give 3 + 3 - 2 = 4 vertices.
                if (q == p || touched[q] || polygons[q].empty() || a.size() + polygons[q].size() - 2 > maxVertices)
                    continue;
                std::vector<int> joined = Join(a, i, polygons[q], twin->second.second);
                if (!IsConvex(joined, vertices))
                    continue;
                polygons[p] = std::move(joined);
                // The absorbed polygon is emptied, not erased, because the indices held in the map
                // and in touched must stay valid.
                polygons[q].clear();
                touched[p] = touched[q] = true;
                changed = true;
                break;
            }
        }
    }
}

}  // namespace

bool TessellateConvexPieces(const std::vector<Contour2D>& contours, int maxVertices,
                            std::vector<std::vector<Vector2f>>& pieces)
{
    pieces.clear();
    std::vector<TriangulationPoint> vertices;
    std::vector<int> triangles;
    if (!TriangulateContours(contours, ContourWinding::kOdd, vertices, triangles))
        return false;

    std::vector<std::vector<int>> polygons;
    // Three indices make one triangle; an incomplete group at the end would be ignored.
    for (size_t t = 0; t + 2 < triangles.size(); t += 3)
        polygons.push_back({triangles[t], triangles[t + 1], triangles[t + 2]});
    MergeConvex(polygons, vertices, size_t(maxVertices));

    for (const std::vector<int>& polygon : polygons)
    {
        if (polygon.empty())
            continue;
        std::vector<Vector2f> piece;
        piece.reserve(polygon.size());
        for (int index : polygon)
            piece.push_back(Vector2f(float(vertices[size_t(index)].x), float(vertices[size_t(index)].y)));
        pieces.push_back(std::move(piece));
    }
    return true;
}
