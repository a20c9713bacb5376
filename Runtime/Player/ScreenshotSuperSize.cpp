// The frame rendered again for a super-sized screenshot of s x s: the screen cameras draw s x s
// times, each with its projection shifted by a fraction of one of its pixels, then the
// immediate-mode GUI repaints; for the capture every mip-mapped texture is sampled up to
// log2(s) + 1 levels finer and anisotropic filtering is forced to its highest level.
#include "Runtime/Player/ScreenshotSuperSize.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/Screenshot.h"
#include "Runtime/Textures/Texture.h"

#include <cmath>
#include <vector>

namespace {

// A script's own projection stays the camera's; the shifts start from the projection in force.
struct RememberedCamera {
    // The ID stands in for a pointer: cameras are looked up again before each render and at the
    // end, so one destroyed during the capture is skipped.
    int32_t instanceID;
    Rectf viewport;
    bool implicitProjection;
    Matrix4x4f projection;
};

// Holds a texture's own mip bias from before the capture, so the end writes back the exact old
// value instead of subtracting the shift again.
struct RememberedTexture {
    int32_t instanceID;
    float mipBias;
};

// Lives from begin to end of one capture; both render and end depend on what begin stored here.
struct SuperSizeState {
    std::vector<RememberedCamera> cameras;
    std::vector<RememberedTexture> textures;
    int minAniso = 1;
    int maxAniso = 16;
};
SuperSizeState s_State;

// Saves everything the capture changes before changing it. superSize must be at least 1, since its
// logarithm is taken below.
void BeginSuperSize(int superSize)
{
    s_State = SuperSizeState();
    for (const PPtr<Camera>& entry : GetRenderManager().GetOnscreenCameras())
        if (Camera* camera = entry)
            s_State.cameras.push_back(RememberedCamera{camera->GetInstanceID(), camera->GetNormalizedViewportRect(),
                                                       camera->IsProjectionImplicit(), camera->GetProjectionMatrix()});
    dynamic_array<Object*> textures(kMemTempAlloc);
    Object::FindObjectsOfClass(Texture::kClassID, &textures, false);
    // Negative bias picks finer mip levels: s = 2 gives -1 - 1 = -2, s = 4 gives -1 - 2 = -3.
    const float finer = -1.0f - std::log2(float(superSize));
    for (Object* object : textures) {
        Texture& texture = *static_cast<Texture*>(object);
        s_State.textures.push_back(RememberedTexture{texture.GetInstanceID(), texture.GetMipMapBias()});
        if (texture.HasMipMap())
            texture.SetMipMapBias(texture.GetMipMapBias() + finer);
        texture.ApplySettings();
    }
    // The old limits must be read before they are overridden, or the end would restore the forced
    // ones.
    Texture::GetGlobalAnisoLimits(s_State.minAniso, s_State.maxAniso);
    Texture::SetGlobalAnisoLimits(kMaxUserAnisoLevel, kMaxUserAnisoLevel);
}

// Each pass starts from the remembered projection, not the camera's present one, so the shifts of
// successive passes don't add up.
void RenderShifted(int column, int row, int superSize)
{
    for (const RememberedCamera& remembered : s_State.cameras) {
        Camera* camera = static_cast<Camera*>(InstanceIDMap::Lookup(remembered.instanceID));
        if (camera == nullptr)
            continue;
        const Rectf pixels = camera->GetPixelRect(false);
        Matrix4x4f projection = remembered.projection;
        // Clip space is 2 wide, so one pixel is 2 / width of it. With s = 2 and 100 pixels, column
        // 0 gives -0.5 / 50 = -0.01 (half a pixel) and column 1 gives 0.
        const float dx = (float(column) / float(superSize) - 0.5f) / (pixels.width / 2.0f);
        const float dy = (float(row) / float(superSize) - 0.5f) / (pixels.height / 2.0f);
        // Both branches move the picture by -dx, -dy. An orthographic w is 1, so the translation
        // column does it; in a GL perspective matrix w is -z, so the term added to the z column
        // turns into -dx after the divide.
        if (camera->GetOrthographic()) {
            projection.Get(0, 3) -= dx;
            projection.Get(1, 3) -= dy;
        } else {
            projection.Get(0, 2) += dx;
            projection.Get(1, 2) += dy;
        }
        camera->SetProjectionMatrix(projection);
    }
    // The GUI repaints after the cameras so that it lands on top of their picture; no shift is
    // applied to it here.
    GetRenderManager().RenderCameras();
    if (PlayerLoopCallback repaint = GetPlayerLoopEngineHooks().GUIRepaint)
        repaint();
}

// Undoes begin from the saved state; textures and cameras that no longer exist are passed over.
void EndSuperSize()
{
    Texture::SetGlobalAnisoLimits(s_State.minAniso, s_State.maxAniso);
    for (const RememberedTexture& remembered : s_State.textures)
        if (Object* object = InstanceIDMap::Lookup(remembered.instanceID)) {
            Texture& texture = *static_cast<Texture*>(object);
            texture.SetMipMapBias(remembered.mipBias);
            texture.ApplySettings();
        }
    for (const RememberedCamera& remembered : s_State.cameras)
        if (Camera* camera = static_cast<Camera*>(InstanceIDMap::Lookup(remembered.instanceID))) {
            camera->SetNormalizedViewportRect(remembered.viewport);
            // The passes left an explicit matrix on every camera. One that had none of its own is
            // reset rather than given the saved matrix, which would pin its projection.
            if (remembered.implicitProjection)
                camera->ResetProjectionMatrix();
            else
                camera->SetProjectionMatrix(remembered.projection);
        }
    s_State = SuperSizeState();
}

}  // namespace

void InstallScreenshotSuperSize()
{
    ScreenshotSuperSizeRendering rendering;
    rendering.begin = BeginSuperSize;
    rendering.render = RenderShifted;
    rendering.end = EndSuperSize;
    SetScreenshotSuperSizeRendering(rendering);
}
