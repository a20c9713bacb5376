// Deforming a mesh's positions, normals and tangents into a copy of the mesh with the same vertex
// layout: the offsets of weighted blend shapes, and the blend of a palette of bone matrices (the
// packed kernels when stream 0 holds exactly the skinned channels, a per-vertex blend otherwise).
// Main thread (or whoever holds both meshes).
#pragma once

class Mesh;
struct BlendShapeData;
struct Matrix4x4f;

/// Weights at or below this leave a channel or frame out.
const float kBlendShapeWeightEpsilon = 0.0001f;

/// The number of weights worth copying: one past the last channel whose weight counts, 0 when
/// none does (earlier negligible weights are copied and skipped when applied).
int CountActiveBlendShapes(const float* weights, int weightCount, int channelCount);

/// Adds the offsets of the first count channels, each at its weight, to the destination, which
/// holds the shapes' mesh's vertices; a weight between two frames' full weights blends the two,
/// one above the last applies the last fully. Channels and records that lie outside the data or
/// the vertices are skipped.
void AddBlendShapeDeltas(const BlendShapeData& shapes, const float* weights, int count, Mesh& destination);

/// Bones per vertex is 1, 2 or 4 (other values use 4); the palette has one matrix per bind pose
/// of the source. The destination must hold the source's vertex count and channels. False, with
/// nothing written, when the layouts differ or the channels are not full-precision floats.
bool SkinMeshVertices(Mesh& source, const Matrix4x4f* palette, int bonesPerVertex, Mesh& destination);
