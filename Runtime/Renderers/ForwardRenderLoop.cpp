/*
 * Draws one render queue in two phases that share the members of a short-lived renderer object.
 * The first phase walks the queue, picks a subshader and computes a light block per object, notes
 * which lights need shadow maps for which receivers, and emits sorted pass entries that point back
 * to objects by index. The second phase renders the noted shadow maps, binds the camera's target
 * again and walks the sorted entries, setting up device state when it differs from the previous
 * entry's and otherwise letting draws gather in the batch. The phases must run in that order,
 * since the second reads the entries, light blocks and receiver bounds left by the first.
 */
#include "Runtime/Renderers/ForwardRenderLoop.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraFrameQueries.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/LightmapSetup.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/ShadowMaps.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GlobalPropertySheet.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/RenderTexturePool.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Renderers/MeshDrawing.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/SubShader.h"
#include "Runtime/Textures/LightmapSettings.h"

using Quelmar::kLightModeAlways;
using Quelmar::kLightModeForwardAdd;
using Quelmar::kLightModeForwardBase;
using Quelmar::kLightModeVertex;
using Quelmar::kLightModeVertexLM;

namespace {
/// Light data reserved per object: one block with a few light pointers.
const size_t kForwardLightDataBytesPerObject = 140;
// Two blend factors no further apart than this count as equal, so rounding noise does not split
// draws that could share a set-up.
const float kLightBlendTolerance = 1e-6f;

/// A light of the queue that casts shadows on its receivers, with their bounds and its map.
struct LightShadowEntry {
    // Serves as the key of the entry: lights are matched by the address of their ActiveLight, not
    // by value.
    const ActiveLight* light = nullptr;
    // Null until the map is rendered, and still null if rendering yields none. ReleaseShadowMaps
    // hands it back to the pool.
    RenderTexture* shadowMap = nullptr;
    Matrix4x4f worldToShadow;
    // World-space union of the boxes of the objects that receive this light's shadows; it is
    // widened by a margin just before the map is rendered.
    MinMaxAABB receiverBounds;
};

// Moves each face outwards by the margin, so a box grows by twice the margin along each axis. It
// is meant to run once per box, because a second call would widen it again.
void WidenBounds(MinMaxAABB& bounds)
{
    const Vector3f margin(kReceiverBoundsMargin, kReceiverBoundsMargin, kReceiverBoundsMargin);
    bounds.m_Min = bounds.m_Min - margin;
    bounds.m_Max = bounds.m_Max + margin;
}

// Tolerates an entry without a light, so callers may dereference active.light once this has
// returned true.
bool CastsShadows(const ActiveLight& active)
{
    return active.light != nullptr && active.light->GetShadowSettings().m_Type != 0;
}

// Publishes one light's map, matrix, fade and filter offsets as global shader state. The next
// shadowed light overwrites all of it, so both callers run it just before setting the pass that
// samples the map.
void SetupLightShadowProperties(const Camera& camera, const Light& light, RenderTexture& shadowMap,
                                const Matrix4x4f& worldToShadow)
{
    GfxDevice& device = *GetGfxDevice();
    BuiltinShaderParams& params = device.GetBuiltinParamValues();
    params.SetMatrixParam(kShaderMatWorldToShadow, worldToShadow);
    static const FastPropertyName kShadowMapTexture("_ShadowMapTexture");
    if (Quelmar::PropertySheet* globals = GetGlobalProperties())
        globals->SetTexture(kShadowMapTexture, &shadowMap);
    // Point lights also send their position with the reciprocal of the range in w: a range of 10
    // gives 0.1, which turns a distance into a fraction of the range by a multiplication.
    if (light.GetType() == kLightPoint)
    {
        const Vector3f& position = light.GetWorldPosition();
        params.SetVectorParam(kShaderVecLightPositionRange,
                              Vector4f(position.x, position.y, position.z, 1.0f / light.GetRange()));
    }
    Vector4f shadowData, fade;
    ComputeLightShadowData(camera, light.GetShadowSettings().m_Strength, shadowData, fade);
    params.SetVectorParam(kShaderVecLightmapFade, shadowData);
    params.SetVectorParam(kShaderVecLightShadowData, shadowData);
    params.SetVectorParam(kShaderVecShadowFadeCenterAndType, fade);
    // Half a texel in texture coordinates. A map 1024 texels wide gives dx = 0.5 / 1024, about
    // 0.000488, and the four vectors below are the corners of a one-texel square around the sample
    // point.
    const float dx = 0.5f / float(shadowMap.GetWidth()), dy = 0.5f / float(shadowMap.GetHeight());
    params.SetVectorParam(kShaderVecShadowOffsets0 + 0, Vector4f(-dx, -dy, 0.0f, 0.0f));
    params.SetVectorParam(kShaderVecShadowOffsets0 + 1, Vector4f(dx, -dy, 0.0f, 0.0f));
    params.SetVectorParam(kShaderVecShadowOffsets0 + 2, Vector4f(-dx, dy, 0.0f, 0.0f));
    params.SetVectorParam(kShaderVecShadowOffsets0 + 3, Vector4f(dx, dy, 0.0f, 0.0f));
}

// Compares blocks by content, so two objects with separate but equal blocks can share a set-up. A
// null block equals nothing, not even another null, which keeps a default draw state from matching
// a real one.
bool SameLightBlocks(const ForwardLightsBlock* a, const ForwardLightsBlock* b)
{
    if (a == nullptr || b == nullptr)
        return false;
    if (a == b)
        return true;
    if (a->mainLight != b->mainLight || a->pixelLightCount != b->pixelLightCount ||
        a->vertexLightCount != b->vertexLightCount)
        return false;
    // The light list holds the per-pixel lights first and the vertex lights after them. The counts
    // were found equal above, so both lists have this length; the same lights in another order
    // count as different.
    const int lights = a->pixelLightCount + a->vertexLightCount;
    if (!std::equal(a->GetLights(), a->GetLights() + lights, b->GetLights()))
        return false;
    // This is a bitwise comparison, so 0.0 and -0.0 differ. Such a mismatch costs one more set-up
    // but does not change the picture.
    if (std::memcmp(a->sh, b->sh, sizeof(a->sh)) != 0)
        return false;
    // With the tolerance, 0.5 and 0.5000005 still match, while 0.5 and 0.50001 do not.
    return std::fabs(a->lastPixelLightBlend - b->lastPixelLightBlend) <= kLightBlendTolerance &&
           std::fabs(a->lastVertexLightBlend - b->lastVertexLightBlend) <= kLightBlendTolerance;
}

/// The material grouping of the forward tables from the lightmap on: lightmap, static batch
/// (descending), material index of unbatched objects, shader, material, pass.
int CompareForwardGrouping(const RenderObjectData& a, const RenderObjectData& b, uint32_t wordA, uint32_t wordB)
{
    if (a.lightmapIndex != b.lightmapIndex)
        return a.lightmapIndex < b.lightmapIndex ? -1 : 1;
    // The larger index sorts first, so batch 3 precedes batch 1, and both precede index 0, which
    // marks objects without a static batch.
    if (a.staticBatchIndex != b.staticBatchIndex)
        return a.staticBatchIndex > b.staticBatchIndex ? -1 : 1;
    // The indices are equal at this point, so testing a's alone tells that both objects are
    // unbatched.
    if (a.staticBatchIndex == 0 && a.materialIndex != b.materialIndex)
        return a.materialIndex < b.materialIndex ? -1 : 1;
    const int shaderA = InstanceIDOrZero(a.shader), shaderB = InstanceIDOrZero(b.shader);
    if (shaderA != shaderB)
        return shaderA < shaderB ? -1 : 1;
    const int materialA = InstanceIDOrZero(a.material), materialB = InstanceIDOrZero(b.material);
    if (materialA != materialB)
        return materialA < materialB ? -1 : 1;
    // Masks off the light mode and the flag bits of the word, so the pass index alone decides
    // here.
    const uint32_t passA = wordA & kPassWordPassIndexMask, passB = wordB & kPassWordPassIndexMask;
    if (passA != passB)
        return passA < passB ? -1 : 1;
    return 0;
}

// Made for a single use: Prepare once, then DrawPasses once. The noted shadow lights and receiver
// bounds are not cleared between runs, so a second Prepare would add to those of the first.
class ForwardQueueRenderer : QueuePassRendererBase {
public:
    ForwardQueueRenderer(RenderLoop& loop, RenderObjectQueue& queue, const ActiveLights& activeLights)
        : QueuePassRendererBase(loop, queue, activeLights)
    {
    }

