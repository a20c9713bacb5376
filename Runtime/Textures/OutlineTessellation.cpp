// Outline triangulation on the GLU tessellator: an edge-flag callback keeps it to separate
// triangles, a combine callback adds the vertices of crossings.
#include "Runtime/Textures/OutlineTessellation.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

#include <GL/glu.h>

#include "Runtime/Textures/SpriteOutline.h"

namespace {

struct Point2d {
    double x, y;
};

struct Tessellation {
    std::vector<Point2d> vertices;
    std::vector<int> corners;
    bool failed = false;
};

// Vertices travel through the tessellator as index + 1, so that none is a null pointer.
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
    static_cast<Tessellation*>(user)->corners.push_back(DataToIndex(vertex));
}

void GLAPIENTRY OnEnd(void*) {}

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

const float kSameVertexDistance = 1e-5f;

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
    size_t total = 0;
    for (const TracedOutline& outline : outlines)
    {
        std::vector<Vector2f> points;
        points.reserve(outline.points.size());
        for (const OutlinePoint& p : outline.points)
            points.push_back(Vector2f(p.x, p.y));
        RemoveCollinearPoints(points);
        if (points.empty())
            continue;
        total += points.size();
        contours.push_back(std::move(points));
    }

    Tessellation tessellation;
    // The tessellator keeps pointers to the coordinates until the polygon ends.
    std::vector<GLdouble> coordinates(total * 3);
    tessellation.vertices.reserve(total);
    GLUtesselator* tess = gluNewTess();
    if (tess == nullptr)
        return;
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(OnBegin));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(OnVertex));
    gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<_GLUfuncptr>(OnEnd));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(OnEdgeFlag));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(OnCombine));
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(OnError));
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    gluTessNormal(tess, 0.0, 0.0, 1.0);

    gluTessBeginPolygon(tess, &tessellation);
    size_t next = 0;
    for (const std::vector<Vector2f>& contour : contours)
    {
        gluTessBeginContour(tess);
        for (const Vector2f& p : contour)
        {
            GLdouble* xyz = &coordinates[next * 3];
            xyz[0] = p.x;
            xyz[1] = p.y;
            xyz[2] = 0.0;
            tessellation.vertices.push_back(Point2d{xyz[0], xyz[1]});
            gluTessVertex(tess, xyz, IndexToData(next));
            ++next;
        }
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    if (tessellation.failed)
        return;

    const std::vector<int>& corners = tessellation.corners;
    for (size_t t = 0; t + 2 < corners.size(); t += 3)
    {
        int triangle[3] = {corners[t], corners[t + 1], corners[t + 2]};
        const Point2d& a = tessellation.vertices[size_t(triangle[0])];
        const Point2d& b = tessellation.vertices[size_t(triangle[1])];
        const Point2d& c = tessellation.vertices[size_t(triangle[2])];
        const double area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (area == 0.0)
            continue;
        // Counter-clockwise whatever order the tessellator chose.
        if (area < 0.0)
            std::swap(triangle[1], triangle[2]);
        for (int corner : triangle)
        {
            const Point2d& v = tessellation.vertices[size_t(corner)];
            indices.push_back(FindOrAppend(vertices, Vector2f(float(v.x), float(v.y))));
        }
    }
    for (Vector2f& v : vertices)
    {
        v.x = std::floor(v.x + 0.5f);
        v.y = std::floor(v.y + 0.5f);
    }
}
