// Display bindings. The handle is a screen of the published display list; the shell reports a
// handle it does not know and answers zeros, so a script's made-up handle is never dereferenced.
// Without a shell every answer is zero.
#include "Runtime/ScriptBindings/DisplayBindings.h"

#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Player/PlayerShellInterface.h"
#include "Runtime/ScriptBindings/InternalCalls.h"

#include <cstdint>

namespace {

// The managed RenderBuffer: the display calls fill only the native buffer.
struct ScriptingRenderBuffer {
    int32_t m_RenderTextureInstanceID;
    void* m_NativeBuffer;
};

void Display_GetSystemExtImpl(void* screen, int* width, int* height)
{
    *width = 0;
    *height = 0;
    const PlayerShellCallbacks& shell = GetPlayerShellCallbacks();
    if (shell.displaySystemResolution != nullptr)
        shell.displaySystemResolution(screen, width, height);
}

void Display_GetRenderingBuffersImpl(void* screen, ScriptingRenderBuffer* color, ScriptingRenderBuffer* depth)
{
    RenderSurfaceBase* colorSurface = nullptr;
    RenderSurfaceBase* depthSurface = nullptr;
    const PlayerShellCallbacks& shell = GetPlayerShellCallbacks();
    if (shell.displayRenderBuffers != nullptr)
        shell.displayRenderBuffers(screen, &colorSurface, &depthSurface);
    color->m_NativeBuffer = colorSurface;
    depth->m_NativeBuffer = depthSurface;
}

void Display_SetRenderingResolutionImpl(void* screen, int width, int height)
{
    const PlayerShellCallbacks& shell = GetPlayerShellCallbacks();
    if (shell.setDisplayRenderingResolution != nullptr)
        shell.setDisplayRenderingResolution(screen, width, height);
}

void Display_ActivateDisplayImpl(void*) {}

}  // namespace

void RegisterDisplayBindings()
{
    Add("OrvelEngine.Display::ActivateDisplayImpl", reinterpret_cast<const void*>(&Display_ActivateDisplayImpl));
    Add("OrvelEngine.Display::GetRenderingBuffersImpl", reinterpret_cast<const void*>(&Display_GetRenderingBuffersImpl));
    // The rendering size is the system size on this player.
    Add("OrvelEngine.Display::GetRenderingExtImpl", reinterpret_cast<const void*>(&Display_GetSystemExtImpl));
    Add("OrvelEngine.Display::GetSystemExtImpl", reinterpret_cast<const void*>(&Display_GetSystemExtImpl));
    Add("OrvelEngine.Display::SetRenderingResolutionImpl",
        reinterpret_cast<const void*>(&Display_SetRenderingResolutionImpl));
}
