// The engine interface of the player: the class registry, the live objects, the script
// components and script assets of the object model, and the runtime's socket-security flag.
#include "Runtime/Mono/ScriptingEngineInterface.h"

#include <algorithm>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/RuntimeAdditions.h"
#include "Runtime/Objects/Object.h"

namespace {

class ObjectModelScriptingEngine : public IScriptingEngineInterface {
public:
    void GetClassIDsDerivedFromObject(std::vector<int>& classIDs) override
    {
        dynamic_array<int> derived;
        Object::FindDerivedClasses(Object::kClassID, derived, false);
        classIDs.assign(derived.begin(), derived.end());
        std::sort(classIDs.begin(), classIDs.end());
    }
    EngineString GetClassName(int classID) override { return Object::ClassIDToString(classID); }
    int GetBaseClassID(int classID) override { return Object::GetSuperClassID(classID); }
    void FindLiveObjectsDerivedFrom(int classID, std::vector<int>& instanceIDs) override
    {
        if (!Object::IsClassIDRegistered(classID))
            return;
        dynamic_array<int32_t> found;
        Object::FindAllDerivedObjects(classID, &found, true);
        instanceIDs.assign(found.begin(), found.end());
    }
    int GetScriptExecutionOrder(int instanceID) override
    {
        MonoBehaviour* behaviour = PPtr<MonoBehaviour>(instanceID);
        MonoScript* script = behaviour != nullptr ? static_cast<MonoScript*>(behaviour->GetScript()) : nullptr;
        return script != nullptr ? script->GetExecutionOrder() : 0;
    }
    void ReleaseScriptComponentInstance(int instanceID) override
    {
        if (MonoBehaviour* behaviour = PPtr<MonoBehaviour>(instanceID))
            behaviour->ReleaseScriptInstance();
    }
    void DetachAllScriptingWrappers() override
    {
        dynamic_array<Object*> objects;
        Object::FindObjectsOfClass(Object::kClassID, &objects, false);
        for (Object* object : objects)
        {
            if (object->GetCachedScriptingObject() != nullptr)
                object->SetCachedScriptingObject(nullptr);
        }
    }
    // The player loads its assemblies once, from the global managers' load at start-up, before
    // any asynchronous operation can be queued or the preload thread started: there is nothing
    // to wait for or stop (nothing in the player reloads them later).
    void StopPreloadingForReload() override {}
    void SetSocketSecurityEnabled(bool enabled) override { ::SetSocketSecurityEnabled(enabled); }
    bool GetScriptAssetInfo(int instanceID, ScriptAssetInfo& info) override
    {
        MonoScript* script = PPtr<MonoScript>(instanceID);
        if (script == nullptr)
            return false;
        info.className = script->GetScriptClassName();
        info.scriptClass = script->GetClass();
        return true;
    }
};

ObjectModelScriptingEngine s_ObjectModelInterface;
IScriptingEngineInterface* s_Interface = &s_ObjectModelInterface;

}

IScriptingEngineInterface& GetScriptingEngineInterface()
{
    return *s_Interface;
}

void SetScriptingEngineInterface(IScriptingEngineInterface* engineInterface)
{
    s_Interface = engineInterface != nullptr ? engineInterface : &s_ObjectModelInterface;
}
