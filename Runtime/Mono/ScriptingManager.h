// The runtime-independent half of the scripting manager: the tables between native class IDs
// and managed classes, the common table, the method and type registries, the table of shared
// script caches and the set of all script assets. One instance per process (the MonoManager),
// reached through GetScriptingManager. The class tables and the common table are built and
// read on the main thread; the script-cache table has its own lock because caches are made
// and released on the loading thread too.
#pragma once

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Objects/GameManager.h"

class IScriptingMethodFactory;
class IScriptingTypeProvider;
class ScriptCacheBase;
class ScriptingMethodRegistry;
class ScriptingTypeRegistry;

class ScriptingManager : public GlobalGameManager {
public:
    /// Takes ownership of the factory; the provider is the subclass itself.
    ScriptingManager(MemoryLabel label, IScriptingTypeProvider* provider, IScriptingMethodFactory* factory);
    ~ScriptingManager() override;
    ScriptingManager(const ScriptingManager&) = delete;
    ScriptingManager& operator=(const ScriptingManager&) = delete;

    /// Null for a class ID beyond the table.
    ScriptingClassPtr GetClassForClassID(int classID) const;
    /// -1 unless the class is the exact managed class of an engine class.
    int GetClassIDForClass(ScriptingClassPtr klass) const;
    /// A new object of the class without running a constructor; null class gives null.
    ScriptingObjectPtr CreateScriptingObject(ScriptingClassPtr klass);
    virtual void BuildClassIDTable();
    int GetClassIDTableSize() const { return int(m_ClassIDToClass.size()); }

    /// The cache registered under the key for that script class name, or null.
    ScriptCacheBase* FindScriptCache(uint32_t key, const EngineString& className);
    /// The same with a reference added for the caller under the table's lock, so that a release
    /// of the last other reference meanwhile leaves it in the table.
    ScriptCacheBase* FindAndRetainScriptCache(uint32_t key, const EngineString& className);
    /// Registers the cache under its key, taking one of its references, unless a cache of that
    /// key and class name is there; whether it was registered.
    bool RegisterScriptCache(ScriptCacheBase* cache);
    /// When the registered cache of that key and name holds no outside reference, removes it
    /// and releases it once.
    void ReleaseScriptCache(uint32_t key, const EngineString& className);

    /// Instance ID of the first script asset whose class name equals the text, or 0.
    int FindMonoScriptByClassName(const char* className);
    /// Instance ID of the first script asset whose managed class is the class, or 0.
    int FindMonoScriptForClass(ScriptingClassPtr klass);
    /// Adds the script asset's instance ID to the set (0 for none).
    void RegisterMonoScript(int instanceID);
    const std::set<int>& GetScripts() const { return m_Scripts; }
    std::set<int>& GetScripts() { return m_Scripts; }

    /// The class, reporting "Unable to find type [%s]%s.%s" when missing.
    ScriptingClassPtr FindRequiredClass(const char* assemblyName, const char* nameSpace, const char* className);
    /// The method, reporting "Unable to find method %s in [%s]%s.%s" when missing.
    ScriptingMethodPtr FindRequiredMethod(const char* assemblyName, const char* nameSpace, const char* className,
                                          const char* methodName);

    const CommonScriptingClasses& GetCommonClasses() const { return m_CommonClasses; }
    ScriptingMethodRegistry& GetMethodRegistry() { return *m_MethodRegistry; }
    ScriptingTypeRegistry& GetTypeRegistry() { return *m_TypeRegistry; }

protected:
    /// Every script-asset lookup walks the set in instance-ID order and drops entries whose
    /// asset can no longer be obtained.
    template <class Predicate>
    int FindScript(Predicate matches);
    void ClearClassIDTable() { m_ClassIDToClass.clear(); }
    /// FindScriptCache with m_ScriptCacheMutex held.
    ScriptCacheBase* FindScriptCacheLocked(uint32_t key, const EngineString& className) const;

    std::set<int> m_Scripts;
    CommonScriptingClasses m_CommonClasses;
    std::vector<ScriptingClassPtr> m_ClassIDToClass;
    std::multimap<uint32_t, ScriptCacheBase*> m_ScriptCaches;
    Mutex m_ScriptCacheMutex;
    std::vector<std::pair<ScriptingClassPtr, int>> m_ClassToClassID;
    ScriptingMethodRegistry* m_MethodRegistry;
    ScriptingTypeRegistry* m_TypeRegistry;
    IScriptingTypeProvider* m_TypeProvider;
    IScriptingMethodFactory* m_MethodFactory;
};

/// The manager; only valid while one exists.
ScriptingManager& GetScriptingManager();
/// Null before the manager is created and after it is destroyed.
ScriptingManager* FindScriptingManager();
/// The manager's registries; only valid while a manager exists.
ScriptingMethodRegistry& GetScriptingMethodRegistry();
ScriptingTypeRegistry& GetScriptingTypeRegistry();
