#include "Runtime/Renderers/VertexLitRenderLoop.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/LightmapSetup.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Renderers/BatchRenderer.h"
#include "Runtime/Renderers/ForwardRenderLoop.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/SubShader.h"
#include "Runtime/Textures/LightmapSettings.h"
#include "Runtime/Textures/RenderTexture.h"

using Quelmar::kLightModeAlways;
using Quelmar::kLightModeVertex;
using Quelmar::kLightModeVertexLM;
using Quelmar::kLightModeVertexLMRGBM;

namespace {
const size_t kLightDataBytesPerObject = 16;
const uint32_t kPassOptionsMask = 0xFFFFu;
const Vector4f kStaticBatchLightmapST(1.0f, 1.0f, 0.0f, 0.0f);

int InstanceIDOf(const Object* object)
{
    return object != nullptr ? object->GetInstanceID() : 0;
}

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
    return settings->GetLightmapTextureIDs()[lightmapIndex * LightmapSettings::kTextureIDsPerLightmap] != 0;
}

int CompareLayering(const RenderObjectData& a, const RenderObjectData& b)
{
    const int16_t layerA = SortingLayerOf(a.sortingKey), layerB = SortingLayerOf(b.sortingKey);
    if (layerA != layerB)
        return layerA < layerB ? -1 : 1;
    const int16_t orderA = SortingOrderOf(a.sortingKey), orderB = SortingOrderOf(b.sortingKey);
    if (orderA != orderB)
        return orderA < orderB ? -1 : 1;
    if (a.queue != b.queue)
        return a.queue < b.queue ? -1 : 1;
    return 0;
}

int CompareFirstPass(uint32_t wordA, uint32_t wordB)
{
    const bool firstA = (wordA & kVertexLitFirstPassBit) != 0, firstB = (wordB & kVertexLitFirstPassBit) != 0;
    if (firstA != firstB)
        return firstA ? -1 : 1;
    return 0;
}

/// Lightmap, static batch (ascending), material index of unbatched objects, material, pass.
int CompareVertexLitGrouping(const RenderObjectData& a, const RenderObjectData& b, uint32_t wordA, uint32_t wordB)
{
    if (a.lightmapIndex != b.lightmapIndex)
        return a.lightmapIndex < b.lightmapIndex ? -1 : 1;
    if (a.staticBatchIndex != b.staticBatchIndex)
        return a.staticBatchIndex < b.staticBatchIndex ? -1 : 1;
    if (a.staticBatchIndex == 0 && a.materialIndex != b.materialIndex)
        return a.materialIndex < b.materialIndex ? -1 : 1;
    const int materialA = InstanceIDOf(a.material), materialB = InstanceIDOf(b.material);
    if (materialA != materialB)
        return materialA < materialB ? -1 : 1;
    const uint32_t passA = wordA & kPassWordPassIndexMask, passB = wordB & kPassWordPassIndexMask;
    if (passA != passB)
        return passA < passB ? -1 : 1;
    return 0;
}

class VertexLitQueueRenderer {
public:
    VertexLitQueueRenderer(RenderLoop& loop, RenderObjectQueue& queue, const ActiveLights& activeLights)
        : m_Loop(loop), m_Queue(queue), m_ActiveLights(activeLights), m_Objects(kMemTempAlloc),
          m_LightData(kMemTempAlloc), m_Entries(kMemTempAlloc)
    {
    }

    void Prepare(bool opaque);
    void DrawPasses(bool sRGBWrite, bool clear);

private:
    const VertexLightsBlock& BlockOf(const ForwardObjectData& data) const
    {
        return *reinterpret_cast<const VertexLightsBlock*>(m_LightData.data() + data.lightDataOffset);
    }

    RenderLoop& m_Loop;
    RenderObjectQueue& m_Queue;
    const ActiveLights& m_ActiveLights;
    dynamic_array<ForwardObjectData> m_Objects;
    dynamic_array<uint8_t> m_LightData;
    dynamic_array<RenderPassEntry> m_Entries;
    BatchRenderer m_Batch;
};

