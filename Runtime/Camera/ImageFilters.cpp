/*
 * Runs a camera's image effects in two stages, one for the opaque picture and one for the finished
 * picture, each with its own list in component order. Prepare takes up to two frame textures from
 * the pool, GetPictureTexture tells which one holds the picture, and RenderStage passes it from
 * effect to effect until the last writes the stage's destination. The final stage gives the frame
 * textures back. While a stage runs, the static blit state tells SetImageFilterDestinationActive
 * about its first source and final destination.
 */
#include "Runtime/Camera/ImageFilters.h"

#include <algorithm>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Textures/ActiveColorSpace.h"
#include "Runtime/Textures/RenderTexturePool.h"

namespace {
/// Pool size code for the current camera's pixel size.
const int kCameraPixelSize = -1;
/// Depth format of the texture the camera draws into; none for the others.
const int kFrameDepthFormat = 2;
const int kNoDepthFormat = 0;

ImageFilterBlitState s_BlitState;
bool s_ReportedUnusable = false;

// Anything that is not a component on a game object counts as position 0.
int ComponentPosition(Object* object)
{
    Component* component = dynamic_cast<Component*>(object);
    if (component == nullptr)
        return 0;
    GameObject* gameObject = component->GetGameObject();
    return gameObject != nullptr ? gameObject->GetComponentIndex(component) : 0;
}

// Inserts after the last filter whose position is not greater, so equal positions keep the order
// of adding. With filters at 1 and 3, a new one at 2 goes between them.
void InsertByComponentOrder(std::vector<ImageFilter>& filters, const ImageFilter& filter)
{
    const int position = ComponentPosition(filter.component);
    auto insertAt = filters.begin();
    for (auto it = filters.begin(); it != filters.end(); ++it)
        if (ComponentPosition(it->component) <= position)
            insertAt = it + 1;
    filters.insert(insertAt, filter);
}

void RemoveMatching(std::vector<ImageFilter>& filters, Object* component, ImageFilterCallback callback)
{
    filters.erase(std::remove_if(filters.begin(), filters.end(),
                                 [&](const ImageFilter& f) { return f.component == component && f.callback == callback; }),
                  filters.end());
}

/// Declares the surfaces an effect writes discardable, so tiled GPUs need not load them.
void DiscardDestinationContents(RenderTexture* destination, RenderTexture* firstSource, RenderTexture* finalDestination)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr || destination == nullptr)
        return;
    RenderSurfaceBase* color = destination->GetColorSurface();
    RenderSurfaceBase* depth = destination->GetDepthSurface();
    // Must match the test in SetImageFilterDestinationActive, which binds the first source's depth
    // in this case.
    if (destination == finalDestination && firstSource != nullptr &&
        destination->GetWidth() == firstSource->GetWidth() && destination->GetHeight() == firstSource->GetHeight())
        depth = firstSource->GetDepthSurface();
    if (color != nullptr && color != device->GetBackBufferColorSurface())
        device->DiscardContents(color);
    // The first source's depth is still needed by later effects of the stage, so only a depth
    // surface belonging to the target alone is discarded.
    const bool keepDepth = depth == nullptr || depth == device->GetBackBufferDepthSurface() ||
                           (firstSource != nullptr && depth == firstSource->GetDepthSurface());
    if (!keepDepth)
        device->DiscardContents(depth);
}
}

bool CanUseImageFilters()
{
    return RenderTexture::IsEnabled() && GetGraphicsCaps().npotRT != 0;
}

ImageFilterBlitState& GetImageFilterBlitState()
{
    return s_BlitState;
}

void ImageFilters::Add(const ImageFilter& filter)
{
    InsertByComponentOrder(filter.opaque ? m_OpaqueFilters : m_FinalFilters, filter);
}

void ImageFilters::Remove(Object* component, ImageFilterCallback callback)
{
    // The caller does not say which stage the effect was in, so both lists are searched.
    RemoveMatching(m_OpaqueFilters, component, callback);
    RemoveMatching(m_FinalFilters, component, callback);
}

