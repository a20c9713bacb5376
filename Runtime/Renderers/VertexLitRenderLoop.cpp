/*
 * Draws one render queue in two steps. Prepare picks a subshader and vertex lights for each object
 * and turns the suitable passes into entries, which are then sorted so that draws of equal set-up
 * come together. DrawPasses walks the sorted entries, compares each one's draw state with the
 * previous one, and sets up lightmap, lights and pass only where they differ. In between, objects
 * collect in the batch renderer, which has to be flushed before any new set-up.
 */
#include "Runtime/Renderers/VertexLitRenderLoop.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/LightmapSetup.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Renderers/ForwardRenderLoop.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/SubShader.h"
#include "Runtime/Textures/LightmapSettings.h"

using Quelmar::kLightModeVertexLMRGBM;

namespace {
// Only a reserve size, not a limit on an object's light data.
const size_t kVertexLitLightDataBytesPerObject = 16;

// Compares the lights and not the block addresses, so two objects with separate blocks can share
// one set-up. Order counts: lights 3, 5 and 5, 3 differ. A null block equals nothing, not even
// another null.
bool SameLightLists(const VertexLightsBlock* a, const VertexLightsBlock* b)
{
    if (a == nullptr || b == nullptr)
        return false;
    return a->lightCount == b->lightCount && std::equal(a->GetLights(), a->GetLights() + a->lightCount, b->GetLights());
}

bool HasLightmap(const LightmapSettings* settings, int lightmapIndex)
{
    if (settings == nullptr || lightmapIndex >= settings->GetLightmapTextureIDCount())
        return false;
    // The first texture ID in the lightmap's group decides; with 0 there, the object is treated as
    // not lightmapped.
    return settings->GetLightmapTextureIDs()[lightmapIndex * LightmapSettings::kTextureIDsPerLightmap] != 0;
}

/// Lightmap, static batch (ascending), material index of unbatched objects, material, pass.
int CompareVertexLitGrouping(const RenderObjectData& a, const RenderObjectData& b, uint32_t wordA, uint32_t wordB)
{
    if (a.lightmapIndex != b.lightmapIndex)
        return a.lightmapIndex < b.lightmapIndex ? -1 : 1;
    if (a.staticBatchIndex != b.staticBatchIndex)
        return a.staticBatchIndex < b.staticBatchIndex ? -1 : 1;
    // The material index only orders objects outside static batches; inside a batch the comparison
    // goes straight on to the material.
    if (a.staticBatchIndex == 0 && a.materialIndex != b.materialIndex)
        return a.materialIndex < b.materialIndex ? -1 : 1;
    const int materialA = InstanceIDOrZero(a.material), materialB = InstanceIDOrZero(b.material);
    if (materialA != materialB)
        return materialA < materialB ? -1 : 1;
    // The mask drops the first-pass and multi-pass bits, so words 0x30000 and 0x20001 compare as
    // passes 0 and 1.
    const uint32_t passA = wordA & kPassWordPassIndexMask, passB = wordB & kPassWordPassIndexMask;
    if (passA != passB)
        return passA < passB ? -1 : 1;
    return 0;
}

// One instance serves one queue: Prepare appends to the object and entry lists, so it runs once,
// before DrawPasses reads them.
class VertexLitQueueRenderer : QueuePassRendererBase {
public:
    VertexLitQueueRenderer(RenderLoop& loop, RenderObjectQueue& queue, const ActiveLights& activeLights)
        : QueuePassRendererBase(loop, queue, activeLights)
    {
    }

