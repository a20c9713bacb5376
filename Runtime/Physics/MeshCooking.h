// The engine's mesh cooking path, shared by the mesh collider, the meshes' collision cache and
// cloth: a readable mesh's positions and triangles, welded; optionally baked into the
// transform's scale; cooked into a stream; and the kit's convex or triangle mesh made from it.
// Main thread, and the loading thread for the collision cache's streams.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Meshes/MeshCollisionCache.h"

struct Matrix4x4f;
class Mesh;
class MemoryStream;

/// The positions (welded: bit-identical ones merged) and the triangle list of every sub-mesh in
/// order, strips converted; remap gives each original vertex's new index. False without vertices
/// (silently), for a mesh that is not readable or has a sub-mesh that is not triangles or a strip
/// (both logged).
bool ExtractCollisionMeshData(Mesh& mesh, std::vector<Vector3f>& positions, std::vector<uint16_t>& indices,
                              std::vector<uint16_t>& remap);
/// Cooks the mesh's hull (convex) or triangles into the stream; with type bits (scale kinds of
/// the transform) the positions are multiplied by the scale's 3x3 part first, and a mirrored
/// scale flips the triangles' front. A single triangle is cooked twice.
bool CookMeshIntoStream(Mesh& mesh, bool convex, const Matrix4x4f& scale, int typeBits, MemoryStream& stream);
/// The kit's NxConvexMesh (convex) or NxTriangleMesh cooked as above; null on failure.
void* CookAndCreateCollisionMesh(Mesh& mesh, bool convex, const Matrix4x4f& scale, int typeBits);
/// A new stream owned by the caller, cooked without scale; returned even when cooking failed.
MemoryStream* CookMeshIntoNewStream(Mesh& mesh, bool convex);
/// The kit's convex or triangle mesh from a cooked stream; null without an SDK or for a damaged stream.
void* CreateCollisionMeshFromStream(bool convex, const MemoryStream& stream);
/// Releases a kit mesh through the SDK (refused while shapes use it); null is ignored.
void ReleaseCollisionMesh(bool convex, void* mesh);

/// The cooker the meshes' collision caches use while physics runs.
class PhysicsMeshCollisionCooker : public MeshCollisionCooker {
public:
    void* CookAndCreate(Mesh& mesh, Kind kind) override;
    void* CookToStream(Mesh& mesh, Kind kind) override;
    void* CreateFromStream(Kind kind, void* stream) override;
    void DeleteStream(void* stream) override;
    void Release(Kind kind, void* handle) override;
};
