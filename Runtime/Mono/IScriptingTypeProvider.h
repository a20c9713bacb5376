// How the type registry finds managed classes; the scripting manager of the runtime provides it.
#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

class IScriptingTypeProvider {
public:
    virtual ~IScriptingTypeProvider() {}
    /// Class by (assembly file name, namespace, name), or null.
    virtual ScriptingClassPtr FindClass(const char* assemblyName, const char* nameSpace, const char* className) = 0;
    virtual ScriptingTypePtr TypeFromClass(ScriptingClassPtr klass) = 0;
    virtual void ReleaseType(ScriptingTypePtr type) = 0;
};