// The result can be null when the pool has no texture to give. sRGB conversion is asked for only
// in linear colour space with a low-range format; HDR formats hold linear values.
RenderTexture* ImageFilters::GetTemporary(bool depth, bool hdr, bool linear, int antiAliasing) const
{
    GfxDevice* device = GetGfxDevice();
    const int format = hdr ? (device != nullptr ? device->GetDefaultHDRRenderTextureFormat() : kRTFormatARGBHalf)
                           : (device != nullptr ? device->GetDefaultRenderTextureFormat() : kRTFormatARGB32);
    const int readWrite = linear && !hdr ? kRTReadWriteSRGB : kRTReadWriteLinear;
    RenderTexture* texture =
        GetRenderTexturePool().GetTemporary(kCameraPixelSize, kCameraPixelSize, depth ? kFrameDepthFormat : kNoDepthFormat,
                                            format, 0, readWrite, antiAliasing);
    if (texture != nullptr)
        texture->CorrectVerticalTexelSize(true);
    return texture;
}

// The two frame textures stay owned by the members until ReleaseFrameTemporaries; releasing one
// here would give it back twice.
void ImageFilters::ReleaseUnlessFrameTemporary(RenderTexture* texture)
{
    if (texture != nullptr && texture != m_FirstTemporary && texture != m_SecondTemporary)
        GetRenderTexturePool().ReleaseTemporary(texture);
}

void ImageFilters::Prepare(bool throughIntermediate, bool hdr, int antiAliasing)
{
    if (!HasFilters() && !throughIntermediate)
        return;
    if (!CanUseImageFilters())
    {
        // Logged once per run, not every frame.
        if (!s_ReportedUnusable)
            ErrorString("can't use image filters (npot-RT are not supported or RT are disabled completely)");
        s_ReportedUnusable = true;
        return;
    }
    m_AntiAliasing = antiAliasing;
    const bool linear = IsActiveColorSpaceLinear();
    // Returns textures still held from an earlier Prepare before the members are overwritten.
    ReleaseFrameTemporaries();
    m_FirstTemporary = GetTemporary(true, hdr, linear, antiAliasing);
    // The second texture receives the opaque stage's output, which is already low range if one of
    // its effects converts.
    bool secondHDR = hdr;
    for (const ImageFilter& filter : m_OpaqueFilters)
        if (filter.transformsToLDR)
            secondHDR = false;
    m_SecondTemporary = GetTemporary(false, secondHDR, linear, antiAliasing);
}

// Must choose as RenderStage does: the opaque stage writes the second texture under the same
// conditions under which the final stage reads it. With opaque and final effects, the second holds
// the picture unless a resolve is pending and no intermediate is used.
RenderTexture* ImageFilters::GetPictureTexture(bool throughIntermediate, bool forResolve) const
{
    if (HasOpaqueFilters() && (HasFinalFilters() || throughIntermediate) && (throughIntermediate || !forResolve))
        return m_SecondTemporary;
    return m_FirstTemporary;
}

void ImageFilters::ReleaseFrameTemporaries()
{
    // The current target must not go on naming a texture that is back in the pool.
    if (m_CurrentTarget == m_SecondTemporary || m_CurrentTarget == m_FirstTemporary)
        m_CurrentTarget = nullptr;
    if (m_FirstTemporary != nullptr)
        GetRenderTexturePool().ReleaseTemporary(m_FirstTemporary);
    if (m_SecondTemporary != nullptr)
        GetRenderTexturePool().ReleaseTemporary(m_SecondTemporary);
    m_FirstTemporary = m_SecondTemporary = nullptr;
}

