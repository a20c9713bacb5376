/*
 * Connects the player loop to the top-level canvases. InstallCanvasLoopHooks passes three
 * functions to a stored installer, and each of them walks the live root list, the two drawing ones
 * after writing their depth-test mode to the global sheet.
 */
#include "Runtime/Canvas/CanvasFrameHooks.h"

#include "Runtime/Canvas/Canvas.h"
#include "Runtime/Canvas/RootCanvasList.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GlobalPropertySheet.h"
#include "Runtime/Shaders/PropertySheet.h"

const char* const kGUIZTestModeProperty = "orvel_GUIZTestMode";

namespace {
CanvasLoopHookInstaller s_Installer = nullptr;

void SetGUIZTestMode(float mode)
{
    // Looked up each time: the name table may be rebuilt while the process lives.
    if (Quelmar::PropertySheet* globals = GetGlobalProperties())
        globals->SetFloat(FastPropertyName(kGUIZTestModeProperty), mode);
}

/// Calls the function for each listed canvas, by index into the live list (which the calls
/// may change).
template <class Function>
void ForEachRootCanvas(Function function)
{
    RootCanvasList* roots = GetRootCanvasList();
    // The size is read again on each pass, so a list that shrinks during a call is not indexed
    // past its new end.
    for (size_t i = 0; roots != nullptr && i < roots->GetCanvases().size(); ++i)
        function(*roots->GetCanvases()[i]);
}
}

void SetCanvasLoopHookInstaller(CanvasLoopHookInstaller installer)
{
    s_Installer = installer;
}

void InstallCanvasLoopHooks(bool install)
{
    // The request is not remembered: an installer set later receives nothing until the next call.
    if (s_Installer == nullptr)
        return;
    // The pointers start null, so with install false the installer receives three nulls.
    CanvasLoopHooks hooks;
    if (install)
    {
        hooks.layoutRootCanvases = LayoutRootCanvases;
        hooks.queueCameraCanvases = QueueCameraCanvases;
        hooks.drawOverlayCanvases = DrawOverlayCanvases;
    }
    s_Installer(hooks);
}

void LayoutRootCanvases()
{
    ForEachRootCanvas([](Canvas& canvas) { canvas.UpdateScreenLayout(); });
}

void QueueCameraCanvases()
{
    SetGUIZTestMode(kGUIZTestModeCameras);
    ForEachRootCanvas([](Canvas& canvas) {
        if (canvas.GetRenderMode() == kCanvasRenderCamera)
            canvas.QueueCameraDraws(nullptr);
    });
}

void DrawOverlayCanvases()
{
    // Comes before the loop because DrawOverlay draws at once, and a mode set later would miss
    // those draws.
    SetGUIZTestMode(kGUIZTestModeOverlay);
    ForEachRootCanvas([](Canvas& canvas) {
        if (canvas.GetRenderMode() == kCanvasRenderOverlay)
            canvas.DrawOverlay();
    });
}
