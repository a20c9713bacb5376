// The script-component services the object model asks for, in terms both sides can include:
// the object model names script classes with an opaque pointer, the bridge with the runtime's
// class type, so the two meet here through untyped class pointers.
#pragma once

#include <vector>

#include "Runtime/Core/Strings/EngineString.h"

class Component;

namespace ScriptComponentBridge {
void* GetScriptClass(Component& component);
bool IsSameOrSubclass(void* klass, void* base);
EngineString GetClassName(void* klass);
EngineString GetNamespace(void* klass);
void* GetScriptingClassForClassID(int classID);
void* FindScriptClassByName(const char* name);
/// False when the class has no script asset.
bool GetScriptInfo(void* klass, EngineString& scriptName, EngineString& recordedClassName, int& validityCode,
                   bool& isEditorScript);
void* GetParentTypeDisallowingMultipleInclusion(void* klass);
void GetRequiredComponents(void* klass, std::vector<void*>& out);
/// Binds the class's script asset, made first when the class has none.
void BindScript(Component& component, void* klass);
bool IsDestructionBegun(Component& component);
}  // namespace ScriptComponentBridge

/// Installs the object model's script-component support (class 114's initialise function).
void InstallScriptComponentSupport();
void RemoveScriptComponentSupport();
