// The default engine interface: the class registry and the live objects of the object model.
// Script components, script assets and the preload thread answer "nothing" until the
// subsystems that own them install a fuller interface.
#include "Runtime/Mono/ScriptingEngineInterface.h"

#include <algorithm>

#include "Runtime/Core/Containers/dynamic_array.h"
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
    int GetScriptExecutionOrder(int) override { return 0; }
    void ReleaseScriptComponentInstance(int) override {}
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
    void StopPreloadingForReload() override {}
    void SetSocketSecurityEnabled(bool) override {}
    bool GetScriptAssetInfo(int, ScriptAssetInfo&) override { return false; }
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
