/*
 * Converts a float rectangle to whole pixels and passes it to the current device.
 */
#include "Runtime/GfxDevice/GLViewport.h"

#include <cmath>

#include "Runtime/GfxDevice/GfxDevice.h"

namespace {
int RoundSize(float size)
{
    // A width of 99.6 becomes 100.1, then 100; -3 becomes -2.5, then 0.
    float rounded = size + 0.5f;
    return rounded > 0.0f ? static_cast<int>(static_cast<unsigned>(rounded)) : 0;
}
}

void SetGLViewport(const Rectf& rect)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    // Floor keeps negative origins consistent: -1.2 gives -1, where truncating -0.7 would give 0.
    device->SetViewport(static_cast<int>(std::floor(rect.x + 0.5f)), static_cast<int>(std::floor(rect.y + 0.5f)),
                        RoundSize(rect.width), RoundSize(rect.height));
}
