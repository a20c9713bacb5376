/*
 * Turns one camera's culling results into draws. Render snapshots the camera through Start, and
 * BuildQueues splits the drawable nodes' materials into m_Queues[0] (opaque) and m_Queues[1]
 * (transparent). The installed path functions draw the opaque queue, then come the sky box, the
 * opaque-stage image effects and the transparent queue, with m_QueueRangeStart and m_QueueRangeEnd
 * marking the stage. Textures recorded on the way stay with the loop until
 * ReleaseTemporaryTextures, which Render itself does not call. The free functions order
 * replacement draws and set the per-object scale and fade.
 */
#include "Runtime/Camera/RenderLoop.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/GrabPass.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Textures/ActiveColorSpace.h"
#include "Runtime/Textures/RenderTexturePool.h"

namespace {
RenderPathFunctions s_RenderPaths;
/// Transparency sort modes of a camera.
enum { kTransparencySortDefault = 0, kTransparencySortPerspective = 1, kTransparencySortOrthographic = 2 };

void RunQueue(RenderQueueFunction function, RenderLoop& loop, RenderObjectQueue& queue, bool opaque,
              bool disableDynamicBatching, bool clear, bool linear)
{
    if (function != nullptr)
        function(loop, queue, opaque, disableDynamicBatching, clear, linear);
}

// A sorting key packs two signed 16-bit numbers, the layer value in the low half and the order in
// the high half. For 0x0002FFFF the layer is -1 and the order 2; read as unsigned, that layer
// would sort after layer 0 instead of before it.
int16_t SortingLayerValue(uint32_t key)
{
    return int16_t(key & 0xFFFFu);
}

int16_t SortingOrder(uint32_t key)
{
    return int16_t(key >> 16);
}
}

void SetRenderPathFunctions(const RenderPathFunctions& functions)
{
    s_RenderPaths = functions;
}

bool HasDeferredRenderPath()
{
    return s_RenderPaths.deferred != nullptr;
}

// The finite test turns away NaN as well as infinity, so BuildQueues makes no entry for either.
bool IsVisibleNodeDrawable(const VisibleNode& node)
{
    return std::isfinite(node.invScale);
}

// Both kinds of sort value grow as the object comes nearer, and a positive fudge makes it count as
// farther. For a centre 10 units straight ahead and a fudge of 5, the orthographic value is -10 -
// 5 = -15 and the perspective one -100 - 5 = -105. The depth is 10 in both cases, as the fudge
// does not enter it.
void CalculateRenderObjectDistances(const VisibleNode& node, const Matrix4x4f& worldToCamera,
                                    const Vector3f& cameraPosition, bool sortOrthographic, float sortingFudge,
                                    float& sortDistance, float& depth)
{
    const Vector3f center = node.worldAABB.GetCenter();
    const float z = worldToCamera.Get(2, 0) * center.x + worldToCamera.Get(2, 1) * center.y +
                    worldToCamera.Get(2, 2) * center.z + worldToCamera.Get(2, 3);
    const float value = sortOrthographic ? z : -SqrMagnitude(cameraPosition - center);
    sortDistance = value - sortingFudge;
    depth = -z;
}

RenderLoop::RenderLoop(Camera& camera)
    : m_Camera(camera), m_Queues{RenderObjectQueue(kMemRenderer), RenderObjectQueue(kMemRenderer)}
{
    m_WorldToCamera.SetIdentity();
}

// Copies the camera state the render works from, so it must run before BuildQueues, which reads
// the matrix, position and sort mode. The texture count is reset without returning anything to the
// pool, so ReleaseTemporaryTextures has to have run since the previous render.
void RenderLoop::Start(bool depthOnlyStart, bool hasReplacement)
{
    m_WorldToCamera = m_Camera.GetWorldToCameraMatrix();
    m_CameraPosition = m_Camera.GetPosition();
    m_RenderRect = m_Camera.GetRenderRectangle();
    const int mode = m_Camera.GetTransparencySortMode();
    // Only the default mode looks at the projection. An explicit mode wins, so an orthographic
    // camera set to perspective sorting still sorts by distance.
    m_SortOrthographic = mode == kTransparencySortOrthographic ||
                         (mode == kTransparencySortDefault && m_Camera.GetOrthographic());
    m_DepthOnlyStart = depthOnlyStart;
    m_HasReplacement = hasReplacement;
    m_Queues[0].clear();
    m_Queues[1].clear();
    m_TemporaryCount = 0;
}

