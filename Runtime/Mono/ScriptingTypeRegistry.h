// Managed classes found by (assembly, namespace, name) once and remembered, misses included,
// until the next clear. Lookups may come from any attached thread (types are also looked up by
// name on the loading thread), so one recursive mutex guards the cache, held over the
// provider's lookup so that each class is asked for once.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "Runtime/Core/Threads/Mutex.h"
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
    Mutex m_Mutex;
};
