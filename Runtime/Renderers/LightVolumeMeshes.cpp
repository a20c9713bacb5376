// The light meshes of the deferred lighting stage, made in code.
#include "Runtime/Renderers/LightVolumeMeshes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Serialization/BuiltinResourceManager.h"

namespace {

// Local IDs of the light meshes in the built-in resource table.
const int32_t kIcosphereLocalID = 10211;
// The coarse sphere, made with no subdivision.
const int32_t kIcosahedronLocalID = 10212;
const int32_t kPyramidLocalID = 10213;

// The fine sphere splits the icosahedron's faces once: 42 vertices, 80 faces.
const int kIcosphereSubdivisions = 1;

// Not normalized: its length is twice the triangle's area. It points to the side from which the
// corners a, b, c run counter-clockwise, so swapping two corners flips it.
Vector3f FaceNormal(const LightVolumeGeometry& geometry, size_t face)
{
    const Vector3f& a = geometry.vertices[geometry.triangles[face * 3]];
    const Vector3f& b = geometry.vertices[geometry.triangles[face * 3 + 1]];
    const Vector3f& c = geometry.vertices[geometry.triangles[face * 3 + 2]];
    return Cross(b - a, c - a);
}

/// Turns every face of a volume around the origin outward.
void OrientOutward(LightVolumeGeometry& geometry)
{
    for (size_t face = 0; face * 3 < geometry.triangles.size(); ++face)
    {
        const Vector3f& a = geometry.vertices[geometry.triangles[face * 3]];
        // A corner's dot product with the normal has the sign of the plane's distance from the
        // origin. With the origin inside the volume, a negative value means the face looks inward,
        // and swapping its last two corners turns it.
        if (Dot(FaceNormal(geometry, face), a) < 0.0f)
            std::swap(geometry.triangles[face * 3 + 1], geometry.triangles[face * 3 + 2]);
    }
}

// The cast is unchecked, so the generators below must be registered for IDs of Mesh objects.
void FillFromGeometry(Object& object, const LightVolumeGeometry& geometry)
{
    FillLightVolumeMesh(static_cast<Mesh&>(object), geometry);
}

void MakeIcosahedronMesh(Object& object)
{
    FillFromGeometry(object, MakeEnclosingIcosphere(0));
}

void MakeIcosphereMesh(Object& object)
{
    FillFromGeometry(object, MakeEnclosingIcosphere(kIcosphereSubdivisions));
}

void MakePyramidMesh(Object& object)
{
    FillFromGeometry(object, MakeSpotPyramid());
}

} // namespace

