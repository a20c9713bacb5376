#include "Runtime/Renderers/ForwardRenderLoop.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Camera/CameraFrameQueries.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/LightmapSetup.h"
#include "Runtime/Camera/RenderSettings.h"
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
const size_t kLightDataBytesPerObject = 140;
const float kLightBlendTolerance = 1e-6f;

bool SameLightBlocks(const ForwardLightsBlock* a, const ForwardLightsBlock* b)
{
    if (a == nullptr || b == nullptr)
        return false;
    if (a == b)
        return true;
    if (a->mainLight != b->mainLight || a->pixelLightCount != b->pixelLightCount ||
        a->vertexLightCount != b->vertexLightCount)
        return false;
    const int lights = a->pixelLightCount + a->vertexLightCount;
    if (!std::equal(a->GetLights(), a->GetLights() + lights, b->GetLights()))
        return false;
    if (std::memcmp(a->sh, b->sh, sizeof(a->sh)) != 0)
        return false;
    return std::fabs(a->lastPixelLightBlend - b->lastPixelLightBlend) <= kLightBlendTolerance &&
           std::fabs(a->lastVertexLightBlend - b->lastVertexLightBlend) <= kLightBlendTolerance;
}

/// The material grouping of the forward tables from the lightmap on: lightmap, static batch
/// (descending), material index of unbatched objects, shader, material, pass.
int CompareForwardGrouping(const RenderObjectData& a, const RenderObjectData& b, uint32_t wordA, uint32_t wordB)
{
    if (a.lightmapIndex != b.lightmapIndex)
        return a.lightmapIndex < b.lightmapIndex ? -1 : 1;
    if (a.staticBatchIndex != b.staticBatchIndex)
        return a.staticBatchIndex > b.staticBatchIndex ? -1 : 1;
    if (a.staticBatchIndex == 0 && a.materialIndex != b.materialIndex)
        return a.materialIndex < b.materialIndex ? -1 : 1;
    const int shaderA = InstanceIDOrZero(a.shader), shaderB = InstanceIDOrZero(b.shader);
    if (shaderA != shaderB)
        return shaderA < shaderB ? -1 : 1;
    const int materialA = InstanceIDOrZero(a.material), materialB = InstanceIDOrZero(b.material);
    if (materialA != materialB)
        return materialA < materialB ? -1 : 1;
    const uint32_t passA = wordA & kPassWordPassIndexMask, passB = wordB & kPassWordPassIndexMask;
    if (passA != passB)
        return passA < passB ? -1 : 1;
    return 0;
}

Quelmar::RuntimeShader* RuntimeOf(const Shader* shader)
{
    return shader != nullptr ? shader->GetRuntimeShader() : nullptr;
}

class ForwardQueueRenderer : QueuePassRendererBase {
public:
    ForwardQueueRenderer(RenderLoop& loop, RenderObjectQueue& queue, const ActiveLights& activeLights)
        : QueuePassRendererBase(loop, queue, activeLights)
    {
    }

    void Prepare(bool linear, bool opaque);
    void DrawPasses(bool disableDynamicBatching, bool sRGBWrite, bool clear);

private:
    const ForwardLightsBlock& BlockOf(const ForwardObjectData& data) const
    {
        return LightBlockOf<ForwardLightsBlock>(data);
    }
    void DrawAdditivePass(const RenderObjectData& object, const ForwardObjectData& data, int passIndex,
                          const int savedScissor[4], int scissorEnabled);
    void SetupPass(const RenderObjectData& object, const ForwardObjectData& data, int lightMode,
                   const Vector4f& lightmapST);
};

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

    m_Objects.reserve(m_Queue.size());
    m_LightData.reserve(m_Queue.size() * kLightDataBytesPerObject);
    for (size_t i = 0; i < m_Queue.size(); ++i)
    {
        const RenderObjectData& object = m_Queue[i];
        ForwardObjectData& data = AppendObjectData();

        const VisibleNode& node = *object.visibleNode;
        const bool lightmapped = object.lightmapIndex < kFirstNonLightmappedIndex;
        Quelmar::RuntimeShader* runtime = RuntimeOf(object.shader);
        if (runtime == nullptr)
            continue;
        bool vertexLitFallback = false;
        int subShader = object.subShaderIndex;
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
        if (subShader < 0 || subShader >= runtime->GetSubShaderCount())
            continue;
        data.subShaderIndex = subShader;
        const Quelmar::SubShader& sub = runtime->GetSubShader(subShader);

        int lightCount = 0;
        const int32_t* lights = GetVisibleNodeLights(results, node, lightCount);
        ForwardLitObject lit;
        lit.transform = &node;
        lit.layer = node.renderer != nullptr ? node.renderer->GetLayer() : 0;
        ComputeForwardLights(lights, lightCount, m_ActiveLights, lit, lightmapped, dualLightmaps, vertexLitFallback,
                             pixelLightCount, !sub.HasForwardAddPass(), ambient, m_LightData);
        data.invScale = node.invScale;
        data.lodFade = node.lodFade;

        const bool hasAdditional = BlockOf(data).pixelLightCount != 0;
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

void ForwardQueueRenderer::SetupPass(const RenderObjectData& object, const ForwardObjectData& data, int lightMode,
                                     const Vector4f& lightmapST)
{
    GfxDevice& device = *GetGfxDevice();
    const ForwardLightsBlock& block = BlockOf(data);
    Matrix4x4f identity;
    identity.SetIdentity();
    switch (lightMode)
    {
    case kLightModeVertex:
    case kLightModeVertexLM:
        device.SetWorldMatrix(identity);
        SetupLightmaps(GetLightmapSettings(), object.lightmapIndex, lightmapST, true);
        SetupVertexLights(block.vertexLightCount, block.GetLights() + block.pixelLightCount);
        break;
    case kLightModeForwardBase:
        device.SetWorldMatrix(identity);
        SetupForwardBasePass(block);
        SetupLightmaps(GetLightmapSettings(), object.lightmapIndex, lightmapST, false);
        break;
    default:
    {
        device.DisableLights(0);
        const float noSH[kSHFloatCount] = {};
        SetSHConstants(noSH);
        SetupLightmaps(GetLightmapSettings(), object.lightmapIndex, lightmapST, false);
        break;
    }
    }
}

void ForwardQueueRenderer::DrawAdditivePass(const RenderObjectData& object, const ForwardObjectData& data,
                                            int passIndex, const int savedScissor[4], int scissorEnabled)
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
        light.SetupPixelLightPass(k == block.pixelLightCount - 1 ? block.lastPixelLightBlend : 1.0f);
        if (!directional)
            SetLightScissorRect(active.screenRect, viewport, false, device);
        const VertexChannelBindings* channels =
            object.material->SetPassWithShader(passIndex, object.shader, data.subShaderIndex);
        if (channels != nullptr)
        {
            if (const MaterialPropertyList* properties = renderer.GetCustomProperties())
                ApplyMaterialPropertyList(*properties);
            device.SetWorldMatrixAndType(node.worldMatrix, node.transformType);
            renderer.Render(object.subsetIndex, *channels);
        }
        if (!directional)
            RestoreScissor(scissorEnabled, savedScissor, device);
    }
}

