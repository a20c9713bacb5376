// The bridge's side of the object model's script-component support.
#include "Runtime/Mono/ScriptComponentBridge.h"

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Objects/Component.h"

namespace {

// Classes cross the bridge as untyped pointers, so nothing checks that a pointer passed in really
// is a class.
ScriptingClassPtr AsClass(void* klass)
{
    return static_cast<ScriptingClassPtr>(klass);
}

// The class ID must be exactly MonoBehaviour's for the static cast to be valid. Other components
// give null, which the functions below treat as having no script.
MonoBehaviour* AsScriptComponent(Component& component)
{
    return component.GetClassID() == MonoBehaviour::kClassID ? static_cast<MonoBehaviour*>(&component) : nullptr;
}

MonoScript* ScriptOfClass(ScriptingClassPtr klass)
{
    ScriptingManager* manager = FindScriptingManager();
    if (manager == nullptr || klass == nullptr)
        return nullptr;
    return PPtr<MonoScript>(manager->FindMonoScriptForClass(klass));
}

// Calls one of the engine's attribute helpers with the class's type object.
ScriptingObjectPtr CallAttributeHelper(ScriptingMethodPtr helper, ScriptingClassPtr klass)
{
    if (helper == nullptr || klass == nullptr)
        return nullptr;
    ScriptingInvocation invocation(helper);
    invocation.logException = true;
    invocation.arguments.AddObject(GetSystemTypeOfClass(klass));
    // The exception stops in this local variable: callers get only the returned object and cannot
    // tell that the helper threw.
    ScriptingExceptionPtr exception = nullptr;
    return invocation.Invoke(&exception);
}

}  // namespace

namespace ScriptComponentBridge {

void* GetScriptClass(Component& component)
{
    MonoBehaviour* behaviour = AsScriptComponent(component);
    // Null means either a component that is not a script or a script component without a class.
    return behaviour != nullptr ? behaviour->GetClass() : nullptr;
}

bool IsSameOrSubclass(void* klass, void* base)
{
    return klass != nullptr && base != nullptr && ScriptingClassIsSubclassOf(AsClass(klass), AsClass(base));
}

EngineString GetClassName(void* klass)
{
    return klass != nullptr ? EngineString(GetScriptingClassName(AsClass(klass))) : EngineString();
}

EngineString GetNamespace(void* klass)
{
    return klass != nullptr ? EngineString(GetScriptingClassNamespace(AsClass(klass))) : EngineString();
}

void* GetScriptingClassForClassID(int classID)
{
    ScriptingManager* manager = FindScriptingManager();
    return manager != nullptr ? manager->GetClassForClassID(classID) : nullptr;
}

void* FindScriptClassByName(const char* name)
{
    ScriptingManager* manager = FindScriptingManager();
    MonoScript* script = manager != nullptr ? static_cast<MonoScript*>(PPtr<MonoScript>(manager->FindMonoScriptByClassName(name))) : nullptr;
    return script != nullptr ? script->GetClass() : nullptr;
}

bool GetScriptInfo(void* klass, EngineString& scriptName, EngineString& recordedClassName, int& validityCode,
                   bool& isEditorScript)
{
    MonoScript* script = ScriptOfClass(AsClass(klass));
    // On this path the output parameters are left untouched, so callers may read them only after
    // true.
    if (script == nullptr)
        return false;
    scriptName = script->GetName();
    recordedClassName = script->GetScriptClassName();
    // The kind becomes the validity code, with one exception: 0 (behaviour) stays 0 and -4
    // (abstract) stays -4, but 1 (script object) turns into -2 (not derived).
    const int kind = script->GetScriptKind();
    // Only behaviours go on game objects; a script object's class is refused like any other.
    validityCode = kind == kScriptKindMonoBehaviour ? 0 : (kind == kScriptKindScriptableObject ? kScriptKindNotDerived : kind);
    isEditorScript = script->IsEditorScript();
    return true;
}

void* GetParentTypeDisallowingMultipleInclusion(void* klass)
{
    ScriptingManager* manager = FindScriptingManager();
    if (manager == nullptr)
        return nullptr;
    ScriptingObjectPtr type =
        CallAttributeHelper(manager->GetCommonClasses().getParentTypeDisallowingMultipleInclusion, AsClass(klass));
    // Null covers a missing manager or helper as well as a class without such a parent type, so
    // callers cannot tell these apart.
    return type != nullptr ? GetScriptingTypeOfSystemType(type) : nullptr;
}

// Found types are appended; what the vector already holds stays in place, and nothing is added
// without a manager.
void GetRequiredComponents(void* klass, std::vector<void*>& out)
{
    ScriptingManager* manager = FindScriptingManager();
    if (manager == nullptr)
        return;
    // The helper's result is taken as an array without a check, so the managed method must return
    // an array of type objects. A null result counts as size zero and skips the loop.
    ScriptingArrayPtr types = reinterpret_cast<ScriptingArrayPtr>(
        CallAttributeHelper(manager->GetCommonClasses().getRequiredComponents, AsClass(klass)));
    for (int i = 0; i < GetScriptingArraySizeOrZero(types); ++i)
    {
        ScriptingObjectPtr type = GetScriptingArrayElement<ScriptingObjectPtr>(types, i);
        // Null elements and types that do not resolve are left out, so the vector may grow by less
        // than the array's size: an array of A, null and B adds two entries.
        if (ScriptingTypePtr required = type != nullptr ? GetScriptingTypeOfSystemType(type) : nullptr)
            out.push_back(required);
    }
}

void BindScript(Component& component, void* klass)
{
    MonoBehaviour* behaviour = AsScriptComponent(component);
    if (behaviour == nullptr || klass == nullptr)
        return;
    MonoScript* script = ScriptOfClass(AsClass(klass));
    // A script is created only when the lookup finds none, so a class that already has one keeps
    // sharing it between its components. Setting the script comes last, when one of the two ways
    // has supplied it.
    if (script == nullptr)
        script = CreateMonoScriptForClass(AsClass(klass));
    behaviour->SetScript(PPtr<MonoScript>(script));
}

bool IsDestructionBegun(Component& component)
{
    MonoBehaviour* behaviour = AsScriptComponent(component);
    // A component that is not a script answers false even if it is being destroyed, so the result
    // says something only about script components.
    return behaviour != nullptr && behaviour->IsDestroying();
}

}  // namespace ScriptComponentBridge