    void Prepare(bool linear, bool opaque);
    void DrawPasses(bool disableDynamicBatching, bool sRGBWrite, bool clear);

private:
    void NoteShadowReceiver(const VisibleNode& node, const ForwardLightsBlock& block, const Quelmar::SubShader& sub);
    void RenderLightShadowMap(LightShadowEntry& entry, ShadowCullingData& data, bool softShadows);
    bool IsShadowReceiver(const VisibleNode& node) const;
    const LightShadowEntry* FindLocalShadowMap(const ActiveLight* light) const;
    void ReleaseShadowMaps();

    // Prepare extends the light data object by object, so fetch the reference again after another
    // block has been added instead of keeping it.
    const ForwardLightsBlock& BlockOf(const ForwardObjectData& data) const
    {
        return LightBlockOf<ForwardLightsBlock>(data);
    }
    void DrawAdditivePass(const RenderObjectData& object, const ForwardObjectData& data, int passIndex,
                          const int savedScissor[4], int scissorEnabled, bool receiver);
    void SetupPass(const RenderObjectData& object, const ForwardObjectData& data, int lightMode,
                   const Vector4f& lightmapST, bool receiver);

    // Decided at the start of Prepare. While it is false no receivers are noted, so DrawPasses
    // finds no lights to render maps for.
    bool m_UseShadows = false;
    // Set when at least one light was noted, even if its map then fails to render. Until
    // DrawPasses sets it, no object counts as a receiver.
    bool m_ShadowMapsMade = false;
    // Read once per DrawPasses, so that rendering the maps and sampling them use the same
    // soft-shadow choice.
    bool m_SoftShadows = false;
    // The first shadow-casting main light met in queue order. It goes back to null if its map
    // cannot be rendered, which turns off shadow sampling in the base passes.
    const ActiveLight* m_MainShadowLight = nullptr;
    MinMaxAABB m_MainReceiverBounds;
    LightShadowEntry m_MainShadow;
    // Holds one entry per distinct additional light. It stops growing once Prepare ends, so
    // pointers into it stay valid while drawing.
    dynamic_array<LightShadowEntry> m_ShadowEntries{kMemTempAlloc};
};

// Answers for drawing what NoteShadowReceiver decided for gathering, but against the culling data
// that DrawPasses wrote back after rendering the maps.
bool ForwardQueueRenderer::IsShadowReceiver(const VisibleNode& node) const
{
    const CullResults* results = m_Loop.GetCullResults();
    return m_ShadowMapsMade && node.renderer != nullptr && node.renderer->GetReceiveShadows() &&
           results->hasShadowCullingData && IsInShadowRange(results->shadowCullingData, node.worldAABB);
}

// Gathers the lights that need a map and the space each map must cover. Prepare calls it per
// object once the light block exists; an object that does not receive shadows or lies outside the
// shadow range leaves no trace.
void ForwardQueueRenderer::NoteShadowReceiver(const VisibleNode& node, const ForwardLightsBlock& block,
                                              const Quelmar::SubShader& sub)
{
    const CullResults* results = m_Loop.GetCullResults();
    if (!m_UseShadows || !results->hasShadowCullingData || node.renderer == nullptr ||
        !node.renderer->GetReceiveShadows() || !IsInShadowRange(results->shadowCullingData, node.worldAABB))
        return;
    if (block.mainLight != nullptr && CastsShadows(*block.mainLight))
    {
        // One main light per queue gets a map for the base pass. Objects whose main light is a
        // different one neither replace it nor grow its bounds, and their base pass is drawn
        // without shadow sampling.
        if (m_MainShadowLight == nullptr)
            m_MainShadowLight = block.mainLight;
        if (block.mainLight == m_MainShadowLight)
            GrowBounds(m_MainReceiverBounds, node.worldAABB);
    }
    // A subshader whose additive pass cannot use shadows must not cause a map to be rendered or
    // enlarge one that others use.
    if (!sub.ForwardAddSupportsShadows())
        return;
    const float shadowDistance = results->shadowCullingData.shadowDistance;
    const Matrix4x4f& view = m_Loop.GetWorldToCamera();
    for (int k = 0; k < block.pixelLightCount; ++k)
    {
        const ActiveLight* active = block.GetLights()[k];
        if (!CastsShadows(*active))
            continue;
        LightShadowEntry* existing = nullptr;
        // Keeps one entry per light: a light that reaches 50 receivers gets one map over the union
        // of their boxes, not 50 maps.
        for (LightShadowEntry& entry : m_ShadowEntries)
            if (entry.light == active)
                existing = &entry;
        if (existing != nullptr)
        {
            GrowBounds(existing->receiverBounds, node.worldAABB);
            continue;
        }
        const Light& light = *active->light;
        // Directional lights have no position to test, so they are always noted.
        if (light.GetType() != kLightDirectional)
        {
            const Vector3f& p = light.GetWorldPosition();
            // View-space z taken from the third row of the column-major matrix. The camera looks
            // along negative z, so -viewZ is the depth. With a shadow distance of 40, a light at
            // depth 60 with range 10 is skipped (60 - 10 = 50), while one with range 25 is kept
            // (35).
            const float viewZ = view[2] * p.x + view[6] * p.y + view[10] * p.z + view[14];
            if (-viewZ - light.GetRange() > shadowDistance)
                continue;
        }
        LightShadowEntry& entry = m_ShadowEntries.emplace_back();
        entry.light = active;
        GrowBounds(entry.receiverBounds, node.worldAABB);
    }
}

// Renders the map for one entry whose bounds are already widened. The keywords are set for this
// light's casters and reset at the end, so they do not carry over into later draws.
void ForwardQueueRenderer::RenderLightShadowMap(LightShadowEntry& entry, ShadowCullingData& data, bool softShadows)
{
    const Light& light = *entry.light->light;
    SetShadowKeywords(light.GetType(), light.GetShadowSettings().m_Type, false, softShadows);
    // Starts each map from the camera's view, whatever view the previous map left on the device.
    GetGfxDevice()->SetViewMatrix(m_Loop.GetWorldToCamera());
    Matrix4x4f matrices[kMaxShadowCascades];
    // Gives the matrix kept below a defined value even if rendering fills in none.
    for (Matrix4x4f& matrix : matrices)
        matrix.SetIdentity();
    entry.shadowMap = RenderShadowMap(data, *entry.light, entry.receiverBounds, matrices);
    entry.worldToShadow = matrices[0];
    ResetShadowKeywords();
}

// Returns null both for a light that was not noted and for one whose map failed; the additive pass
// then draws that light unshadowed.
const LightShadowEntry* ForwardQueueRenderer::FindLocalShadowMap(const ActiveLight* light) const
{
    for (const LightShadowEntry& entry : m_ShadowEntries)
        if (entry.light == light && entry.shadowMap != nullptr)
            return &entry;
    return nullptr;
}

// Must follow the last flush, since batched draws may still sample the maps. Clearing the pointers
// keeps a repeated call from returning the same texture twice.
void ForwardQueueRenderer::ReleaseShadowMaps()
{
    RenderTexturePool* pool = GetRenderTexturePoolPtr();
    if (pool == nullptr)
        return;
    if (m_MainShadow.shadowMap != nullptr)
        pool->ReleaseTemporary(m_MainShadow.shadowMap);
    m_MainShadow.shadowMap = nullptr;
    for (LightShadowEntry& entry : m_ShadowEntries)
    {
        if (entry.shadowMap != nullptr)
            pool->ReleaseTemporary(entry.shadowMap);
        entry.shadowMap = nullptr;
    }
}

// Turns the queue into sorted pass entries. An object without a usable subshader or a suitable
// pass adds no entry and is therefore not drawn.
void ForwardQueueRenderer::Prepare(bool linear, bool opaque)
{
    (void)linear;
    const CameraFrameQueries& queries = GetCameraFrameQueries();
    const int pixelLightCount = queries.pixelLightCount != nullptr ? queries.pixelLightCount() : 0;
    const uint32_t currentOptions = GetSoftVegetation() ? kRenderOptionSoftVegetation : 0;
    const LightmapSettings* lightmaps = GetLightmapSettings();
    const bool dualLightmaps = lightmaps != nullptr && lightmaps->GetLightmapsMode() == kDualLightmapsMode;
    const RenderSettings* settings = GetRenderSettingsIfExists();
    const ColorRGBA ambient = settings != nullptr ? settings->GetAmbientLightInActiveColorSpace()
                                                  : ColorRGBA(0.0f, 0.0f, 0.0f, 0.0f);
    const CullResults* results = m_Loop.GetCullResults();
    const ShadowQualitySettings quality = GetShadowQualitySettings();
    // Transparent queues fail this test at once and are drawn without shadow maps.
    m_UseShadows = opaque && IsShadowRenderingSupported() && quality.shadows != 0 && quality.shadowDistance > 0.0f;

    m_Objects.reserve(m_Queue.size());
    m_LightData.reserve(m_Queue.size() * kForwardLightDataBytesPerObject);
    for (size_t i = 0; i < m_Queue.size(); ++i)
    {
        const RenderObjectData& object = m_Queue[i];
        // Appended before the early exits below, so that m_Objects stays parallel to m_Queue even
        // for skipped objects; DrawPasses indexes both with the same entry index.
        ForwardObjectData& data = AppendObjectData();

        const VisibleNode& node = *object.visibleNode;
        const bool lightmapped = object.lightmapIndex < kFirstNonLightmappedIndex;
        Quelmar::RuntimeShader* runtime = RuntimeOf(object.shader);
        if (runtime == nullptr)
            continue;
        bool vertexLitFallback = false;
        int subShader = object.subShaderIndex;
        // A subshader already chosen for the object is used as it is and does not count as a
        // vertex-lit fallback, whatever passes it has.
        if (subShader == kRenderPathChoosesSubShader)
        {
            subShader = runtime->GetSubShaderIndexForPath(kSubShaderPathForward);
            if (subShader == -1)
            {
                subShader = runtime->GetSubShaderIndexForPath(lightmapped ? kSubShaderPathVertexLitLightmapped
                                                                          : kSubShaderPathVertexLit);
                vertexLitFallback = true;
            }
        }
        // Also catches the -1 of a fallback search that found nothing.
        if (subShader < 0 || subShader >= runtime->GetSubShaderCount())
            continue;
        data.subShaderIndex = subShader;
        const Quelmar::SubShader& sub = runtime->GetSubShader(subShader);

        int lightCount = 0;
        const int32_t* lights = GetVisibleNodeLights(results, node, lightCount);
        ForwardLitObject lit;
        lit.transform = &node;
        lit.layer = node.renderer != nullptr ? node.renderer->GetLayer() : 0;
        // Writes this object's light block, so the BlockOf calls below have to come after it.
        ComputeForwardLights(lights, lightCount, m_ActiveLights, lit, lightmapped, dualLightmaps, vertexLitFallback,
                             pixelLightCount, !sub.HasForwardAddPass(), ambient, m_LightData);
        NoteShadowReceiver(node, BlockOf(data), sub);
        data.invScale = node.invScale;
        data.lodFade = node.lodFade;

        // The additive pass is drawn once per per-pixel light, so with none of them its entry
        // would only break up batches without drawing anything.
        const bool hasAdditional = BlockOf(data).pixelLightCount != 0;
        // Packs the pass index into the low bits and the light mode from bit 8 up: pass 2 with
        // light mode value 4 gives 0x402. DrawPasses takes the two apart again with the same
        // masks.
        AppendSuitablePassEntries(
            sub, int32_t(i),
            [&](const Quelmar::Pass& pass) {
                return IsForwardPassSuitable(currentOptions, pass.GetLightModeWord() & kPassOptionsMask,
                                             pass.GetLightMode(), lightmapped, vertexLitFallback, hasAdditional);
            },
            [](int p, const Quelmar::Pass& pass) {
                return uint32_t(p) | (uint32_t(pass.GetLightMode()) << kForwardPassLightModeShift);
            },
            kForwardFirstPassBit, kForwardMultiPassBit, m_Entries);
    }
    SortForwardPassEntries(m_Queue, m_Entries.data(), m_Entries.size(), opaque);
}

// Sets the state one non-additive pass needs before its shader pass is set. Entries that share the
// previous draw state skip it, so whatever is set here must depend on nothing beyond what
// ForwardDrawState compares.
void ForwardQueueRenderer::SetupPass(const RenderObjectData& object, const ForwardObjectData& data, int lightMode,
                                     const Vector4f& lightmapST, bool receiver)
{
    GfxDevice& device = *GetGfxDevice();
    const ForwardLightsBlock& block = BlockOf(data);
    Matrix4x4f identity;
    identity.SetIdentity();
    switch (lightMode)
    {
    case kLightModeVertex:
    case kLightModeVertexLM:
        // An additive draw leaves its object's world matrix on the device, so it is replaced
        // before the lights and lightmaps are set.
        device.SetWorldMatrix(identity);
        SetupLightmaps(GetLightmapSettings(), object.lightmapIndex, lightmapST, true);
        // Vertex lights follow the per-pixel ones in the block: with 2 per-pixel and 3 vertex
        // lights, the pointer skips to index 2.
        SetupVertexLights(block.vertexLightCount, block.GetLights() + block.pixelLightCount);
        break;
    case kLightModeForwardBase:
        device.SetWorldMatrix(identity);
        SetupForwardBasePass(block);
        SetupLightmaps(GetLightmapSettings(), object.lightmapIndex, lightmapST, false);
        // The map is non-null here, because DrawPasses clears m_MainShadowLight when rendering it
        // failed.
        if (receiver && m_MainShadowLight != nullptr && block.mainLight == m_MainShadowLight)
        {
            const Light& light = *m_MainShadowLight->light;
            SetupLightShadowProperties(m_Loop.GetCamera(), light, *m_MainShadow.shadowMap, m_MainShadow.worldToShadow);
            SetShadowKeywords(light.GetType(), light.GetShadowSettings().m_Type, true, m_SoftShadows);
        }
        break;
    default:
    {
        // Passes outside the vertex and forward modes get no lights and zero spherical harmonics;
        // otherwise they would inherit those of the base pass drawn before them.
        device.DisableLights(0);
        const float noSH[kSHFloatCount] = {};
        SetSHConstants(noSH);
        SetupLightmaps(GetLightmapSettings(), object.lightmapIndex, lightmapST, false);
        break;
    }
    }
}

// Draws the object once per per-pixel light, directly and not through the batch, because the light
// state changes between draws. The caller must have flushed the batch first, or queued draws would
// run with this light's state.
void ForwardQueueRenderer::DrawAdditivePass(const RenderObjectData& object, const ForwardObjectData& data,
                                            int passIndex, const int savedScissor[4], int scissorEnabled,
                                            bool receiver)
{
    GfxDevice& device = *GetGfxDevice();
    const ForwardLightsBlock& block = BlockOf(data);
    const Rectf& renderRect = m_Loop.GetRenderRect();
    const int viewport[4] = {int(renderRect.x), int(renderRect.y), int(renderRect.width), int(renderRect.height)};
    const VisibleNode& node = *object.visibleNode;
    BaseRenderer& renderer = *node.renderer;
    for (int k = 0; k < block.pixelLightCount; ++k)
    {
        const ActiveLight& active = *block.GetLights()[k];
        const Light& light = *active.light;
        const bool directional = light.GetType() == kLightDirectional;
        // The last per-pixel light is the one that can be faded. With three lights and a blend of
        // 0.4, the strengths are 1, 1 and 0.4.
        light.SetupPixelLightPass(k == block.pixelLightCount - 1 ? block.lastPixelLightBlend : 1.0f);
        // Limits the draw to the light's rectangle on screen. A directional light has no such
        // bounds and keeps the scissor that was saved.
        if (!directional)
            SetLightScissorRect(active.screenRect, viewport, false, device);
        const bool shadowed = receiver && CastsShadows(active);
        if (shadowed)
            if (const LightShadowEntry* entry = FindLocalShadowMap(&active))
            {
                SetupLightShadowProperties(m_Loop.GetCamera(), light, *entry->shadowMap, entry->worldToShadow);
                SetShadowKeywords(light.GetType(), light.GetShadowSettings().m_Type, directional, m_SoftShadows);
            }
        const VertexChannelBindings* channels =
            object.material->SetPassWithShader(passIndex, object.shader, data.subShaderIndex);
        // When the pass could not be set the draw is skipped, but the keyword and scissor clean-up
        // below still runs.
        if (channels != nullptr)
        {
            if (const MaterialPropertyList* properties = renderer.GetCustomProperties())
                ApplyMaterialPropertyList(*properties);
            device.SetWorldMatrixAndType(node.worldMatrix, node.transformType);
            renderer.Render(object.subsetIndex, *channels);
        }
        if (shadowed)
            ResetShadowKeywords();
        // Restored after each light, so that a directional light next in the list is not clipped
        // to this one's rectangle.
        if (!directional)
            RestoreScissor(scissorEnabled, savedScissor, device);
    }
}

// Renders shadow maps first, then the camera's clear, then the sorted entries, and finally puts
// back the scissor and view matrix. The clear has to follow the maps because they are rendered
// into other targets.
void ForwardQueueRenderer::DrawPasses(bool disableDynamicBatching, bool sRGBWrite, bool clear)
{
    GfxDevice& device = *GetGfxDevice();
    QueueRenderablesCursor renderables(m_Loop);
    ResetShadowKeywords();
    const int scissorEnabled = device.IsScissorEnabled() ? 1 : 0;
    int savedScissor[4];
    device.GetScissorRect(savedScissor);
    m_SoftShadows = AreSoftShadowsEnabled();
    CullResults* results = m_Loop.GetCullResults();
    // The maps are rendered against a working copy, which is written back to the culling results
    // if any light was noted.
    ShadowCullingData shadowData = results->shadowCullingData;

    // Evaluated before a failed main map can clear m_MainShadowLight, so the camera's target is
    // bound again below even then.
    m_ShadowMapsMade = m_MainShadowLight != nullptr || !m_ShadowEntries.empty();
    if (m_MainShadowLight != nullptr)
    {
        m_MainShadow.light = m_MainShadowLight;
        m_MainShadow.receiverBounds = m_MainReceiverBounds;
        WidenBounds(m_MainShadow.receiverBounds);
        RenderLightShadowMap(m_MainShadow, shadowData, m_SoftShadows);
        // Without this, the base pass would dereference a null map.
        if (m_MainShadow.shadowMap == nullptr)
            m_MainShadowLight = nullptr;
    }
    for (LightShadowEntry& entry : m_ShadowEntries)
    {
        WidenBounds(entry.receiverBounds);
        RenderLightShadowMap(entry, shadowData, m_SoftShadows);
    }
    if (m_ShadowMapsMade)
    {
        // The receivers read the cascade fields of the last directional map.
        results->shadowCullingData = shadowData;
        m_Loop.GetCamera().SetupRender(kRenderFlagSetRenderTarget);
        ResetShadowKeywords();
    }

    BeginQueueDraw(m_Loop, sRGBWrite, clear);

    const RenderSettings* settings = GetRenderSettingsIfExists();
    ForwardDrawState previous;
    // Kept across iterations: entries that share a set-up reuse the channels of the entry that
    // made it.
    const VertexChannelBindings* channels = nullptr;
    for (const RenderPassEntry& entry : m_Entries)
    {
        const RenderObjectData& object = m_Queue[size_t(entry.objectIndex)];
        const ForwardObjectData& data = m_Objects[size_t(entry.objectIndex)];
        renderables.EnterQueue(object.queue, m_Batch);
        const VisibleNode& node = *object.visibleNode;
        BaseRenderer& renderer = *node.renderer;
        const bool staticBatched = object.staticBatchIndex != 0;
        const int passIndex = int(entry.passWord & kPassWordPassIndexMask);
        const int lightMode = int((entry.passWord & kForwardPassLightModeMask) >> kForwardPassLightModeShift);

        ForwardDrawState state;
        FillDrawState(state, object, data, passIndex);
        state.lightMode = lightMode;
        state.lights = &BlockOf(data);
        const bool receiver = IsShadowReceiver(node);
        state.receiveShadows = receiver ? 1 : 0;

        bool setUp = true;
        // Additive entries never share, since each one leaves the state of its last light behind.
        if (lightMode != kLightModeForwardAdd && state == previous)
        {
            setUp = false;
            // The set-up stays shared, but flushing first keeps this object from merging with
            // those already queued. It applies to unbatched objects when batching is disabled,
            // when the object has several passes, or when it casts into the main map.
            const bool castsIntoMainMap = m_MainShadowLight != nullptr && renderer.GetCastShadows();
            if (!staticBatched &&
                (disableDynamicBatching || (entry.passWord & kForwardMultiPassBit) != 0 || castsIntoMainMap))
                m_Batch.Flush();
        }
        else
        {
            // Queued draws belong to the old state and must go out before the device is changed
            // for the new one.
            m_Batch.Flush();
            previous = state;
        }

        if (settings != nullptr)
            settings->SetupAmbient();
        SetInverseScaleAndLODFade(device, data.lodFade, data.invScale);

        if (lightMode == kLightModeForwardAdd)
        {
            DrawAdditivePass(object, data, passIndex, savedScissor, scissorEnabled, receiver);
            // No later entry can reuse these channels: the stored state has the additive light
            // mode, so a following non-additive entry compares unequal and sets up anew.
            channels = nullptr;
            continue;
        }
        if (setUp)
        {
            SetupPass(object, data, lightMode, state.lightmapST, receiver);
            channels = object.material->SetPassWithShader(passIndex, object.shader, data.subShaderIndex);
        }
        if (channels != nullptr)
            m_Batch.Add(renderer, object.subsetIndex, channels, node.worldMatrix, node.transformType);
        // The pass has already been set with its shadow keywords, so they are dropped here before
        // they can affect the next entry's pass.
        if (lightMode == kLightModeForwardBase)
            ResetShadowKeywords();
    }
    // The last batch still needs the current scissor and shadow maps, so it is drawn before both
    // are given up.
    m_Batch.Flush();
    ResetShadowKeywords();
    RestoreScissor(scissorEnabled, savedScissor, device);
    ReleaseShadowMaps();
    renderables.Finish();
    device.SetPassFlag(false);
    device.SetViewMatrix(m_Loop.GetWorldToCamera());
}

}