LightVolumeGeometry MakeEnclosingIcosphere(int subdivisions)
{
    // The golden ratio, about 1.618. The twelve corners (±1, ±t, 0) and their cyclic permutations
    // form a regular icosahedron, which normalizing puts on the unit sphere.
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    LightVolumeGeometry geometry;
    const Vector3f corners[12] = {Vector3f(-1, t, 0), Vector3f(1, t, 0),   Vector3f(-1, -t, 0), Vector3f(1, -t, 0),
                                  Vector3f(0, -1, t), Vector3f(0, 1, t),   Vector3f(0, -1, -t), Vector3f(0, 1, -t),
                                  Vector3f(t, 0, -1), Vector3f(t, 0, 1),   Vector3f(-t, 0, -1), Vector3f(-t, 0, 1)};
    for (const Vector3f& corner : corners)
        geometry.vertices.push_back(Normalize(corner));
    const uint32_t faces[60] = {0, 11, 5,  0, 5,  1, 0, 1, 7, 0, 7,  10, 0, 10, 11, 1, 5, 9, 5, 11,
                                4, 11, 10, 2, 10, 7, 6, 7, 1, 8, 3,  9,  4, 3,  4,  2, 3, 2, 6, 3,
                                6, 8,  3,  8, 9,  4, 9, 5, 2, 4, 11, 6,  2, 10, 8,  6, 7, 9, 8, 1};
    geometry.triangles.assign(faces, faces + 60);

    for (int level = 0; level < subdivisions; ++level)
    {
        // Neighbouring faces share their edge's midpoint. The key orders the two indices, so edge
        // (5, 0) finds the vertex made for (0, 5). The 30 edges of the icosahedron thus add 30
        // vertices to its 12, not 60. Each level starts an empty map because splitting replaces
        // the edges.
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> midpoints;
        auto midpoint = [&](uint32_t a, uint32_t b) {
            const std::pair<uint32_t, uint32_t> key(std::min(a, b), std::max(a, b));
            std::map<std::pair<uint32_t, uint32_t>, uint32_t>::iterator found = midpoints.find(key);
            if (found != midpoints.end())
                return found->second;
            // Taken before the push, when the size equals the index the new vertex will get.
            const uint32_t index = uint32_t(geometry.vertices.size());
            geometry.vertices.push_back(Normalize(geometry.vertices[a] + geometry.vertices[b]));
            midpoints.emplace(key, index);
            return index;
        };
        std::vector<uint32_t> split;
        for (size_t i = 0; i < geometry.triangles.size(); i += 3)
        {
            const uint32_t a = geometry.triangles[i], b = geometry.triangles[i + 1], c = geometry.triangles[i + 2];
            const uint32_t ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
            // Three corner triangles and the middle one, in the winding of the face they replace.
            const uint32_t four[12] = {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca};
            split.insert(split.end(), four, four + 12);
        }
        // Swapped in after the loop, which still reads the old faces.
        geometry.triangles.swap(split);
    }
    // Must come before the distance search below: an inward face would give a negative distance
    // and spoil the minimum.
    OrientOutward(geometry);

    // The vertices lie on the unit sphere and the faces inside it: grow the whole until the
    // nearest face plane is 1 away, so that the sphere of the light's range is held inside.
    float nearest = 1.0f;
    for (size_t face = 0; face * 3 < geometry.triangles.size(); ++face)
    {
        const Vector3f normal = Normalize(FaceNormal(geometry, face));
        // With a unit normal, the dot product with a corner is the plane's distance from the
        // origin. For the icosahedron it is about 0.795, so the division below moves the vertices
        // out to about 1.258; after one subdivision it is about 0.934 and they move to about 1.07.
        nearest = std::min(nearest, Dot(normal, geometry.vertices[geometry.triangles[face * 3]]));
    }
    for (Vector3f& vertex : geometry.vertices)
        vertex = vertex / nearest;
    return geometry;
}

// The winding is written out by hand. The four side planes pass through the origin, where
// OrientOutward would get a dot product of 0 and could not tell inside from outside.
LightVolumeGeometry MakeSpotPyramid()
{
    LightVolumeGeometry geometry;
    const Vector3f points[5] = {Vector3f(0, 0, 0), Vector3f(-1, -1, 1), Vector3f(1, -1, 1), Vector3f(1, 1, 1),
                                Vector3f(-1, 1, 1)};
    geometry.vertices.assign(points, points + 5);
    // Four sides around the apex, the base as two triangles; each seen counter-clockwise from outside.
    const uint32_t faces[18] = {0, 2, 1, 0, 3, 2, 0, 4, 3, 0, 1, 4, 1, 2, 3, 1, 3, 4};
    geometry.triangles.assign(faces, faces + 18);
    return geometry;
}

// The sub-mesh count is set before the triangles, which go into sub-mesh 0. The bounds come last,
// once the new positions are in place.
void FillLightVolumeMesh(Mesh& mesh, const LightVolumeGeometry& geometry)
{
    mesh.SetVertices(geometry.vertices.data(), uint32_t(geometry.vertices.size()));
    mesh.SetSubMeshCount(1);
    mesh.SetTriangles(geometry.triangles.data(), uint32_t(geometry.triangles.size()), 0);
    mesh.RecalculateBounds();
}

// Passes functions, not geometry: the vertices are computed when a generator is called.
void RegisterLightVolumeMeshes()
{
    BuiltinResourceManager& resources = GetBuiltinResourceManager();
    resources.SetGenerator(kIcosphereLocalID, MakeIcosphereMesh);
    resources.SetGenerator(kIcosahedronLocalID, MakeIcosahedronMesh);
    resources.SetGenerator(kPyramidLocalID, MakePyramidMesh);
}
