/*
 * Keeps one copy of the installed functions and works out the GUI target size from them, else from
 * the device.
 */
#include "Runtime/IMGUI/GUIServices.h"

#include "Runtime/GfxDevice/GfxDevice.h"

namespace {
GUIServices s_Services;
}

void SetGUIServices(const GUIServices& services)
{
    s_Services = services;
}

const GUIServices& GetGUIServices()
{
    return s_Services;
}

void GetGUITargetSize(int& width, int& height)
{
    // Set first, so with neither an installed function nor a colour surface both stay 0.
    width = height = 0;
    if (s_Services.targetSize != nullptr) {
        s_Services.targetSize(&width, &height);
        return;
    }
    GfxDevice* device = GetGfxDevice();
    RenderSurfaceBase* color = device != nullptr ? device->GetActiveRenderColorSurface(0) : nullptr;
    if (color != nullptr) {
        width = color->width;
        height = color->height;
    }
}