// A renderer adds one entry per resolved material; these share the node's distances but may land
// in different queues. Each entry points into results.visibleNodes, so that array must not be
// resized until the queues have been drawn.
void RenderLoop::BuildQueues(CullResults& results)
{
    for (VisibleNode& node : results.visibleNodes)
    {
        if (!IsVisibleNodeDrawable(node) || node.renderer == nullptr)
            continue;
        BaseRenderer& renderer = *node.renderer;
        float sortDistance, depth;
        CalculateRenderObjectDistances(node, m_WorldToCamera, m_CameraPosition, m_SortOrthographic,
                                       renderer.GetSortingFudge(), sortDistance, depth);
        const int materialCount = renderer.GetMaterialCount();
        for (int i = 0; i < materialCount; ++i)
        {
            RenderObjectMaterial resolved;
            if (!ResolveRenderObjectMaterial(renderer, i, results.replacementShader, results.hasReplacementTag,
                                             results.replacementTag, resolved))
                continue;
            RenderObjectData data;
            data.material = resolved.material;
            data.queue = int16_t(resolved.queue);
            data.subsetIndex = uint16_t(renderer.GetSubsetIndex(i));
            data.subShaderIndex = int16_t(resolved.subShaderIndex);
            data.materialIndex = uint16_t(i);
            data.lightmapIndex = uint16_t(renderer.HasLightmapIndex() ? renderer.GetLightmapIndex() : kNoLightmapIndex);
            data.staticBatchIndex = renderer.GetStaticBatchIndex();
            data.sortDistance = sortDistance;
            data.depth = depth;
            data.visibleNode = &node;
            data.shader = resolved.shader;
            data.sortingKey = renderer.GetSortingKey();
            // Queue 2500 is still opaque and 2501 is the first transparent one.
            m_Queues[resolved.queue <= kGeometryQueueLast ? 0 : 1].push_back(data);
        }
    }
}

void RenderLoop::Render(int renderPath, CullResults& results, bool depthOnlyStart)
{
    GfxDevice* device = GetGfxDevice();
    m_CullResults = &results;
    const bool overrideMode = device != nullptr && device->GetOverrideMode();
    Start(depthOnlyStart, results.replacementShader != nullptr);
    BuildQueues(results);
    const bool linear = IsActiveColorSpaceLinear();

    // This range ends at 2501, where the transparent one begins. With the end read as exclusive,
    // queue 2500 belongs to this stage and no queue belongs to both.
    m_QueueRangeStart = 0;
    m_QueueRangeEnd = kOpaqueQueueRangeEnd;
    DeferredQueueOutputs deferred;
    if (renderPath == kRenderPathPrePass && s_RenderPaths.deferred != nullptr)
    {
        // The deferred path draws what it can; its leftovers go forward, out of dynamic batches and
        // without clearing what the deferred stages drew, and then into its depth textures.
        s_RenderPaths.deferred(*this, m_Queues[0], deferred, linear);
        if (!deferred.leftovers.empty())
            RunQueue(s_RenderPaths.forward, *this, deferred.leftovers, true, true, false, linear);
        m_Camera.RenderDepthTexturesForObjects(deferred.depthTexture, deferred.depthNormalsTexture, deferred.leftovers,
                                               deferred.separateDepth, true, true);
    }
    else if (renderPath == kRenderPathVertexLit)
        RunQueue(s_RenderPaths.vertexLit, *this, m_Queues[0], true, false, true, linear);
    else
        RunQueue(s_RenderPaths.forward, *this, m_Queues[0], true, false, true, linear);

    // The flag is raised for the sky box and cleared straight after it, so the image effects and
    // the transparent stage do not inherit it.
    if (device != nullptr)
        device->SetPassFlag(linear);
    m_Camera.RenderSkybox();
    if (device != nullptr)
        device->SetPassFlag(false);

    // The opaque-stage effects have to run before the transparent queue, or their input would
    // already contain transparent objects. A target that is absent or not a RenderTexture is
    // passed on as null.
    Object* target = m_Camera.GetTargetTexture();
    ApplyImageFilters(dynamic_cast<RenderTexture*>(target), true);

    m_QueueRangeStart = kOpaqueQueueRangeEnd;
    m_QueueRangeEnd = kQueueRangeEnd;
    // Nothing is cleared here, because the opaque objects and the sky box are already drawn. A
    // pre-pass camera takes the forward branch, as the deferred function is only handed the opaque
    // queue.
    if (renderPath == kRenderPathVertexLit)
        RunQueue(s_RenderPaths.vertexLit, *this, m_Queues[1], false, false, false, linear);
    else
        RunQueue(s_RenderPaths.forward, *this, m_Queues[1], false, false, false, linear);
    // Unless the deferred path ran, both textures are still null and separateDepth is false at
    // this point.
    m_Camera.RenderDepthTexturesForObjects(deferred.depthTexture, deferred.depthNormalsTexture, m_Queues[1],
                                           deferred.separateDepth, false, false);

    // The results belong to the caller, so the pointer is dropped before they can go away.
    m_CullResults = nullptr;
    if (device != nullptr)
        device->SetOverrideMode(overrideMode);
}

