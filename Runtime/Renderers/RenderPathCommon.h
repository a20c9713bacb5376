// What the forward and vertex-lit render paths share: the per-object record and the sortable pass
// entry, the making and ordering of pass entries, the common part of a draw's set-up state, the
// lookup of a visible node's lights in the culling results, the walk over the render manager's
// queue renderables, the queue renderer's working data, the installation of both paths into the
// render loop, and the small helpers the deferred path uses too. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Camera/RenderLoop.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Renderers/BatchRenderer.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/SubShader.h"

class Object;
struct ActiveLights;
struct CullResults;
struct VisibleNode;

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
/// The render-option bits of a pass's light-mode word.
const uint32_t kPassOptionsMask = 0xFFFFu;
/// The lightmap tiling and offset of statically batched objects, whose UVs are baked in.
const Vector4f kStaticBatchLightmapST(1.0f, 1.0f, 0.0f, 0.0f);
/// Equal-state tolerances of the draw states.
const float kDrawStateScaleTolerance = 1e-6f;
const float kDrawStateLODFadeTolerance = 0.0625f;

/// The sorting-layer value and sorting order of a sorting key, each signed.
inline int16_t SortingLayerOf(uint32_t key) { return int16_t(key & 0xFFFFu); }
inline int16_t SortingOrderOf(uint32_t key) { return int16_t(key >> 16); }

/// Shadow receiver bounds are widened by this on every side before their maps are made.
const float kReceiverBoundsMargin = 0.01f;

inline void GrowBounds(MinMaxAABB& bounds, const AABB& box)
{
    bounds.Encapsulate(box.GetMin());
    bounds.Encapsulate(box.GetMax());
}

/// The shader's runtime form; none without a shader.
inline Quelmar::RuntimeShader* RuntimeOf(const Shader* shader)
{
    return shader != nullptr ? shader->GetRuntimeShader() : nullptr;
}

/// The active-light indices of the visible node at that position of the results' node array;
/// none when the results carry no per-object light lists.
const int32_t* GetVisibleNodeLights(const CullResults& results, size_t nodeIndex, int& count);
/// The same for a node of the results' node array; none without results.
const int32_t* GetVisibleNodeLights(const CullResults* results, const VisibleNode& node, int& count);

/// Appends an entry per pass of the subshader that suits: suitable(pass) says which, and
/// passWord(passIndex, pass) gives the entry's word before the first-pass bit (set on the
/// object's first entry) and the multi-pass bit (set on all its entries when two or more suit).
template <typename Suitable, typename PassWord>
void AppendSuitablePassEntries(const Quelmar::SubShader& sub, int32_t objectIndex, Suitable suitable, PassWord passWord,
                               uint32_t firstPassBit, uint32_t multiPassBit, dynamic_array<RenderPassEntry>& entries)
{
    int suitableCount = 0;
    for (int p = 0; p < sub.GetPassCount() && suitableCount < 2; ++p)
        if (suitable(*sub.GetPass(p)))
            ++suitableCount;
    bool first = true;
    for (int p = 0; p < sub.GetPassCount(); ++p)
    {
        const Quelmar::Pass& pass = *sub.GetPass(p);
        if (!suitable(pass))
            continue;
        RenderPassEntry entry;
        entry.objectIndex = objectIndex;
        entry.passWord = passWord(p, pass);
        if (first)
            entry.passWord |= firstPassBit;
        if (suitableCount >= 2)
            entry.passWord |= multiPassBit;
        first = false;
        entries.push_back(entry);
    }
}

/// Whether a pass of that light mode draws in a vertex-lit subshader: unlit passes always, the
/// vertex pass without a lightmap, the lightmapped vertex pass with one.
inline bool IsVertexLitLightMode(int lightMode, bool lightmapped)
{
    return lightMode == Quelmar::kLightModeAlways || (lightMode == Quelmar::kLightModeVertex && !lightmapped) ||
           (lightMode == Quelmar::kLightModeVertexLM && lightmapped);
}

