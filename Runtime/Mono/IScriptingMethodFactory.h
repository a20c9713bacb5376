// How the method registry makes and destroys method records.
#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

class IScriptingMethodFactory {
public:
    virtual ~IScriptingMethodFactory() {}
    /// The first of the class's own methods named `name` that satisfies the flags, as a new record.
    virtual ScriptingMethodPtr FindMethod(ScriptingClassPtr klass, const char* name, int flags) = 0;
    /// A new record for the runtime method, or null when its signature cannot be read.
    virtual ScriptingMethodPtr CreateMethod(ScriptingRuntimeMethodPtr method) = 0;
    /// Null is ignored.
    virtual void DestroyMethod(ScriptingMethodPtr method) = 0;
};
