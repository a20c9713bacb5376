/*
 * Connects the GUI core to the player by filling tables of function pointers and handing the shell
 * one event target. Mouse events travel from the shell through that target into the GUI's input
 * queue, and the player loop's hooks later send the queued events, repaint and clear the queue.
 * The GUI core calls back through its services table for things such as the target size, the time
 * and the scripting event class. InstallGUIPlayerServices sets up all these links, and undoes them
 * before the GUI manager is destroyed.
 */
#include "Runtime/Player/GUIPlayerServices.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GUIRendering/GUIClipTexture.h"
#include "Runtime/GUIRendering/GUIDrawingPrimitives.h"
#include "Runtime/GUIRendering/GUIMaterials.h"
#include "Runtime/Core/Authorization/UserAuthorizationManager.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIServices.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/InputEventQueue.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/GUIScripting.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerShellInterface.h"
#include "Runtime/Player/TimeManager.h"

namespace {
void MakeMasterEventCurrent()
{
    ScriptingManager* manager = FindScriptingManager();
    // A missing scripting manager and a missing method both end as null here, so the call becomes
    // a no-op.
    ScriptingMethodPtr method = manager != nullptr ? manager->GetCommonClasses().makeMasterEventCurrent : nullptr;
    if (method != nullptr)
        InvokeScriptingMethodWithoutArguments(method, nullptr, 0);
}

// The active render texture is the device's colour target when that is not a display's buffer.
void GUITargetSize(int* width, int* height)
{
    *width = *height = 0;
    GfxDevice* device = GetGfxDevice();
    RenderSurfaceBase* color = device != nullptr ? device->GetActiveRenderColorSurface(0) : nullptr;
    // With a 256 by 128 render texture active the result is 256 and 128. A back buffer, or no
    // colour surface at all, leaves the size to the shell's callback; without that callback it
    // stays 0 by 0.
    if (color != nullptr && !color->backBuffer) {
        *width = color->width;
        *height = color->height;
        return;
    }
    if (GetPlayerShellCallbacks().getScreenSize != nullptr)
        GetPlayerShellCallbacks().getScreenSize(width, height);
}

void ClearInputEventQueue()
{
    if (InputEventQueue* queue = GetInputEventQueuePtr())
        queue->Clear();
}

float GUIRealtime()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? float(time->GetRealtime()) : 0.0f;
}

// The dialog's script component while a user-authorization request waits.
GUIListener* GUIAuthorizationDialog()
{
    Object* dialog = static_cast<Object*>(GetUserAuthorizationManager().UpdateDialog());
    // The class check must come before the downcast, because static_cast does no check of its own.
    // A dialog that is not a script component is reported as none.
    if (dialog == nullptr || !dialog->IsDerivedFrom(MonoBehaviour::kClassID))
        return nullptr;
    return static_cast<MonoBehaviour*>(dialog);
}

void ClearTextFieldInput()
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetTextFieldInput(false);
}

void SendQueuedGUIEvents()
{
    if (GUIManager* manager = GetGUIManagerPtr())
        manager->SendQueuedEvents();
}

void RepaintGUI()
{
    if (GUIManager* manager = GetGUIManagerPtr())
        manager->Repaint();
}
}

void GUIEventQueueShellTarget::Push(const ShellMouseEvent& mouse)
{
    InputEvent event;
    event.type = mouse.type;
    event.mousePosition = Vector2f(mouse.position[0], mouse.position[1]);
    event.delta = Vector2f(mouse.delta[0], mouse.delta[1]);
    event.button = mouse.button;
    event.pressure = mouse.pressure;
    event.clickCount = mouse.clickCount;
    GetInputEventQueue().Push(event);
}

void InstallGUIPlayerServices(bool install)
{
    // Static, because the shell is given its address and goes on using it after this function
    // returns.
    static GUIEventQueueShellTarget s_Target;
    if (install) {
        InitGUIManager();
        GUIServices services;
        services.makeMasterEventCurrent = MakeMasterEventCurrent;
        services.targetSize = GUITargetSize;
        // Adds to the local table, so it has to run before SetGUIServices hands the table over.
        AddGUIRenderingServices(services);
        services.callWindowFunction = CallGUIWindowFunction;
        services.releaseScriptReference = ReleaseGUIScriptReference;
        services.styleOfReference = GUIStyleOfScriptReference;
        services.realtime = GUIRealtime;
        services.authorizationDialog = GUIAuthorizationDialog;
        services.clearTextFieldInput = ClearTextFieldInput;
        SetGUIServices(services);
        SetShellInputEventQueue(&s_Target);
        PlayerLoopEngineHooks& hooks = GetPlayerLoopEngineHooks();
        hooks.ClearInputEventQueue = ClearInputEventQueue;
        hooks.GUISendQueuedEvents = SendQueuedGUIEvents;
        hooks.GUIRepaint = RepaintGUI;
    } else {
        // Teardown runs roughly backwards: the loop hooks and the shell target go first, so
        // neither can reach the GUI while its services are reset and its manager is destroyed
        // last.
        PlayerLoopEngineHooks& hooks = GetPlayerLoopEngineHooks();
        hooks.GUIRepaint = nullptr;
        hooks.GUISendQueuedEvents = nullptr;
        hooks.ClearInputEventQueue = nullptr;
        SetShellInputEventQueue(nullptr);
        SetGUIServices(GUIServices());
        ForgetGUIMaterials();
        ForgetGUIClipTexture();
        CleanupGUIManager();
    }
}