void VertexLitQueueRenderer::Prepare(bool opaque)
{
    const uint32_t currentOptions = GetSoftVegetation() ? kRenderOptionSoftVegetation : 0;
    const LightmapSettings* lightmaps = GetLightmapSettings();
    const CullResults* results = m_Loop.GetCullResults();
    m_Objects.reserve(m_Queue.size());
    m_LightData.reserve(m_Queue.size() * kLightDataBytesPerObject);
    for (size_t i = 0; i < m_Queue.size(); ++i)
    {
        const RenderObjectData& object = m_Queue[i];
        ForwardObjectData& data = m_Objects.emplace_back();
        data.invScale = 1.0f;
        data.lodFade = 0.0f;
        data.lightDataOffset = int32_t(m_LightData.size());
        data.subShaderIndex = -1;

        const VisibleNode& node = *object.visibleNode;
        const bool lightmapped = HasLightmap(lightmaps, object.lightmapIndex);
        Quelmar::RuntimeShader* runtime = object.shader != nullptr ? object.shader->GetRuntimeShader() : nullptr;
        if (runtime == nullptr)
            continue;
        int subShader = object.subShaderIndex;
        if (subShader == kRenderPathChoosesSubShader)
            subShader = runtime->GetSubShaderIndexForPath(lightmapped ? kSubShaderPathVertexLitLightmapped
                                                                      : kSubShaderPathVertexLit);
        if (subShader < 0 || subShader >= runtime->GetSubShaderCount())
            continue;
        data.subShaderIndex = subShader;
        const Quelmar::SubShader& sub = runtime->GetSubShader(subShader);

        int lightCount = 0;
        const int32_t* lights = results != nullptr
                                    ? GetVisibleNodeLights(*results, size_t(&node - results->visibleNodes.data()),
                                                           lightCount)
                                    : nullptr;
        SelectVertexLights(lights, lightCount, m_ActiveLights, node, m_LightData);
        data.invScale = node.invScale;
        data.lodFade = node.lodFade;

        int suitable = 0;
        for (int p = 0; p < sub.GetPassCount() && suitable < 2; ++p)
        {
            const Quelmar::Pass& pass = *sub.GetPass(p);
            if (IsVertexLitPassSuitable(currentOptions, pass.GetLightModeWord() & kPassOptionsMask, pass.GetLightMode(),
                                        lightmapped))
                ++suitable;
        }
        bool first = true;
        for (int p = 0; p < sub.GetPassCount(); ++p)
        {
            const Quelmar::Pass& pass = *sub.GetPass(p);
            if (!IsVertexLitPassSuitable(currentOptions, pass.GetLightModeWord() & kPassOptionsMask,
                                         pass.GetLightMode(), lightmapped))
                continue;
            RenderPassEntry entry;
            entry.objectIndex = int32_t(i);
            entry.passWord = uint32_t(p);
            if (first)
                entry.passWord |= kVertexLitFirstPassBit;
            if (suitable >= 2)
                entry.passWord |= kVertexLitMultiPassBit;
            first = false;
            m_Entries.push_back(entry);
        }
    }
    SortVertexLitPassEntries(m_Queue, m_Entries.data(), m_Entries.size(), opaque);
}

void VertexLitQueueRenderer::DrawPasses(bool sRGBWrite, bool clear)
{
    GfxDevice& device = *GetGfxDevice();
    const CullResults& results = *m_Loop.GetCullResults();
    QueueRenderablesCursor renderables;
    device.SetViewMatrix(m_Loop.GetWorldToCamera());
    device.SetPassFlag(sRGBWrite);
    if (clear)
        m_Loop.GetCamera().Clear(false);
    int currentQueue = m_Loop.GetQueueRangeStart();

    const RenderSettings* settings = GetRenderSettingsIfExists();
    Matrix4x4f identity;
    identity.SetIdentity();
    VertexLitDrawState previous;
    const VertexChannelBindings* channels = nullptr;
    for (const RenderPassEntry& entry : m_Entries)
    {
        const RenderObjectData& object = m_Queue[size_t(entry.objectIndex)];
        const ForwardObjectData& data = m_Objects[size_t(entry.objectIndex)];
        if (object.queue > currentQueue)
        {
            m_Batch.Flush();
            if (!m_Loop.GetDepthOnlyStart())
                renderables.InvokeUpTo(object.queue, results);
            currentQueue = object.queue;
        }
        const VisibleNode& node = *object.visibleNode;
        BaseRenderer& renderer = *node.renderer;
        const bool staticBatched = object.staticBatchIndex != 0;

        VertexLitDrawState state;
        state.rendererType = renderer.GetRendererType();
        state.transformType = node.transformType;
        state.invScale = data.invScale;
        state.lodFade = data.lodFade;
        state.material = object.material;
        state.shader = object.shader;
        state.subShaderIndex = data.subShaderIndex;
        state.passIndex = int(entry.passWord & kPassWordPassIndexMask);
        state.lights = &BlockOf(data);
        state.lightmapIndex = object.lightmapIndex;
        state.lightmapST = staticBatched ? kStaticBatchLightmapST : renderer.GetLightmapTilingOffset();
        state.customPropertiesHash = renderer.GetCustomPropertiesHash();

        bool setUp = false;
        if ((!staticBatched && (entry.passWord & kVertexLitMultiPassBit) != 0) || !(state == previous))
        {
            m_Batch.Flush();
            previous = state;
            setUp = true;
        }

        device.SetWorldMatrix(identity);
        if (settings != nullptr)
            settings->SetupAmbient();
        SetInverseScaleAndLODFade(device, data.lodFade, data.invScale);
        if (setUp)
        {
            SetupLightmaps(GetLightmapSettings(), object.lightmapIndex, state.lightmapST, true);
            const VertexLightsBlock& lights = BlockOf(data);
            SetupVertexLights(lights.lightCount, lights.GetLights());
            channels = object.material->SetPassWithShader(state.passIndex, object.shader, data.subShaderIndex);
        }
        if (channels != nullptr)
            m_Batch.Add(renderer, object.subsetIndex, channels, node.worldMatrix, node.transformType);
    }
    m_Batch.Flush();
    device.SetPassFlag(false);
    device.SetViewMatrix(m_Loop.GetWorldToCamera());
    if (!m_Loop.GetDepthOnlyStart())
        renderables.Finish(m_Loop.GetQueueRangeStart(), m_Loop.GetQueueRangeEnd(), results);
}
}