    void Prepare(bool opaque);
    void DrawPasses(bool sRGBWrite, bool clear);

private:
    const VertexLightsBlock& BlockOf(const ForwardObjectData& data) const
    {
        return LightBlockOf<VertexLightsBlock>(data);
    }
};

void VertexLitQueueRenderer::Prepare(bool opaque)
{
    const uint32_t currentOptions = GetSoftVegetation() ? kRenderOptionSoftVegetation : 0;
    const LightmapSettings* lightmaps = GetLightmapSettings();
    const CullResults* results = m_Loop.GetCullResults();
    m_Objects.reserve(m_Queue.size());
    m_LightData.reserve(m_Queue.size() * kVertexLitLightDataBytesPerObject);
    for (size_t i = 0; i < m_Queue.size(); ++i)
    {
        const RenderObjectData& object = m_Queue[i];
        // Appended before any continue, so m_Objects keeps the same indices as m_Queue even when
        // an object gets no entries.
        ForwardObjectData& data = AppendObjectData();

        const VisibleNode& node = *object.visibleNode;
        const bool lightmapped = HasLightmap(lightmaps, object.lightmapIndex);
        Quelmar::RuntimeShader* runtime = object.shader != nullptr ? object.shader->GetRuntimeShader() : nullptr;
        if (runtime == nullptr)
            continue;
        int subShader = object.subShaderIndex;
        if (subShader == kRenderPathChoosesSubShader)
            subShader = runtime->GetSubShaderIndexForPath(lightmapped ? kSubShaderPathVertexLitLightmapped
                                                                      : kSubShaderPathVertexLit);
        // Checks a queued index and a path lookup alike; an object that fails here has no pass
        // entries and is not drawn.
        if (subShader < 0 || subShader >= runtime->GetSubShaderCount())
            continue;
        data.subShaderIndex = subShader;
        const Quelmar::SubShader& sub = runtime->GetSubShader(subShader);

        int lightCount = 0;
        const int32_t* lights = GetVisibleNodeLights(results, node, lightCount);
        SelectVertexLights(lights, lightCount, m_ActiveLights, node, m_LightData);
        data.invScale = node.invScale;
        data.lodFade = node.lodFade;

        AppendSuitablePassEntries(
            sub, int32_t(i),
            [&](const Quelmar::Pass& pass) {
                return IsVertexLitPassSuitable(currentOptions, pass.GetLightModeWord() & kPassOptionsMask,
                                               pass.GetLightMode(), lightmapped);
            },
            [](int p, const Quelmar::Pass&) { return uint32_t(p); }, kVertexLitFirstPassBit, kVertexLitMultiPassBit,
            m_Entries);
    }
    // Sorting can mix the passes of different objects, so entries find their object through
    // objectIndex and not by position.
    SortVertexLitPassEntries(m_Queue, m_Entries.data(), m_Entries.size(), opaque);
}

void VertexLitQueueRenderer::DrawPasses(bool sRGBWrite, bool clear)
{
    GfxDevice& device = *GetGfxDevice();
    QueueRenderablesCursor renderables(m_Loop);
    BeginQueueDraw(m_Loop, sRGBWrite, clear);

    const RenderSettings* settings = GetRenderSettingsIfExists();
    Matrix4x4f identity;
    identity.SetIdentity();
    VertexLitDrawState previous;
    const VertexChannelBindings* channels = nullptr;
    for (const RenderPassEntry& entry : m_Entries)
    {
        const RenderObjectData& object = m_Queue[size_t(entry.objectIndex)];
        const ForwardObjectData& data = m_Objects[size_t(entry.objectIndex)];
        renderables.EnterQueue(object.queue, m_Batch);
        const VisibleNode& node = *object.visibleNode;
        BaseRenderer& renderer = *node.renderer;
        const bool staticBatched = object.staticBatchIndex != 0;

        VertexLitDrawState state;
        FillDrawState(state, object, data, int(entry.passWord & kPassWordPassIndexMask));
        state.lights = &BlockOf(data);

        bool setUp = false;
        // A multi-pass entry outside static batches begins a new set-up even when its state equals
        // the last one. The first entry does so too: the default state has no light list and
        // therefore matches nothing.
        if ((!staticBatched && (entry.passWord & kVertexLitMultiPassBit) != 0) || !(state == previous))
        {
            // Objects already collected belong to the old state and have to be drawn before the
            // next pass replaces it.
            m_Batch.Flush();
            previous = state;
            setUp = true;
        }

        // Identity is enough here, because each object's own matrix travels with m_Batch.Add.
        device.SetWorldMatrix(identity);
        if (settings != nullptr)
            settings->SetupAmbient();
        SetInverseScaleAndLODFade(device, data.lodFade, data.invScale);
        // The renderer's custom properties are not copied into the material here: they are
        // applied at its draw, by the batch renderer (or the renderer's own draw), after the pass
        // is set up. The properties' hash is part of the draw state, so a batch never holds two
        // renderers with different properties.
        if (setUp)
        {
            SetupLightmaps(GetLightmapSettings(), object.lightmapIndex, state.lightmapST, true);
            const VertexLightsBlock& lights = BlockOf(data);
            SetupVertexLights(lights.lightCount, lights.GetLights());
            // The bindings stay in use for the following entries of equal state. If they are null,
            // those entries are left out until the next set-up.
            channels = object.material->SetPassWithShader(state.passIndex, object.shader, data.subShaderIndex);
        }
        if (channels != nullptr)
            m_Batch.Add(renderer, object.subsetIndex, channels, node.worldMatrix, node.transformType);
    }
    // The last group is still pending and has to go out before the camera's view matrix is put
    // back.
    m_Batch.Flush();
    device.SetPassFlag(false);
    device.SetViewMatrix(m_Loop.GetWorldToCamera());
    renderables.Finish();
}
}

