// What the forward and vertex-lit render paths share: the per-object record and the sortable pass
// entry, the lookup of a visible node's lights in the culling results, the walk over the render
// manager's queue renderables, and the installation of both paths into the render loop.
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Camera/RenderManager.h"

class RenderLoop;
struct CullResults;

/// One record per render object of a queue, in queue order.
struct ForwardObjectData {
    float invScale;
    float lodFade;
    /// Byte offset of the object's light block in the light data buffer.
    int32_t lightDataOffset;
    /// The subshader actually used; -1 when the object produced no pass entries.
    int32_t subShaderIndex;
};

/// One pass of one object to draw.
struct RenderPassEntry {
    int32_t objectIndex;
    uint32_t passWord;
};

/// Pass-word fields common to both paths.
enum : uint32_t { kPassWordPassIndexMask = 0xFFu };
/// Equal-state tolerances of the draw states.
const float kDrawStateScaleTolerance = 1e-6f;
const float kDrawStateLODFadeTolerance = 0.0625f;
/// Subshader selection bits of a shader per render path (the subshader light-mode flags).
enum { kSubShaderPathVertexLit = 0, kSubShaderPathVertexLitLightmapped = 1, kSubShaderPathForward = 2 };

/// The sorting-layer value and sorting order of a sorting key, each signed.
inline int16_t SortingLayerOf(uint32_t key) { return int16_t(key & 0xFFFFu); }
inline int16_t SortingOrderOf(uint32_t key) { return int16_t(key >> 16); }

/// The active-light indices of the visible node at that position of the results' node array;
/// none when the results carry no per-object light lists.
const int32_t* GetVisibleNodeLights(const CullResults& results, size_t nodeIndex, int& count);

/// Walks the render manager's queue renderables once per queue draw, in key order.
class QueueRenderablesCursor {
public:
    QueueRenderablesCursor();
    /// Invokes each renderable from the cursor whose key is at most the queue.
    void InvokeUpTo(int queue, const CullResults& results);
    /// The end of a queue draw: skips keys below the range's start, invokes those below its end.
    void Finish(int rangeStart, int rangeEnd, const CullResults& results);

private:
    const RenderManager::Renderables& m_Renderables;
    RenderManager::Renderables::const_iterator m_Cursor;
};

/// Installs the forward and vertex-lit paths into the render loop.
void InstallForwardAndVertexLitPaths();
