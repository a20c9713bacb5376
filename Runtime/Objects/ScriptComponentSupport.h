// What adding and removing components needs of the scripting runtime: script classes with their
// script assets, the managed attribute queries (required types, one-per-object ancestry) and
// binding a new script component. The scripting bridge installs an implementation when the
// runtime starts; without one, class 114 has no script to add and scripts constrain nothing.
#pragma once

#include <vector>

#include "Runtime/Core/Strings/EngineString.h"

class Component;

/// A class of the scripting runtime, opaque to the object model. Named apart from the
/// runtime's own ScriptingClassPtr so both headers can meet in one file.
typedef void* ScriptClassHandle;

class ScriptComponentSupport {
public:
    virtual ~ScriptComponentSupport() = default;

    /// The script class of a script component (class 114); null for native components.
    virtual ScriptClassHandle GetScriptClass(Component& component) = 0;
    /// The class or one of its ancestors is `base`.
    virtual bool IsSameOrSubclass(ScriptClassHandle klass, ScriptClassHandle base) = 0;
    /// The class name without its namespace.
    virtual EngineString GetClassName(ScriptClassHandle klass) = 0;
    /// The namespace; empty when there is none.
    virtual EngineString GetNamespace(ScriptClassHandle klass) = 0;
    /// The managed class that stands for a native class ID; null when there is none.
    virtual ScriptClassHandle GetScriptingClassForClassID(int classID) = 0;
    /// A script class of that name that has a script asset; null when there is none.
    virtual ScriptClassHandle FindScriptClassByName(const char* name) = 0;

    /// Whether the class has a script asset; when it has, its name, the name of the class it
    /// records, its validity code (0 usable) and whether it is an editor script.
    struct ScriptInfo {
        EngineString scriptName;
        EngineString recordedClassName;
        int validityCode = 0;
        bool isEditorScript = false;
    };
    virtual bool GetScriptInfo(ScriptClassHandle klass, ScriptInfo& out) = 0;
    /// The class of the class's ancestry that allows one instance per game object, or null.
    virtual ScriptClassHandle GetParentTypeDisallowingMultipleInclusion(ScriptClassHandle klass) = 0;
    /// The types the class requires, in order.
    virtual void GetRequiredComponents(ScriptClassHandle klass, std::vector<ScriptClassHandle>& out) = 0;

    /// Binds the class (through its script asset when it has one) to a new script component.
    virtual void BindScript(Component& component, ScriptClassHandle klass) = 0;
    /// Whether the script component's own destruction has begun.
    virtual bool IsDestructionBegun(Component& component) = 0;
};

/// The installed support, or null.
ScriptComponentSupport* GetScriptComponentSupport();
void SetScriptComponentSupport(ScriptComponentSupport* support);
