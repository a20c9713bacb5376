// Managed classes found by (assembly, namespace, name) once and remembered, misses included,
// until the next clear. Main thread only.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "Runtime/Mono/ScriptingTypes.h"

class IScriptingTypeProvider;

class ScriptingTypeRegistry {
public:
    explicit ScriptingTypeRegistry(IScriptingTypeProvider* provider);

    /// Null when no such class exists; a miss is remembered until Clear.
    ScriptingTypePtr GetTypeByName(const char* assemblyName, const char* nameSpace, const char* className);
    ScriptingTypePtr GetType(ScriptingClassPtr klass);
    /// The type of the class of a managed System.Type object (null object gives null).
    ScriptingTypePtr GetTypeFromSystemType(ScriptingObjectPtr systemType);
    void Clear();

private:
    typedef std::pair<std::string, std::string> NameKey;
    std::map<NameKey, ScriptingTypePtr> m_TypesByName;
    std::map<ScriptingClassPtr, ScriptingTypePtr> m_TypesByClass;
    IScriptingTypeProvider* m_Provider;
};
