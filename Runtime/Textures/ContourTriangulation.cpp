// The GLU tessellator's callbacks fill one record; vertex data travels through it as an index.
#include "Runtime/Textures/ContourTriangulation.h"

#include <cstddef>
#include <cstdint>
#include <utility>

#include <GL/glu.h>

namespace {

// Passed to the callbacks as the polygon's user pointer. It refers to the caller's vertex list, so
// crossings land directly in the output, while corners collects three indices per triangle in the
// order emitted.
struct Tessellation {
    std::vector<TriangulationPoint>& vertices;
    std::vector<int> corners;
    bool failed = false;
};

// Index + 1, so that no vertex is a null pointer.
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

// With an edge-flag callback the tessellator emits separate triangles only.
void GLAPIENTRY OnEdgeFlag(GLboolean, void*) {}

// Called for crossings while the polygon is being ended, when all input points are already stored,
// so new indices follow theirs. Growing the list here is harmless, as the tessellator points into
// the separate coordinate array.
void GLAPIENTRY OnCombine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* user)
{
    Tessellation& tessellation = *static_cast<Tessellation*>(user);
    tessellation.vertices.push_back(TriangulationPoint{coords[0], coords[1]});
    *out = IndexToData(tessellation.vertices.size() - 1);
}

// A callback cannot return failure to the caller, so the flag is tested once the polygon has
// ended.
void GLAPIENTRY OnError(GLenum, void* user)
{
    static_cast<Tessellation*>(user)->failed = true;
}

// Twice the signed area, positive for counter-clockwise corners: (0,0), (1,0), (0,1) gives 1.
double CornerCross(const TriangulationPoint& o, const TriangulationPoint& a, const TriangulationPoint& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

}  // namespace

bool TriangulateContours(const std::vector<Contour2D>& contours, ContourWinding winding,
                         std::vector<TriangulationPoint>& vertices, std::vector<int>& triangles)
{
    vertices.clear();
    triangles.clear();
    size_t total = 0;
    for (const Contour2D& contour : contours)
        total += size_t(contour.count);
    // The tessellator keeps pointers to the coordinates until the polygon ends.
    std::vector<GLdouble> coordinates(total * 3);
    vertices.reserve(total);
    Tessellation tessellation{vertices, {}, false};

    GLUtesselator* tess = gluNewTess();
    if (tess == nullptr)
        return false;
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(OnBegin));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(OnVertex));
    gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<_GLUfuncptr>(OnEnd));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(OnEdgeFlag));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(OnCombine));
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(OnError));
    gluTessProperty(tess, GLU_TESS_WINDING_RULE,
                    winding == ContourWinding::kOdd ? GLU_TESS_WINDING_ODD : GLU_TESS_WINDING_NONZERO);
    // The contours lie in the plane z = 0; a given normal spares the tessellator from deriving one
    // from the points.
    gluTessNormal(tess, 0.0, 0.0, 1.0);

    gluTessBeginPolygon(tess, &tessellation);
    // Runs on across contours: after a first contour of 4 points the second starts at 4.
    // Coordinates, vertices and the index handed to the tessellator stay in step through it.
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
            vertices.push_back(TriangulationPoint{xyz[0], xyz[1]});
            gluTessVertex(tess, xyz, IndexToData(next));
        }
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    // The triangle list is still empty at this point, so only the vertices need clearing.
    if (tessellation.failed)
    {
        vertices.clear();
        return false;
    }

    const std::vector<int>& corners = tessellation.corners;
    // Written as t + 2 < size because size - 2 would wrap around for an empty list.
    for (size_t t = 0; t + 2 < corners.size(); t += 3)
    {
        int triangle[3] = {corners[t], corners[t + 1], corners[t + 2]};
        const double area = CornerCross(vertices[size_t(triangle[0])], vertices[size_t(triangle[1])],
                                  vertices[size_t(triangle[2])]);
        // Only an area of exactly zero is dropped; very thin triangles are kept.
        if (area == 0.0)
            continue;
        // Counter-clockwise whatever order the tessellator chose.
        if (area < 0.0)
            std::swap(triangle[1], triangle[2]);
        triangles.insert(triangles.end(), triangle, triangle + 3);
    }
    return true;
}