/// The instance ID of an object, 0 for none.
int InstanceIDOrZero(const Object* object);
/// Keys 1 to 3 of every pass-entry table: sorting layer, sorting order, queue; 0 when equal.
int CompareLayering(const RenderObjectData& a, const RenderObjectData& b);
/// A path's material grouping of two entries' objects; 0 when equal.
typedef int (*PassGroupingCompare)(const RenderObjectData& a, const RenderObjectData& b, uint32_t wordA,
                                   uint32_t wordB);
/// The opaque table: layering, first pass (set before clear), grouping, distance (far first), object.
bool OpaquePassLess(const RenderObjectQueue& queue, const RenderPassEntry& a, const RenderPassEntry& b,
                    uint32_t firstPassBit, PassGroupingCompare grouping);
/// The transparent table: layering, distance (near first), first pass, grouping, object.
bool TransparentPassLess(const RenderObjectQueue& queue, const RenderPassEntry& a, const RenderPassEntry& b,
                         uint32_t firstPassBit, PassGroupingCompare grouping);
typedef bool (*PassEntryLess)(const RenderObjectQueue& queue, const RenderPassEntry& a, const RenderPassEntry& b);
void SortPassEntries(const RenderObjectQueue& queue, RenderPassEntry* entries, size_t count, PassEntryLess less);

/// What identifies the set-up of one draw in both paths; each path's state adds its lights.
struct RenderPathDrawState {
    int rendererType = -1;
    int transformType = -1;
    float invScale = 0.0f;
    float lodFade = 0.0f;
    const Material* material = nullptr;
    const Shader* shader = nullptr;
    int subShaderIndex = -1;
    int passIndex = -1;
    int lightmapIndex = -1;
    Vector4f lightmapST = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    uint32_t customPropertiesHash = 0;
};
/// The common state of drawing that pass of the object.
void FillDrawState(RenderPathDrawState& state, const RenderObjectData& object, const ForwardObjectData& data,
                   int passIndex);
/// Equal common states, within the scale and fade tolerances.
bool SameDrawSetUp(const RenderPathDrawState& a, const RenderPathDrawState& b);

/// Whether a queue draw writes sRGB: in linear space, to the back buffer or an sRGB target.
bool WritesSRGB(RenderLoop& loop, bool linear);
/// The start of a queue draw: the camera's view, the sRGB-write flag, and the clear when asked.
void BeginQueueDraw(RenderLoop& loop, bool sRGBWrite, bool clear);

/// Walks the render manager's queue renderables once per queue draw, in key order; none are
/// invoked when the loop starts depth-only.
class QueueRenderablesCursor {
public:
    explicit QueueRenderablesCursor(RenderLoop& loop);
    /// Called per draw in order: at an object of a later queue, flushes the batch and invokes each
    /// renderable from the cursor whose key is at most that queue.
    void EnterQueue(int queue, BatchRenderer& batch);
    /// The end of a queue draw: skips keys below the range's start, invokes those below its end.
    void Finish();

private:
    RenderLoop& m_Loop;
    const CullResults& m_Results;
    const RenderManager::Renderables& m_Renderables;
    RenderManager::Renderables::const_iterator m_Cursor;
    int m_CurrentQueue;
};

/// What a path's queue renderer works on: the queue, one record per object, the objects' light
/// blocks, the pass entries and the batch.
class QueuePassRendererBase {
protected:
    QueuePassRendererBase(RenderLoop& loop, RenderObjectQueue& queue, const ActiveLights& activeLights);

    /// Starts the record of the queue's next object: light block at the end of the light data, no
    /// subshader yet.
    ForwardObjectData& AppendObjectData();
    template <typename Block>
    const Block& LightBlockOf(const ForwardObjectData& data) const
    {
        return *reinterpret_cast<const Block*>(m_LightData.data() + data.lightDataOffset);
    }

    RenderLoop& m_Loop;
    RenderObjectQueue& m_Queue;
    const ActiveLights& m_ActiveLights;
    dynamic_array<ForwardObjectData> m_Objects;
    dynamic_array<uint8_t> m_LightData;
    dynamic_array<RenderPassEntry> m_Entries;
    BatchRenderer m_Batch;
};

/// Installs the forward and vertex-lit paths into the render loop.
void InstallForwardAndVertexLitPaths();
