/*
 * Lets grab passes capture from whichever camera the render manager holds as current. One static
 * service object is installed and removed by the two functions at the end. A grab asks it for the
 * camera's target size, rectangle and matrices, takes a texture from the render-texture pool,
 * copies pixels into it and later hands it back to the pool. The object keeps no state of its own,
 * so its answers depend on the current camera and the active render texture at the time of the
 * call.
 */
#include "Runtime/Camera/CameraGrabPassServices.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Shaders/GrabPass.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/RenderTexturePool.h"

namespace {
class CameraGrabPassServices final : public GrabPassServices {
public:
    bool GetCurrentCamera(GrabCameraInfo& info) override
    {
        Camera* camera = GetRenderManager().GetCurrentCamera();
        if (camera == nullptr)
            return false;
        // With no active render texture the two target sizes are left as the caller set them.
        if (RenderTexture* active = RenderTexture::GetActive()) {
            info.targetWidth = active->GetWidth();
            info.targetHeight = active->GetHeight();
        }
        info.pixelRect = camera->GetPixelRect(false);
        // A camera drawing into a texture of its own grabs all of it; a screen camera its viewport.
        const RenderTexture* own = dynamic_cast<const RenderTexture*>(camera->GetCurrentTargetTexture());
        if (own != nullptr)
            info.grabRect = Rectf(0.0f, 0.0f, float(own->GetWidth()), float(own->GetHeight()));
        else
            info.grabRect = info.pixelRect;
        info.hdr = camera->GetHDR();
        info.projection = camera->GetProjectionMatrix();
        return true;
    }
    Texture* GetTemporaryTexture(int width, int height, int depthFormat, int colorFormat) override
    {
        // The pointer form of the pool lookup is tested, so a grab without a pool gets null and a
        // release does nothing.
        RenderTexturePool* pool = GetRenderTexturePoolPtr();
        if (pool == nullptr)
            return nullptr;
        return pool->GetTemporary(width, height, depthFormat, colorFormat, 0, kRTReadWriteDefault, 1);
    }
    void ReleaseTemporaryTexture(Texture* texture) override
    {
        RenderTexturePool* pool = GetRenderTexturePoolPtr();
        if (pool != nullptr)
            pool->ReleaseTemporary(static_cast<RenderTexture*>(texture));
    }
    void GrabIntoTexture(Texture* texture, int x, int y, int width, int height) override
    {
        // The cast is unchecked: the texture must be a render texture, as those from
        // GetTemporaryTexture are.
        RenderTexture& target = static_cast<RenderTexture&>(*texture);
        target.GrabPixels(x, y, width, height);
        target.CorrectVerticalTexelSize(false);
    }
};

CameraGrabPassServices s_Services;
}

void InstallCameraGrabPassServices()
{
    SetGrabPassServices(&s_Services);
}

void RemoveCameraGrabPassServices()
{
    if (GetGrabPassServices() == &s_Services)
        SetGrabPassServices(nullptr);
}