// The default state has null lights, so the first entry never matches it and always gets a full
// set-up.
bool ForwardDrawState::operator==(const ForwardDrawState& other) const
{
    if (this == &other)
        return true;
    return SameDrawSetUp(*this, other) && SameLightBlocks(lights, other.lights) && lightMode == other.lightMode &&
           receiveShadows == other.receiveShadows;
}

bool IsForwardPassSuitable(uint32_t currentOptions, uint32_t passOptions, int lightMode, bool lightmapped,
                           bool vertexLitFallback, bool hasAdditionalLights)
{
    // Each option the pass asks for must be switched on. A pass with option 1 is rejected when the
    // current options are 0, while a pass with no options fits both settings.
    if ((passOptions & currentOptions) != passOptions)
        return false;
    // A fallback subshader is judged by the vertex-lit modes alone, so its forward passes, if it
    // has them, are not drawn.
    if (vertexLitFallback)
        return IsVertexLitLightMode(lightMode, lightmapped);
    return lightMode == kLightModeAlways || lightMode == kLightModeForwardBase ||
           (lightMode == kLightModeForwardAdd && hasAdditionalLights);
}

bool ForwardOpaquePassLess(const RenderObjectQueue& queue, const RenderPassEntry& a, const RenderPassEntry& b)
{
    return OpaquePassLess(queue, a, b, kForwardFirstPassBit, CompareForwardGrouping);
}

