// The built-in primitives' geometry: grids of vertices joined into quads, each quad's two
// triangles wound so that they face along the vertices' normals.
#include "Tools/DataBuilder/PrimitiveMeshes.h"

#include <cmath>

namespace {
const float kPi = 3.14159265358979f;
const int kRoundSegments = 24;
const int kSphereStacks = 16;

uint32_t AddVertex(PrimitiveGeometry& geometry, const Vector3f& position, const Vector3f& normal, const Vector2f& uv)
{
    geometry.positions.push_back(position);
    geometry.normals.push_back(normal);
    geometry.uvs.push_back(uv);
    return uint32_t(geometry.positions.size() - 1);
}

// A triangle facing along its vertices' normals (clockwise seen from that side); a triangle
// without area (at a pole) is left out.
void AddTriangle(PrimitiveGeometry& geometry, uint32_t a, uint32_t b, uint32_t c)
{
    const std::vector<Vector3f>& p = geometry.positions;
    const Vector3f facing = Cross(p[b] - p[a], p[c] - p[a]);
    if (Dot(facing, facing) < 1e-12f)
        return;
    const Vector3f wanted = geometry.normals[a] + geometry.normals[b] + geometry.normals[c];
    if (Dot(facing, wanted) < 0.0f)
        std::swap(b, c);
    geometry.indices.insert(geometry.indices.end(), {a, b, c});
}

// Rows of `columns` vertices each, from `first`: every cell of two neighbouring rows becomes a quad.
void JoinRows(PrimitiveGeometry& geometry, uint32_t first, int rows, int columns)
{
    for (int row = 0; row + 1 < rows; ++row)
        for (int column = 0; column + 1 < columns; ++column) {
            const uint32_t a = first + uint32_t(row * columns + column), b = a + 1;
            const uint32_t c = a + uint32_t(columns), d = c + 1;
            AddTriangle(geometry, a, b, d);
            AddTriangle(geometry, a, d, c);
        }
}

void BuildCube(PrimitiveGeometry& geometry)
{
    const Vector3f axes[3] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            const Vector3f normal = axes[axis] * sign;
            const Vector3f u = axes[(axis + 1) % 3] * sign, v = axes[(axis + 2) % 3];
            const uint32_t first = uint32_t(geometry.positions.size());
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i)
                    AddVertex(geometry, (normal + u * float(2 * i - 1) + v * float(2 * j - 1)) * 0.5f, normal,
                              Vector2f(float(i), float(j)));
            JoinRows(geometry, first, 2, 2);
        }
}

// Rings of a surface of revolution about y, from the top: ring k at height heights[k] with radius
// radii[k]; its normals turn the profile normal (radial part, y) about the axis.
void BuildRings(PrimitiveGeometry& geometry, const std::vector<float>& heights, const std::vector<float>& radii,
                const std::vector<Vector3f>& profileNormals)
{
    const uint32_t first = uint32_t(geometry.positions.size());
    const int rows = int(heights.size());
    for (int row = 0; row < rows; ++row)
        for (int segment = 0; segment <= kRoundSegments; ++segment) {
            const float angle = 2.0f * kPi * float(segment) / float(kRoundSegments);
            const float c = std::cos(angle), s = std::sin(angle);
            const Vector3f profile = profileNormals[size_t(row)];
            AddVertex(geometry, Vector3f(radii[size_t(row)] * c, heights[size_t(row)], radii[size_t(row)] * s),
                      Vector3f(profile.x * c, profile.y, profile.x * s),
                      Vector2f(float(segment) / float(kRoundSegments), 1.0f - float(row) / float(rows - 1)));
        }
    JoinRows(geometry, first, rows, kRoundSegments + 1);
}

