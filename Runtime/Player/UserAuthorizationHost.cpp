// The player's user-authorization host: the pending request's operation and the one that is done
// at once, and the dialog object the GUI dispatch shows while a request waits.
#include "Runtime/Player/UserAuthorizationHost.h"

#include "Runtime/Core/Authorization/UserAuthorizationManager.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectCreation.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Serialization/BuiltinResourceManager.h"

namespace {

// One string serves as the class name looked up in the scripting manager, the built-in resource's
// name and the component name given to CreateGameObject, so all three must keep matching.
const char* const kDialogScriptName = "UserAuthorizationDialog";
/// Kept out of the hierarchy's listings.
const int kDialogHideFlags = 1;

// Keeps no state of its own: IsDone asks the manager afresh on each call, so the operation turns
// done as soon as no request is pending. Progress stays 0 even then, so completion can be told
// only from IsDone.
class UserAuthorizationManagerOperation : public AsyncOperation {
public:
    bool IsDone() const override { return !GetUserAuthorizationManager().IsRequestPending(); }
    float GetProgress() const override { return 0.0f; }
};

class UserAuthorizationManagerErrorOperation : public AsyncOperation {
public:
    bool IsDone() const override { return true; }
    float GetProgress() const override { return 0.0f; }
};

// Callers hold the dialog by instance ID and resolve it anew each time, so an ID that no longer
// resolves gives null instead of a stale pointer. The class check is what makes the static_cast
// valid.
GameObject* DialogObject(int32_t instanceID)
{
    Object* object = InstanceIDMap::Lookup(instanceID);
    return object != nullptr && object->IsDerivedFrom(GameObject::kClassID) ? static_cast<GameObject*>(object)
                                                                              : nullptr;
}

// Takes the first MonoBehaviour in component order, which suits a dialog created with a single
// script. Null covers both a missing dialog and one without a script.
MonoBehaviour* DialogScript(int32_t instanceID)
{
    GameObject* dialog = DialogObject(instanceID);
    if (dialog == nullptr)
        return nullptr;
    for (int i = 0; i < dialog->GetComponentCount(); ++i)
        if (dialog->GetComponentClassIDAtIndex(i) == kMonoBehaviourClassID)
            return static_cast<MonoBehaviour*>(dialog->GetComponentPtrAtIndex(i));
    return nullptr;
}

// The dialog's script is a built-in one: the scripting manager learns it by name, as it knows
// the level's scripts, so that the dialog's components can be given by name.
void MakeDialogScriptKnown()
{
    // A nonzero lookup result means the script is already registered, so later requests neither
    // load nor register it again.
    ScriptingManager* scripting = FindScriptingManager();
    if (scripting == nullptr || scripting->FindMonoScriptByClassName(kDialogScriptName) != 0)
        return;
    Object* script = GetBuiltinResourceManager().GetResource(MonoScript::kClassID, kDialogScriptName);
    if (script == nullptr) {
        ErrorString("The built-in user-authorization dialog script could not be loaded: no dialog is shown");
        return;
    }
    scripting->RegisterMonoScript(script->GetInstanceID());
}

class PlayerUserAuthorizationHost : public UserAuthorizationHost {
public:
    // The cast to AsyncOperation* comes before the conversion to void*, because the methods below
    // cast the void* straight back to AsyncOperation*; both ends must name the same type.
    void* CreatePendingOperation() override { return static_cast<AsyncOperation*>(new UserAuthorizationManagerOperation()); }
    void* CreateErrorOperation() override
    {
        return static_cast<AsyncOperation*>(new UserAuthorizationManagerErrorOperation());
    }
    void RetainOperation(void* operation) override { static_cast<AsyncOperation*>(operation)->Retain(); }
    void ReleaseOperation(void* operation) override { static_cast<AsyncOperation*>(operation)->Release(); }
    void InvokeCompletion(void* operation) override
    {
        static_cast<AsyncOperation*>(operation)->InvokeCompletionCallback();
    }

    int32_t CreateDialog() override
    {
        // Must precede CreateGameObject, which is given the script by name only.
        MakeDialogScriptKnown();
        GameObject* dialog = CreateGameObject("", "Transform", kDialogScriptName, nullptr);
        if (dialog == nullptr)
            return 0;
        dialog->SetHideFlags(kDialogHideFlags);
        return dialog->GetInstanceID();
    }
    bool DialogExists(int32_t instanceID) override { return DialogObject(instanceID) != nullptr; }
    void DestroyDialog(int32_t instanceID) override { DestroyObjectImmediateChecked(DialogObject(instanceID)); }
    // The pointer leaves as an Object*, so whoever receives the void* must cast it back to
    // Object*, not to MonoBehaviour*.
    void* GetDialogScript(int32_t instanceID) override { return static_cast<Object*>(DialogScript(instanceID)); }
    bool IsDialogHandlingEvent(int32_t instanceID) override
    {
        // True only inside script GUI (depth above 0) and while the current control ID list is the
        // dialog script's own. The lists are compared by address, so another behaviour's GUI event
        // gives false even while the dialog exists.
        MonoBehaviour* script = DialogScript(instanceID);
        GUIState* state = GetGUIStatePtr();
        return script != nullptr && state != nullptr && state->scriptGUIDepth > 0 &&
               state->currentIDList == &script->GetGUIControlIDList();
    }
};

}  // namespace

void InstallUserAuthorizationHost(bool install)
{
    // Being static, the host outlives this call, so the pointer handed to the manager stays valid
    // until it is detached.
    static PlayerUserAuthorizationHost s_Host;
    UserAuthorizationManager& manager = GetUserAuthorizationManager();
    if (install)
        manager.SetHost(&s_Host);
    else
        manager.DetachHost();
}

bool IsUserAuthorizationDialogAnswering()
{
    return GetUserAuthorizationManager().IsDialogAnswering();
}
