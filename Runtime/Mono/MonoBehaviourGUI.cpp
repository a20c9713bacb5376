// A script behaviour as a GUI listener: one run of its "OnGUI" for the GUI state's current
// event, framed by the clip stack, the GUI state and the scripting layer's GUI frame.
#include "Runtime/IMGUI/GUIClip.h"
#include "Runtime/IMGUI/GUIControlIDList.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingExceptionLog.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/MonoIncludes.h"

namespace {

/// "EndGUIFromException" accepted the exception (a boxed true).
bool EndGUIFromException(const CommonScriptingClasses& common, ScriptingExceptionPtr exception)
{
    // Without the handler the exception counts as not accepted, so DoGUI logs it.
    if (common.endGUIFromException == nullptr)
        return false;
    ScriptingInvocation invocation(common.endGUIFromException);
    invocation.arguments.AddObject(reinterpret_cast<ScriptingObjectPtr>(exception));
    ScriptingExceptionPtr nested = nullptr;
    // A handler that throws has not accepted either, so the script's own exception still reaches
    // the log.
    return invocation.InvokeBoolean(&nested) && nested == nullptr;
}

} // namespace

GUIControlIDList& MonoBehaviour::GetGUIControlIDList()
{
    // Made once and kept, so each run of DoGUI gives the GUI state the same list.
    if (m_GUIIDList == nullptr)
        m_GUIIDList = new GUIControlIDList();
    return *m_GUIIDList;
}

bool MonoBehaviour::DoGUI(int layoutMode, int skinMode)
{
    ScriptingObjectPtr instance = GetInstance();
    ScriptingMethodPtr onGUI = GetMethod(kGUISlot);
    ScriptingManager* manager = FindScriptingManager();
    // Tested before any frame is opened, so this return has nothing to close.
    if (instance == nullptr || onGUI == nullptr || manager == nullptr)
        return false;
    const CommonScriptingClasses& common = manager->GetCommonClasses();
    GUIState& state = GetGUIState();
    // The caller must have set a current event. Being a reference, it lets the final test below
    // see what the script did to the event.
    InputEvent& event = *state.currentEvent;
    GUIClip::BeginScriptGUI(event);
    state.BeginScriptGUI(GetGUIControlIDList());
    if (common.beginGUI != nullptr) {
        ScriptingInvocation begin(common.beginGUI);
        begin.arguments.AddInt(skinMode);
        begin.arguments.AddInt(GetInstanceID());
        begin.arguments.AddInt(layoutMode);
        // An exception here does not stop the run; OnGUI is still called.
        begin.logException = true;
        begin.InvokeChecked();
    }
    ScriptingInvocation call(onGUI);
    call.object = instance;
    call.context = GetInstanceID();
    // Not logged by the call itself, because EndGUIFromException gets the exception first and may
    // accept it.
    call.logException = false;
    ScriptingExceptionPtr exception = nullptr;
    call.Invoke(&exception);
    // After a throw endGUI is not called and the clip stack closes through its exception variant.
    // Both native frames are still closed, and the result is false even when the script had
    // already used the event.
    if (exception != nullptr) {
        const bool accepted = EndGUIFromException(common, exception);
        GUIClip::EndScriptGUIFromException();
        state.EndScriptGUI();
        if (!accepted)
            LogScriptingException(reinterpret_cast<ScriptingObjectPtr>(exception), GetInstanceID(), nullptr);
        return false;
    }
    if (common.endGUI != nullptr) {
        ScriptingInvocation end(common.endGUI);
        end.arguments.AddInt(layoutMode);
        end.logException = true;
        end.InvokeChecked();
    }
    state.EndScriptGUI();
    GUIClip::EndScriptGUI(event);
    return event.type == kInputEventUsed;
}
