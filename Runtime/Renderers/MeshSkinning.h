// Deforming a mesh's positions, normals and tangents by a palette of bone matrices into a copy of
// the mesh with the same vertex layout: the packed kernels when stream 0 holds exactly the
// skinned channels, a per-vertex blend otherwise. Main thread (or whoever holds both meshes).
#pragma once

class Mesh;
struct Matrix4x4f;

/// Bones per vertex is 1, 2 or 4 (other values use 4); the palette has one matrix per bind pose
/// of the source. The destination must hold the source's vertex count and channels. False, with
/// nothing written, when the layouts differ or the channels are not full-precision floats.
bool SkinMeshVertices(Mesh& source, const Matrix4x4f* palette, int bonesPerVertex, Mesh& destination);