// A half sphere of radius 0.5 about y = centre, from its pole (top when `upper`) to its equator.
void AddHemisphere(float centre, bool upper, std::vector<float>& heights, std::vector<float>& radii,
                   std::vector<Vector3f>& normals)
{
    const int stacks = kSphereStacks / 2;
    for (int k = 0; k <= stacks; ++k) {
        const float polar = 0.5f * kPi * float(upper ? k : stacks - k) / float(stacks);
        const float y = std::cos(polar) * (upper ? 1.0f : -1.0f);
        heights.push_back(centre + 0.5f * y);
        radii.push_back(0.5f * std::sin(polar));
        normals.push_back(Vector3f(std::sin(polar), y, 0.0f));
    }
}

void BuildSphere(PrimitiveGeometry& geometry)
{
    std::vector<float> heights, radii;
    std::vector<Vector3f> normals;
    for (int k = 0; k <= kSphereStacks; ++k) {
        const float polar = kPi * float(k) / float(kSphereStacks);
        heights.push_back(0.5f * std::cos(polar));
        radii.push_back(0.5f * std::sin(polar));
        normals.push_back(Vector3f(std::sin(polar), std::cos(polar), 0.0f));
    }
    BuildRings(geometry, heights, radii, normals);
}

void BuildCapsule(PrimitiveGeometry& geometry)
{
    std::vector<float> heights, radii;
    std::vector<Vector3f> normals;
    AddHemisphere(0.5f, true, heights, radii, normals);
    AddHemisphere(-0.5f, false, heights, radii, normals);
    BuildRings(geometry, heights, radii, normals);
}

// A flat disc of radius 0.5 at height y facing up or down.
void AddCap(PrimitiveGeometry& geometry, float y, float facing)
{
    const Vector3f normal(0.0f, facing, 0.0f);
    const uint32_t centre = AddVertex(geometry, Vector3f(0.0f, y, 0.0f), normal, Vector2f(0.5f, 0.5f));
    for (int segment = 0; segment <= kRoundSegments; ++segment) {
        const float angle = 2.0f * kPi * float(segment) / float(kRoundSegments);
        AddVertex(geometry, Vector3f(0.5f * std::cos(angle), y, 0.5f * std::sin(angle)), normal,
                  Vector2f(0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle)));
    }
    for (int segment = 0; segment < kRoundSegments; ++segment)
        AddTriangle(geometry, centre, centre + 1 + uint32_t(segment), centre + 2 + uint32_t(segment));
}

void BuildCylinder(PrimitiveGeometry& geometry)
{
    BuildRings(geometry, {1.0f, -1.0f}, {0.5f, 0.5f}, {Vector3f(1, 0, 0), Vector3f(1, 0, 0)});
    AddCap(geometry, 1.0f, 1.0f);
    AddCap(geometry, -1.0f, -1.0f);
}

// A grid of cells in the plane through the origin spanned by u and v, facing along the normal.
void BuildGrid(PrimitiveGeometry& geometry, int cells, float size, const Vector3f& u, const Vector3f& v,
               const Vector3f& normal)
{
    const uint32_t first = uint32_t(geometry.positions.size());
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            const float s = float(i) / float(cells), t = float(j) / float(cells);
            AddVertex(geometry, (u * (s - 0.5f) + v * (t - 0.5f)) * size, normal, Vector2f(s, t));
        }
    JoinRows(geometry, first, cells + 1, cells + 1);
}
}

bool BuildPrimitiveGeometry(const std::string& shape, PrimitiveGeometry& geometry)
{
    geometry = PrimitiveGeometry();
    if (shape == "Cube")
        BuildCube(geometry);
    else if (shape == "Sphere")
        BuildSphere(geometry);
    else if (shape == "Capsule")
        BuildCapsule(geometry);
    else if (shape == "Cylinder")
        BuildCylinder(geometry);
    else if (shape == "Plane")
        BuildGrid(geometry, 10, 10.0f, Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(0, 1, 0));
    else if (shape == "Quad")
        BuildGrid(geometry, 1, 1.0f, Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, -1));
    else
        return false;
    return true;
}