bool VertexLitDrawState::operator==(const VertexLitDrawState& other) const
{
    if (this == &other)
        return true;
    return SameDrawSetUp(*this, other) && SameLightLists(lights, other.lights);
}

bool IsVertexLitPassSuitable(uint32_t currentOptions, uint32_t passOptions, int lightMode, bool lightmapped)
{
    // Every option the pass asks for has to be on: a soft-vegetation pass is refused while
    // currentOptions is 0, and a pass without options gets through this test.
    if ((passOptions & currentOptions) != passOptions || lightMode > kLightModeVertexLMRGBM)
        return false;
    return IsVertexLitLightMode(lightMode, lightmapped);
}

bool VertexLitOpaquePassLess(const RenderObjectQueue& queue, const RenderPassEntry& a, const RenderPassEntry& b)
{
    return OpaquePassLess(queue, a, b, kVertexLitFirstPassBit, CompareVertexLitGrouping);
}

bool VertexLitTransparentPassLess(const RenderObjectQueue& queue, const RenderPassEntry& a, const RenderPassEntry& b)
{
    return TransparentPassLess(queue, a, b, kVertexLitFirstPassBit, CompareVertexLitGrouping);
}

void SortVertexLitPassEntries(const RenderObjectQueue& queue, RenderPassEntry* entries, size_t count, bool opaque)
{
    SortPassEntries(queue, entries, count, opaque ? VertexLitOpaquePassLess : VertexLitTransparentPassLess);
}

void RenderVertexLitQueue(RenderLoop& loop, RenderObjectQueue& queue, bool opaque, const ActiveLights& activeLights,
                          bool linear, bool clear)
{
    // Both are needed further on: Prepare reads the visible nodes' lights from the culling
    // results, and DrawPasses dereferences the device.
    if (GetGfxDevice() == nullptr || loop.GetCullResults() == nullptr)
        return;
    VertexLitQueueRenderer renderer(loop, queue, activeLights);
    renderer.Prepare(opaque);
    renderer.DrawPasses(WritesSRGB(loop, linear), clear);
}

void RenderVertexLitQueue(RenderLoop& loop, RenderObjectQueue& queue, bool opaque, bool, bool clear, bool linear)
{
    CullResults* results = loop.GetCullResults();
    if (results == nullptr)
        return;
    // The two flags change places here: this overload takes clear before linear, the other linear
    // before clear. Both are bool, so a mix-up would still compile.
    RenderVertexLitQueue(loop, queue, opaque, results->activeLights, linear, clear);
}