bool VertexLitDrawState::operator==(const VertexLitDrawState& other) const
{
    if (this == &other)
        return true;
    return rendererType == other.rendererType && transformType == other.transformType &&
           material == other.material && shader == other.shader && SameLightLists(lights, other.lights) &&
           subShaderIndex == other.subShaderIndex && passIndex == other.passIndex &&
           std::fabs(invScale - other.invScale) <= kDrawStateScaleTolerance &&
           std::fabs(lodFade - other.lodFade) <= kDrawStateLODFadeTolerance && lightmapIndex == other.lightmapIndex &&
           lightmapST.x == other.lightmapST.x && lightmapST.y == other.lightmapST.y &&
           lightmapST.z == other.lightmapST.z && lightmapST.w == other.lightmapST.w &&
           customPropertiesHash == other.customPropertiesHash;
}

bool IsVertexLitPassSuitable(uint32_t currentOptions, uint32_t passOptions, int lightMode, bool lightmapped)
{
    if ((passOptions & currentOptions) != passOptions || lightMode > kLightModeVertexLMRGBM)
        return false;
    return lightMode == kLightModeAlways || (lightMode == kLightModeVertex && !lightmapped) ||
           (lightMode == kLightModeVertexLM && lightmapped);
}

bool VertexLitOpaquePassLess(const RenderObjectQueue& queue, const RenderPassEntry& a, const RenderPassEntry& b)
{
    const RenderObjectData& objectA = queue[size_t(a.objectIndex)];
    const RenderObjectData& objectB = queue[size_t(b.objectIndex)];
    if (const int order = CompareLayering(objectA, objectB))
        return order < 0;
    if (const int order = CompareFirstPass(a.passWord, b.passWord))
        return order < 0;
    if (const int order = CompareVertexLitGrouping(objectA, objectB, a.passWord, b.passWord))
        return order < 0;
    if (objectA.sortDistance != objectB.sortDistance)
        return objectA.sortDistance > objectB.sortDistance;
    return a.objectIndex < b.objectIndex;
}

bool VertexLitTransparentPassLess(const RenderObjectQueue& queue, const RenderPassEntry& a, const RenderPassEntry& b)
{
    const RenderObjectData& objectA = queue[size_t(a.objectIndex)];
    const RenderObjectData& objectB = queue[size_t(b.objectIndex)];
    if (const int order = CompareLayering(objectA, objectB))
        return order < 0;
    if (objectA.sortDistance != objectB.sortDistance)
        return objectA.sortDistance < objectB.sortDistance;
    if (const int order = CompareFirstPass(a.passWord, b.passWord))
        return order < 0;
    if (const int order = CompareVertexLitGrouping(objectA, objectB, a.passWord, b.passWord))
        return order < 0;
    return a.objectIndex < b.objectIndex;
}

void SortVertexLitPassEntries(const RenderObjectQueue& queue, RenderPassEntry* entries, size_t count, bool opaque)
{
    // The standard sort is the introsort with a final insertion sort the rendering core uses.
    if (opaque)
        std::sort(entries, entries + count, [&queue](const RenderPassEntry& a, const RenderPassEntry& b) {
            return VertexLitOpaquePassLess(queue, a, b);
        });
    else
        std::sort(entries, entries + count, [&queue](const RenderPassEntry& a, const RenderPassEntry& b) {
            return VertexLitTransparentPassLess(queue, a, b);
        });
}

void RenderVertexLitQueue(RenderLoop& loop, RenderObjectQueue& queue, bool opaque, const ActiveLights& activeLights,
                          bool linear, bool clear)
{
    if (GetGfxDevice() == nullptr || loop.GetCullResults() == nullptr)
        return;
    VertexLitQueueRenderer renderer(loop, queue, activeLights);
    renderer.Prepare(opaque);
    bool sRGBWrite = false;
    if (linear)
    {
        const RenderTexture* target = dynamic_cast<const RenderTexture*>(loop.GetCamera().GetCurrentTargetTexture());
        sRGBWrite = target == nullptr || target->GetSRGBReadWrite();
    }
    renderer.DrawPasses(sRGBWrite, clear);
}

void RenderVertexLitQueue(RenderLoop& loop, RenderObjectQueue& queue, bool opaque, bool clear, bool linear)
{
    CullResults* results = loop.GetCullResults();
    if (results == nullptr)
        return;
    RenderVertexLitQueue(loop, queue, opaque, results->activeLights, linear, clear);
}
