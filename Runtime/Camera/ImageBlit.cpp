// The full-screen quad of the blit and the render target an image effect writes into.
#include "Runtime/Camera/ImageFilters.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Textures/RenderTexture.h"

namespace {
const float kBlitQuadDepth = 0.1f;
}

// Draws the unit square, so the matrices in force must map 0 to 1 onto the whole target. u and v
// are the texture coordinates at the far edges; flipping swaps the v of the two horizontal edges.
// With v = 0.75 the edge at y = 0 gets 0, or 0.75 when flipped.
void DrawBlitQuad(bool flipVertically, float u, float v)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    device->ImmediateBegin(kPrimitiveQuads);
    device->ImmediateColor(1.0f, 1.0f, 1.0f, 1.0f);
    device->ImmediateTexCoordAll(0.0f, flipVertically ? v : 0.0f, 0.0f);
    device->ImmediateVertex(0.0f, 0.0f, kBlitQuadDepth);
    device->ImmediateTexCoordAll(0.0f, flipVertically ? 0.0f : v, 0.0f);
    device->ImmediateVertex(0.0f, 1.0f, kBlitQuadDepth);
    device->ImmediateTexCoordAll(u, flipVertically ? 0.0f : v, 0.0f);
    device->ImmediateVertex(1.0f, 1.0f, kBlitQuadDepth);
    device->ImmediateTexCoordAll(u, flipVertically ? v : 0.0f, 0.0f);
    device->ImmediateVertex(1.0f, 0.0f, kBlitQuadDepth);
    device->ImmediateEnd();
}

void SetImageFilterDestinationActive(RenderTexture* destination)
{
    const ImageFilterBlitState& state = GetImageFilterBlitState();
    RenderTexture* first = state.firstSource;
    // The stage's final destination borrows the depth of the stage's first source, so its last
    // effect can still test against that depth. The sizes must match to bind both together.
    if (destination != nullptr && destination == state.finalDestination && first != nullptr &&
        destination->GetWidth() == first->GetWidth() && destination->GetHeight() == first->GetHeight())
    {
        // The surfaces are bound directly below, so they must exist first.
        if (!destination->IsCreated())
            destination->Create();
        RenderSurfaceBase* color = destination->GetColorSurface();
        RenderTexture::SetActiveTargets(1, &color, first->GetDepthSurface(), destination, 0, 0, 0);
        return;
    }
    RenderTexture::SetActive(destination);
}