bool ForwardTransparentPassLess(const RenderObjectQueue& queue, const RenderPassEntry& a, const RenderPassEntry& b)
{
    return TransparentPassLess(queue, a, b, kForwardFirstPassBit, CompareForwardGrouping);
}

// Reorders the entries and leaves the queue as it is, so the object indices inside the entries
// stay valid.
void SortForwardPassEntries(const RenderObjectQueue& queue, RenderPassEntry* entries, size_t count, bool opaque)
{
    SortPassEntries(queue, entries, count, opaque ? ForwardOpaquePassLess : ForwardTransparentPassLess);
}

// Without a device or culling results nothing happens, not even the requested clear. The check
// also lets the renderer use both without testing them again.
void RenderForwardQueue(RenderLoop& loop, RenderObjectQueue& queue, bool opaque, bool disableDynamicBatching,
                        const ActiveLights& activeLights, bool linear, bool clear)
{
    if (GetGfxDevice() == nullptr || loop.GetCullResults() == nullptr)
        return;
    ForwardQueueRenderer renderer(loop, queue, activeLights);
    renderer.Prepare(linear, opaque);
    renderer.DrawPasses(disableDynamicBatching, WritesSRGB(loop, linear), clear);
}

// The trailing flags are clear, linear here but linear, clear in the other overload; both are
// bool, so the compiler does not notice a swap.
void RenderForwardQueue(RenderLoop& loop, RenderObjectQueue& queue, bool opaque, bool disableDynamicBatching,
                        bool clear, bool linear)
{
    CullResults* results = loop.GetCullResults();
    if (results == nullptr)
        return;
    RenderForwardQueue(loop, queue, opaque, disableDynamicBatching, results->activeLights, linear, clear);
}
