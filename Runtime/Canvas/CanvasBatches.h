// The batch builder of a canvas: orders the render list by overlap depth, material and texture,
// merges neighbours that share both, and writes the whole canvas into one batched mesh with one
// sub-mesh per batch. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Canvas/CanvasRenderData.h"
#include "Runtime/Core/Containers/dynamic_array.h"

class Mesh;
class MaterialPropertyList;

/// The largest vertex count a batched mesh's 16-bit indices can address.
enum : int32_t { kMaxCanvasBatchVertices = 65536 };

/// Vertex channel masks of the batched mesh's streams.
enum : uint32_t {
    kCanvasStreamUIVertexChannels = 13,
    kCanvasStreamNormalTangentChannels = 34,
    kCanvasStreamPositionUVChannels = 16
};

struct CanvasBatches {
    CanvasBatches() : materials(kMemDynamicArray), propertyBlocks(kMemDynamicArray), nestedFlags(kMemDynamicArray) {}

    dynamic_array<int32_t> materials;
    dynamic_array<MaterialPropertyList*> propertyBlocks;
    Mesh* mesh = nullptr;
    float alpha = 1.0f;
    dynamic_array<uint8_t> nestedFlags;
};

/// Writes the entries into `out` (room for `count`) in batching order; returns the count.
int SortRenderEntries(const UIRenderEntry* entries, int count, UIRenderEntry* out);

/// Rebuilds `batches` in full from the entries. Each entry counts whole quads only, and entries
/// that would take the mesh past kMaxCanvasBatchVertices are left out with an error.
void BuildCanvasBatches(const UIRenderEntry* entries, int count, float alpha, bool normals, bool positionUVs,
                        CanvasBatches& batches);

/// Destroys the mesh and frees the materials and property blocks.
void ReleaseCanvasBatches(CanvasBatches& batches);

/// Alpha factor 1..256 the builder scales vertex alpha with.
int CanvasAlphaFactor(float alpha);
/// The vertex colour tinted by the element colour and the alpha factor.
ColorRGBA32 TintUIColor(ColorRGBA32 vertex, ColorRGBA32 tint, int alphaFactor);