void RenderLoop::AddTemporaryTexture(RenderTexture* texture)
{
    if (texture == nullptr)
        return;
    if (m_TemporaryCount >= kMaxRenderLoopTemporaryTextures)
    {
        // Beyond the record the texture goes back at once rather than being lost to the pool.
        GetRenderTexturePool().ReleaseTemporary(texture);
        return;
    }
    m_TemporaryTextures[m_TemporaryCount++] = texture;
}

// The record is emptied as it is returned, so a second call finds a count of 0 and gives no
// texture back twice.
void RenderLoop::ReleaseTemporaryTextures()
{
    for (int i = 0; i < m_TemporaryCount; ++i)
    {
        GetRenderTexturePool().ReleaseTemporary(m_TemporaryTextures[i]);
        m_TemporaryTextures[i] = nullptr;
    }
    m_TemporaryCount = 0;
    ReleaseGrabTextures();
}

void RenderLoop::ApplyImageFilters(RenderTexture* destination, bool afterOpaque)
{
    const bool throughIntermediate = m_Camera.CalculateNeedsToRenderIntoRT();
    bool grabbed = false;
    if (m_ImageFilters.HasFilters() && m_Camera.GetUsesScreenForCompositing(throughIntermediate))
    {
        RenderTexture* grab = afterOpaque ? m_ImageFilters.GetFirstTemporary()
                                          : m_ImageFilters.GetPictureTexture(throughIntermediate, true);
        if (grab != nullptr)
        {
            const Rectf rect = m_Camera.GetPixelRect(false);
            // The grab must fit both the camera's rectangle and the texture. A rectangle 801.5
            // wide is cut to 801, and a texture 800 wide then limits the copy to 800.
            const int width = std::min(int(rect.width), grab->GetWidth());
            const int height = std::min(int(rect.height), grab->GetHeight());
            grab->GrabPixels(int(rect.x), int(rect.y), width, height);
            grab->CorrectVerticalTexelSize(false);
            grabbed = true;
        }
    }
    m_ImageFilters.RenderStage(destination, throughIntermediate, afterOpaque, grabbed, m_Camera.CalculateUsingHDR());
    // Without a grab, what follows the opaque stage has to be drawn into the filters' own picture
    // texture, so the camera is pointed at it. After a grab the camera's target is left as it was.
    if (afterOpaque && !grabbed)
        m_Camera.SetCurrentTargetTexture(m_ImageFilters.GetPictureTexture(throughIntermediate, false));
}

bool ReplacementRenderItemLess(const ReplacementRenderItem& a, const ReplacementRenderItem& b)
{
    const int16_t layerA = SortingLayerValue(a.sortingKey), layerB = SortingLayerValue(b.sortingKey);
    if (layerA != layerB)
        return layerA < layerB;
    const int16_t orderA = SortingOrder(a.sortingKey), orderB = SortingOrder(b.sortingKey);
    if (orderA != orderB)
        return orderA < orderB;
    if (a.subShaderIndex != b.subShaderIndex)
        return a.subShaderIndex < b.subShaderIndex;
    // Camera-space z is negative in front, so the greater key is the nearer one: -2 is drawn
    // before -10.
    return a.depthKey > b.depthKey;
}

// No depth key may be NaN: the comparison would stop being a strict weak ordering, which std::sort
// requires.
void SortReplacementRenderItems(ReplacementRenderItem* items, size_t count)
{
    // The standard sort is the introsort with a final insertion sort the rendering core uses.
    std::sort(items, items + count, ReplacementRenderItemLess);
}

void SetInverseScaleAndLODFade(GfxDevice& device, float fade, float inverseScale)
{
    device.SetInverseScale(inverseScale);
    device.GetBuiltinParamValues().SetInstanceScale(Vector4f(0.0f, 0.0f, fade, inverseScale));
    // The keyword is shared state, so each call sets it one way or the other; otherwise an object
    // would keep the setting of the one drawn before. The comparison is exact, and a fade of 1.0
    // still turns the keyword on.
    if (fade == kLODFadeOff)
        ActiveShaderKeywords().Disable(GetLODFadeKeyword());
    else
        ActiveShaderKeywords().Enable(GetLODFadeKeyword());
}

int GetLODFadeKeyword()
{
    return GetShaderKeywordIndex("ENABLE_LOD_FADE");
}
