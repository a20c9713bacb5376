// The object model's script-component support, forwarding to the bridge. This file sees the
// object model's class pointer type only.
#include "Runtime/Mono/ScriptComponentBridge.h"

#include "Runtime/Objects/ScriptComponentSupport.h"

namespace {

class MonoScriptComponentSupport : public ScriptComponentSupport {
public:
    ScriptingClassPtr GetScriptClass(Component& component) override
    {
        return ScriptComponentBridge::GetScriptClass(component);
    }
    bool IsSameOrSubclass(ScriptingClassPtr klass, ScriptingClassPtr base) override
    {
        return ScriptComponentBridge::IsSameOrSubclass(klass, base);
    }
    EngineString GetClassName(ScriptingClassPtr klass) override { return ScriptComponentBridge::GetClassName(klass); }
    EngineString GetNamespace(ScriptingClassPtr klass) override { return ScriptComponentBridge::GetNamespace(klass); }
    ScriptingClassPtr GetScriptingClassForClassID(int classID) override
    {
        return ScriptComponentBridge::GetScriptingClassForClassID(classID);
    }
    ScriptingClassPtr FindScriptClassByName(const char* name) override
    {
        return ScriptComponentBridge::FindScriptClassByName(name);
    }
    bool GetScriptInfo(ScriptingClassPtr klass, ScriptInfo& out) override
    {
        return ScriptComponentBridge::GetScriptInfo(klass, out.scriptName, out.recordedClassName, out.validityCode,
                                                    out.isEditorScript);
    }
    ScriptingClassPtr GetParentTypeDisallowingMultipleInclusion(ScriptingClassPtr klass) override
    {
        return ScriptComponentBridge::GetParentTypeDisallowingMultipleInclusion(klass);
    }
    void GetRequiredComponents(ScriptingClassPtr klass, std::vector<ScriptingClassPtr>& out) override
    {
        ScriptComponentBridge::GetRequiredComponents(klass, out);
    }
    void BindScript(Component& component, ScriptingClassPtr klass) override
    {
        ScriptComponentBridge::BindScript(component, klass);
    }
    bool IsDestructionBegun(Component& component) override
    {
        return ScriptComponentBridge::IsDestructionBegun(component);
    }
};

MonoScriptComponentSupport s_Support;

}  // namespace

void InstallScriptComponentSupport()
{
    SetScriptComponentSupport(&s_Support);
}

void RemoveScriptComponentSupport()
{
    if (GetScriptComponentSupport() == &s_Support)
        SetScriptComponentSupport(nullptr);
}
