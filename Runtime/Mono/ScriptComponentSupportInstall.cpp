// The object model's script-component support, forwarding to the bridge.
#include "Runtime/Mono/ScriptComponentBridge.h"

#include "Runtime/Objects/ScriptComponentSupport.h"

namespace {

// Passes each call from the object model to the bridge function of the same purpose and keeps no
// state of its own. Class handles go through unchanged as the bridge's untyped pointers;
// GetRequiredComponents even hands over the caller's vector, which compiles only while
// ScriptClassHandle is the same type as void*.
class MonoScriptComponentSupport : public ScriptComponentSupport {
public:
    ScriptClassHandle GetScriptClass(Component& component) override
    {
        return ScriptComponentBridge::GetScriptClass(component);
    }
    bool IsSameOrSubclass(ScriptClassHandle klass, ScriptClassHandle base) override
    {
        return ScriptComponentBridge::IsSameOrSubclass(klass, base);
    }
    EngineString GetClassName(ScriptClassHandle klass) override { return ScriptComponentBridge::GetClassName(klass); }
    EngineString GetNamespace(ScriptClassHandle klass) override { return ScriptComponentBridge::GetNamespace(klass); }
    ScriptClassHandle GetScriptingClassForClassID(int classID) override
    {
        return ScriptComponentBridge::GetScriptingClassForClassID(classID);
    }
    ScriptClassHandle FindScriptClassByName(const char* name) override
    {
        return ScriptComponentBridge::FindScriptClassByName(name);
    }
    // Splits the record into four separate references, since the bridge's interface does not use
    // ScriptInfo. The result is false for a class without a script asset.
    bool GetScriptInfo(ScriptClassHandle klass, ScriptInfo& out) override
    {
        return ScriptComponentBridge::GetScriptInfo(klass, out.scriptName, out.recordedClassName, out.validityCode,
                                                    out.isEditorScript);
    }
    ScriptClassHandle GetParentTypeDisallowingMultipleInclusion(ScriptClassHandle klass) override
    {
        return ScriptComponentBridge::GetParentTypeDisallowingMultipleInclusion(klass);
    }
    void GetRequiredComponents(ScriptClassHandle klass, std::vector<ScriptClassHandle>& out) override
    {
        ScriptComponentBridge::GetRequiredComponents(klass, out);
    }
    void BindScript(Component& component, ScriptClassHandle klass) override
    {
        ScriptComponentBridge::BindScript(component, klass);
    }
    bool IsDestructionBegun(Component& component) override
    {
        return ScriptComponentBridge::IsDestructionBegun(component);
    }
};

// The one instance handed to the object model by address. It has static storage, so nobody has to
// delete it.
MonoScriptComponentSupport s_Support;

}  // namespace

// Repeating the call just sets the same pointer again.
void InstallScriptComponentSupport()
{
    SetScriptComponentSupport(&s_Support);
}

// Clears the support only while it is still this one; support installed by someone else in the
// meantime stays in place.
void RemoveScriptComponentSupport()
{
    if (GetScriptComponentSupport() == &s_Support)
        SetScriptComponentSupport(nullptr);
}
