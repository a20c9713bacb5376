// Managed methods found once by class and name and remembered as records, failed lookups
// included, until the next clear (assembly reload, manager destruction). Lookups may come from
// any attached thread (script caches are also built on the loading thread), so one recursive
// mutex guards the cache; clearing happens on the main thread while no other thread looks up.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Mono/ScriptingTypes.h"

class IScriptingMethodFactory;
class ScriptingTypeRegistry;

class ScriptingMethodRegistry {
public:
    ScriptingMethodRegistry(IScriptingMethodFactory* factory, ScriptingTypeRegistry* typeRegistry);
    ~ScriptingMethodRegistry();

    /// The first record of the class (or, unless flag 8, of a base class) named `name` that
    /// satisfies the flags; null class gives null.
    ScriptingMethodPtr GetMethod(ScriptingClassPtr klass, const char* name, int flags = 0);
    ScriptingMethodPtr GetMethodByName(const char* assemblyName, const char* nameSpace, const char* className,
                                       const char* methodName, int flags = 0);
    /// Appends every satisfying method of the class, then (unless flag 8) of each base class.
    void GetMethods(ScriptingClassPtr klass, std::vector<ScriptingMethodPtr>& output, int flags = 0);
    /// The record of a runtime method, made on first use (null when none can be made).
    ScriptingMethodPtr GetRecord(ScriptingRuntimeMethodPtr method);
    /// Destroys every record once and forgets all lookups.
    void Clear();

private:
    typedef std::vector<ScriptingMethodPtr> MethodList;
    std::map<ScriptingClassPtr, std::map<std::string, MethodList>> m_MethodCache;
    std::map<ScriptingRuntimeMethodPtr, ScriptingMethodPtr> m_Records;
    IScriptingMethodFactory* m_Factory;
    ScriptingTypeRegistry* m_TypeRegistry;
    Mutex m_Mutex;
};
