// The method factory of this runtime.
#pragma once

#include "Runtime/Mono/IScriptingMethodFactory.h"

// Searches a class's runtime methods by name and turns a match into a newly allocated record, to
// be given back through DestroyMethod.
class ScriptingMethodFactory_Mono : public IScriptingMethodFactory {
public:
    ScriptingMethodPtr FindMethod(ScriptingClassPtr klass, const char* name, int flags) override;
    ScriptingMethodPtr CreateMethod(ScriptingRuntimeMethodPtr method) override;
    void DestroyMethod(ScriptingMethodPtr method) override;
};
