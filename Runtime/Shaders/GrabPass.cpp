/*
 * Copies the current target into a temporary texture and publishes it in the global sheet, with a
 * matrix that projects eye-space positions onto it. Named grabs are shared by name, while the
 * unnamed one is replaced on each capture. Both are held here until ReleaseGrabTextures hands them
 * back through the installed services, which therefore must still be installed at that time.
 */
#include "Runtime/Shaders/GrabPass.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GlobalPropertySheet.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Textures/GLTextureSettings.h"
#include "Runtime/Textures/Texture.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {
GrabPassServices* s_Services = nullptr;
Texture* s_UnnamedGrab = nullptr;
std::vector<std::pair<ShaderPropertyID, Texture*>> s_NamedGrabs;

ShaderPropertyID DefaultGrabTextureID()
{
    static const ShaderPropertyID s_ID = GetShaderPropertyID("_GrabTexture");
    return s_ID;
}

// Halves round upwards, also below zero: 2.5 gives 3 and -2.5 gives -2.
int RoundToInt(float value)
{
    return int(std::floor(value + 0.5f));
}

Texture* FindNamedGrab(ShaderPropertyID id)
{
    for (const auto& grab : s_NamedGrabs)
        if (grab.first == id)
            return grab.second;
    return nullptr;
}
}

void SetGrabPassServices(GrabPassServices* services)
{
    s_Services = services;
}

GrabPassServices* GetGrabPassServices()
{
    return s_Services;
}

// After the divide by w the bias maps -1..1 to 0..1. For y = 1 the result is 1 with flipY and 0
// without it.
Matrix4x4f ComputeGrabTextureMatrix(const Matrix4x4f& projection, bool flipY)
{
    Matrix4x4f bias;
    bias.SetIdentity();
    bias.Get(0, 0) = 0.5f;
    bias.Get(0, 3) = 0.5f;
    bias.Get(1, 1) = flipY ? 0.5f : -0.5f;
    bias.Get(1, 3) = 0.5f;
    bias.Get(2, 2) = 0.5f;
    bias.Get(2, 3) = 0.5f;
    bias *= projection;
    return bias;
}

void GrabPassCapture(const Quelmar::Pass& pass)
{
    GrabCameraInfo camera;
    if (s_Services == nullptr || !s_Services->GetCurrentCamera(camera))
        return;
    int width = camera.targetWidth, height = camera.targetHeight;
    if (width <= 0 || height <= 0) {
        width = RoundToInt(camera.pixelRect.width);
        height = RoundToInt(camera.pixelRect.height);
    }
    const int colorFormat = camera.hdr ? kGrabHDRColorFormat : kGrabColorFormat;
    const ShaderPropertyID named = pass.GetGrabTextureName();
    Texture* texture = nullptr;
    if (named != kNoShaderPropertyID) {
        // The first capture under a name serves later passes of that name until the textures are
        // released or reset.
        if (FindNamedGrab(named) != nullptr)
            return;
        texture = s_Services->GetTemporaryTexture(width, height, kGrabDepthFormat, colorFormat);
        if (texture == nullptr)
            return;
        s_NamedGrabs.emplace_back(named, texture);
    } else {
        if (s_UnnamedGrab != nullptr)
            s_Services->ReleaseTemporaryTexture(s_UnnamedGrab);
        s_UnnamedGrab = texture = s_Services->GetTemporaryTexture(width, height, kGrabDepthFormat, colorFormat);
        if (texture == nullptr)
            return;
    }

    const int x = RoundToInt(camera.grabRect.x), y = RoundToInt(camera.grabRect.y);
    // Rounding the edges rather than the size keeps adjoining rectangles flush: x = 10.4 and width
    // 10.4 give edges 10 and 21, so 11 pixels, where the rounded width would be 10.
    const int right = RoundToInt(camera.grabRect.GetXMax()), top = RoundToInt(camera.grabRect.GetYMax());
    s_Services->GrabIntoTexture(texture, x, y, right - x, top - y);
    texture->SetFilterMode(kTexFilterBilinear);

    Quelmar::PropertySheet* global = GetGlobalProperties();
    if (global == nullptr)
        return;
    const FastPropertyName published(named != kNoShaderPropertyID ? named : DefaultGrabTextureID());
    // This resets the entry's matrix to identity, so it has to run before SetMatrix below.
    SetGlobalTextureWithScaleOffset(published, texture);
    SheetTextureEntry* entry = global->GetTextureEntry(published);
    if (entry == nullptr)
        return;
    // Only the device's projection inversion turns the Y scale positive: the devices keep no second
    // projection-flip flag, since the OpenGL ES devices never flip their render targets.
    GfxDevice* device = GetGfxDevice();
    const bool flipY = device != nullptr && device->GetInvertProjectionMatrixFlag();
    entry->SetMatrix(ComputeGrabTextureMatrix(camera.projection, flipY));
    entry->SetTexGen(kGrabTexGenMode);
}

void ReleaseGrabTextures()
{
    if (s_Services != nullptr) {
        if (s_UnnamedGrab != nullptr)
            s_Services->ReleaseTemporaryTexture(s_UnnamedGrab);
        for (const auto& grab : s_NamedGrabs)
            s_Services->ReleaseTemporaryTexture(grab.second);
    }
    ResetGrabTextures();
}

void ResetGrabTextures()
{
    s_UnnamedGrab = nullptr;
    s_NamedGrabs.clear();
}