void ForwardQueueRenderer::DrawPasses(bool disableDynamicBatching, bool sRGBWrite, bool clear)
{
    GfxDevice& device = *GetGfxDevice();
    QueueRenderablesCursor renderables(m_Loop);
    const int scissorEnabled = device.IsScissorEnabled() ? 1 : 0;
    int savedScissor[4];
    device.GetScissorRect(savedScissor);

    BeginQueueDraw(m_Loop, sRGBWrite, clear);

    const RenderSettings* settings = GetRenderSettingsIfExists();
    ForwardDrawState previous;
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
        // No shadow maps are made, so nothing receives them.
        state.receiveShadows = 0;

        bool setUp = true;
        if (lightMode != kLightModeForwardAdd && state == previous)
        {
            setUp = false;
            if (!staticBatched && (disableDynamicBatching || (entry.passWord & kForwardMultiPassBit) != 0))
                m_Batch.Flush();
        }
        else
        {
            m_Batch.Flush();
            previous = state;
        }

        if (settings != nullptr)
            settings->SetupAmbient();
        SetInverseScaleAndLODFade(device, data.lodFade, data.invScale);

        if (lightMode == kLightModeForwardAdd)
        {
            DrawAdditivePass(object, data, passIndex, savedScissor, scissorEnabled);
            channels = nullptr;
            continue;
        }
        if (setUp)
        {
            SetupPass(object, data, lightMode, state.lightmapST);
            channels = object.material->SetPassWithShader(passIndex, object.shader, data.subShaderIndex);
        }
        if (channels != nullptr)
            m_Batch.Add(renderer, object.subsetIndex, channels, node.worldMatrix, node.transformType);
    }
    m_Batch.Flush();
    RestoreScissor(scissorEnabled, savedScissor, device);
    renderables.Finish();
    device.SetPassFlag(false);
    device.SetViewMatrix(m_Loop.GetWorldToCamera());
}

}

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
    if ((passOptions & currentOptions) != passOptions)
        return false;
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

void SortForwardPassEntries(const RenderObjectQueue& queue, RenderPassEntry* entries, size_t count, bool opaque)
{
    SortPassEntries(queue, entries, count, opaque ? ForwardOpaquePassLess : ForwardTransparentPassLess);
}

void RenderForwardQueue(RenderLoop& loop, RenderObjectQueue& queue, bool opaque, bool disableDynamicBatching,
                        const ActiveLights& activeLights, bool linear, bool clear)
{
    if (GetGfxDevice() == nullptr || loop.GetCullResults() == nullptr)
        return;
    ForwardQueueRenderer renderer(loop, queue, activeLights);
    renderer.Prepare(linear, opaque);
    renderer.DrawPasses(disableDynamicBatching, WritesSRGB(loop, linear), clear);
}

void RenderForwardQueue(RenderLoop& loop, RenderObjectQueue& queue, bool opaque, bool clear, bool linear)
{
    CullResults* results = loop.GetCullResults();
    if (results == nullptr)
        return;
    RenderForwardQueue(loop, queue, opaque, false, results->activeLights, linear, clear);
}
