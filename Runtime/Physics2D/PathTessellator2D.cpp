// GLU tessellation into triangles and their greedy merge into convex pieces.
#include "Runtime/Physics2D/PathTessellator2D.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>

#include <GL/glu.h>

namespace {

struct Point2d {
    double x, y;
};

/// What the tessellator's callbacks fill.
struct Tessellation {
    std::vector<Point2d> vertices;
    std::vector<int> triangleCorners;
    bool failed = false;
};

// Vertex data travels through the tessellator as index + 1, so that no vertex is a null pointer.
void* IndexToData(size_t index)
{
    return reinterpret_cast<void*>(index + 1);
}

int DataToIndex(void* data)
{
    return int(reinterpret_cast<uintptr_t>(data) - 1);
}

void GLAPIENTRY OnBegin(GLenum, void*) {}

void GLAPIENTRY OnVertex(void* vertex, void* user)
{
    static_cast<Tessellation*>(user)->triangleCorners.push_back(DataToIndex(vertex));
}

void GLAPIENTRY OnEnd(void*) {}

// With an edge-flag callback the tessellator emits separate triangles only.
void GLAPIENTRY OnEdgeFlag(GLboolean, void*) {}

void GLAPIENTRY OnCombine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* user)
{
    Tessellation& tessellation = *static_cast<Tessellation*>(user);
    tessellation.vertices.push_back(Point2d{coords[0], coords[1]});
    *out = IndexToData(tessellation.vertices.size() - 1);
}

void GLAPIENTRY OnError(GLenum, void* user)
{
    static_cast<Tessellation*>(user)->failed = true;
}

double Cross(const Point2d& o, const Point2d& a, const Point2d& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool IsConvex(const std::vector<int>& polygon, const std::vector<Point2d>& vertices)
{
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i)
        if (Cross(vertices[size_t(polygon[i])], vertices[size_t(polygon[(i + 1) % n])],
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
    for (size_t k = 0; k < a.size(); ++k)
        joined.push_back(a[(ia + 1 + k) % a.size()]);
    for (size_t k = 2; k < b.size(); ++k)
        joined.push_back(b[(ib + k) % b.size()]);
    return joined;
}

/// Joins neighbouring polygons while the result stays convex and small enough; each pass builds
/// the directed-edge map once and touches each polygon at most once.
void MergeConvex(std::vector<std::vector<int>>& polygons, const std::vector<Point2d>& vertices, size_t maxVertices)
{
    for (bool changed = true; changed;)
    {
        changed = false;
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
                if (q == p || touched[q] || polygons[q].empty() || a.size() + polygons[q].size() - 2 > maxVertices)
                    continue;
                std::vector<int> joined = Join(a, i, polygons[q], twin->second.second);
                if (!IsConvex(joined, vertices))
                    continue;
                polygons[p] = std::move(joined);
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
    Tessellation tessellation;
    size_t total = 0;
    for (const Contour2D& contour : contours)
        total += size_t(contour.count);
    // The tessellator keeps pointers to the coordinates until the polygon ends.
    std::vector<GLdouble> coordinates(total * 3);
    tessellation.vertices.reserve(total);

    GLUtesselator* tess = gluNewTess();
    if (tess == nullptr)
        return false;
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(OnBegin));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(OnVertex));
    gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<_GLUfuncptr>(OnEnd));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(OnEdgeFlag));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(OnCombine));
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(OnError));
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    gluTessNormal(tess, 0.0, 0.0, 1.0);

    gluTessBeginPolygon(tess, &tessellation);
    size_t next = 0;
    for (const Contour2D& contour : contours)
    {
        gluTessBeginContour(tess);
        for (int i = 0; i < contour.count; ++i, ++next)
        {
            GLdouble* xyz = &coordinates[next * 3];
            xyz[0] = contour.points[i].x;
            xyz[1] = contour.points[i].y;
            xyz[2] = 0.0;
            tessellation.vertices.push_back(Point2d{xyz[0], xyz[1]});
            gluTessVertex(tess, xyz, IndexToData(next));
        }
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    if (tessellation.failed)
        return false;

    std::vector<std::vector<int>> polygons;
    const std::vector<int>& corners = tessellation.triangleCorners;
    for (size_t t = 0; t + 2 < corners.size(); t += 3)
    {
        std::vector<int> triangle = {corners[t], corners[t + 1], corners[t + 2]};
        const double area = Cross(tessellation.vertices[size_t(triangle[0])], tessellation.vertices[size_t(triangle[1])],
                                  tessellation.vertices[size_t(triangle[2])]);
        if (area == 0.0)
            continue;
        if (area < 0.0)
            std::swap(triangle[1], triangle[2]);
        polygons.push_back(std::move(triangle));
    }
    MergeConvex(polygons, tessellation.vertices, size_t(maxVertices));

    for (const std::vector<int>& polygon : polygons)
    {
        if (polygon.empty())
            continue;
        std::vector<Vector2f> piece;
        piece.reserve(polygon.size());
        for (int index : polygon)
            piece.push_back(Vector2f(float(tessellation.vertices[size_t(index)].x),
                                     float(tessellation.vertices[size_t(index)].y)));
        pieces.push_back(std::move(piece));
    }
    return true;
}
