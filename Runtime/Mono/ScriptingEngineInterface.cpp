// The default engine interface: no classes, no objects, no script assets.
#include "Runtime/Mono/ScriptingEngineInterface.h"

namespace {

class EmptyScriptingEngineInterface : public IScriptingEngineInterface {
public:
    void GetClassIDsDerivedFromObject(std::vector<int>&) override {}
    EngineString GetClassName(int) override { return EngineString(); }
    int GetBaseClassID(int) override { return 0; }
    void FindLiveObjectsDerivedFrom(int, std::vector<int>&) override {}
    int GetScriptExecutionOrder(int) override { return 0; }
    void ReleaseScriptComponentInstance(int) override {}
    void DetachAllScriptingWrappers() override {}
    void StopPreloadingForReload() override {}
    void SetSocketSecurityEnabled(bool) override {}
    bool GetScriptAssetInfo(int, ScriptAssetInfo&) override { return false; }
};

EmptyScriptingEngineInterface s_EmptyInterface;
IScriptingEngineInterface* s_Interface = &s_EmptyInterface;

}

IScriptingEngineInterface& GetScriptingEngineInterface()
{
    return *s_Interface;
}

void SetScriptingEngineInterface(IScriptingEngineInterface* engineInterface)
{
    s_Interface = engineInterface != nullptr ? engineInterface : &s_EmptyInterface;
}