void ImageFilters::RenderStage(RenderTexture* destination, bool throughIntermediate, bool opaqueStage,
                               bool resolvePending, bool hdr)
{
    if (!CanUseImageFilters())
        return;
    const bool linear = IsActiveColorSpaceLinear();
    bool hdrNow = hdr;
    m_CurrentTarget = RenderTexture::GetActive();

    RenderTexture* stageSource;
    RenderTexture* finalDestination;
    if (opaqueStage)
    {
        stageSource = m_FirstTemporary;
        // The second texture is used only when a later step will read it; otherwise the opaque
        // stage writes straight to the destination.
        finalDestination = (HasFinalFilters() && !resolvePending) || throughIntermediate ? m_SecondTemporary
                                                                                          : destination;
    }
    else
    {
        const bool fromFirst = !HasOpaqueFilters() || (!HasFinalFilters() && !throughIntermediate) ||
                               (resolvePending && !throughIntermediate);
        stageSource = fromFirst ? m_FirstTemporary : m_SecondTemporary;
        finalDestination = destination;
    }

    // Saved and restored around the stage, because an effect may itself cause another stage to
    // run.
    const ImageFilterBlitState saved = s_BlitState;
    s_BlitState.inEffect = false;
    s_BlitState.firstSource = stageSource;
    s_BlitState.finalDestination = finalDestination;

    // The list is copied: an effect may enable or disable effects while it runs.
    const std::vector<ImageFilter> filters = opaqueStage ? m_OpaqueFilters : m_FinalFilters;
    // Two textures take turns. With three effects from S to D, the first writes S into a new
    // texture T, the second writes T back into S, and the third writes S into D. T is released
    // during the last step and S only if it is not a frame texture.
    RenderTexture* source = stageSource;
    RenderTexture* spare = nullptr;
    for (size_t i = 0; i < filters.size(); ++i)
    {
        const ImageFilter& filter = filters[i];
        RenderTexture* target = finalDestination;
        if (i + 1 < filters.size())
        {
            // From this effect on the targets are low range, so an HDR spare is exchanged for a
            // low-range one. If it was a frame texture, the member must follow to the replacement,
            // or the released texture would be released again later.
            if (filter.transformsToLDR && hdrNow)
            {
                hdrNow = false;
                if (spare != nullptr)
                {
                    RenderTexture* replacement = GetTemporary(false, false, linear, 1);
                    GetRenderTexturePool().ReleaseTemporary(spare);
                    if (spare == m_FirstTemporary)
                        m_FirstTemporary = replacement;
                    else if (spare == m_SecondTemporary)
                        m_SecondTemporary = replacement;
                    spare = replacement;
                }
            }
            if (spare == nullptr)
                spare = GetTemporary(false, hdrNow, linear, 1);
            target = spare;
        }

        s_BlitState.inEffect = true;
        DiscardDestinationContents(target, stageSource, finalDestination);
        if (filter.callback != nullptr)
            filter.callback(filter.component, source, target);
        s_BlitState.inEffect = false;

        // A spare this effect did not write into would be lost to the pool otherwise.
        if (spare != nullptr && spare != target)
            ReleaseUnlessFrameTemporary(spare);
        // The source was HDR and its content is used up, so it is returned now and its member
        // cleared to prevent a second release. With no spare left, the next effect that needs one
        // allocates it in low range.
        if (filter.transformsToLDR && hdr && !hdrNow)
        {
            // An HDR picture is not written again once the chain is low dynamic range.
            if (source == m_FirstTemporary)
                m_FirstTemporary = nullptr;
            else if (source == m_SecondTemporary)
                m_SecondTemporary = nullptr;
            if (source != nullptr)
                GetRenderTexturePool().ReleaseTemporary(source);
            spare = nullptr;
        }
        else
        {
            // The texture just read is free to be written by the next effect.
            spare = source;
            if (spare != nullptr)
                spare->CorrectVerticalTexelSize(true);
        }
        source = target;
    }

    // Without final effects nobody has moved the picture out of the intermediate texture, so it is
    // copied to the destination here.
    if (!opaqueStage && filters.empty() && throughIntermediate)
    {
        BlitCopy(stageSource, finalDestination);
        m_CurrentTarget = finalDestination;
    }
    else if (!filters.empty())
        m_CurrentTarget = finalDestination;

    // The final destination is the camera's own target or a frame temporary: never released here.
    if (spare != finalDestination)
        ReleaseUnlessFrameTemporary(spare);

    if (!opaqueStage)
    {
        if (m_CurrentTarget == m_SecondTemporary)
            m_CurrentTarget = nullptr;
        ReleaseFrameTemporaries();
    }

    s_BlitState = saved;
}
