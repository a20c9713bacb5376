// The class-ID tables, script-asset lookups and the script-cache table.
#include "Runtime/Mono/ScriptingManager.h"

#include <algorithm>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Mono/IScriptingMethodFactory.h"
#include "Runtime/Mono/ScriptCacheBase.h"
#include "Runtime/Mono/ScriptingEngineInterface.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingTypeRegistry.h"
#include "Runtime/Mono/ScriptingUtility.h"

namespace {

// Stands for manager slot 5 of the manager context.
ScriptingManager* s_ScriptingManager = nullptr;

const char* const kEngineAssembly = "OrvelEngine.dll";
const char* const kEngineNamespace = "OrvelEngine";

// Orders the class-to-ID table by class pointer, for binary search. BuildClassIDTable inserts with
// the same order that GetClassIDForClass searches with; if they differed, lookups would miss
// entries.
bool LessByClass(const std::pair<ScriptingClassPtr, int>& entry, ScriptingClassPtr klass)
{
    return entry.first < klass;
}

}

// The type registry is created first because the method registry is given a pointer to it.
ScriptingManager::ScriptingManager(MemoryLabel label, IScriptingTypeProvider* provider, IScriptingMethodFactory* factory)
    : GlobalGameManager(label), m_TypeProvider(provider), m_MethodFactory(factory)
{
    m_TypeRegistry = ORVEL_NEW(ScriptingTypeRegistry, kMemScriptManager)(provider);
    m_MethodRegistry = ORVEL_NEW(ScriptingMethodRegistry, kMemScriptManager)(factory, m_TypeRegistry);
    // Published last, when both registries exist. A manager built later takes the place of an
    // earlier one.
    s_ScriptingManager = this;
}

ScriptingManager::~ScriptingManager()
{
    // The table's reference of each cache goes with the table: a cache nobody else holds is
    // destroyed, one that scripts still use lives on with their references.
    std::multimap<uint32_t, ScriptCacheBase*> caches;
    {
        // The table is emptied under the lock, but the caches are released after it is dropped,
        // since a release can destroy a cache.
        MutexLocker lock(m_ScriptCacheMutex);
        caches.swap(m_ScriptCaches);
    }
    for (auto& entry : caches)
        entry.second->Release();
    ORVEL_DELETE(m_TypeRegistry, kMemScriptManager);
    ORVEL_DELETE(m_MethodRegistry, kMemScriptManager);
    // The factory came from outside, but this object owns it from construction on.
    ORVEL_DELETE(m_MethodFactory, kMemScriptManager);
    // If a newer manager has been published, its pointer must survive the end of this one.
    if (s_ScriptingManager == this)
        s_ScriptingManager = nullptr;
}

// Null covers negative IDs, IDs past the table, gaps between known IDs, and classes for which no
// managed class was found.
ScriptingClassPtr ScriptingManager::GetClassForClassID(int classID) const
{
    if (classID < 0 || size_t(classID) >= m_ClassIDToClass.size())
        return nullptr;
    return m_ClassIDToClass[size_t(classID)];
}

// lower_bound gives the first entry not below the class, which may belong to another class, hence
// the equality test. Only exact pairs are stored, so a class without an ID of its own gives -1,
// even if its base class has one.
int ScriptingManager::GetClassIDForClass(ScriptingClassPtr klass) const
{
    auto found = std::lower_bound(m_ClassToClassID.begin(), m_ClassToClassID.end(), klass, LessByClass);
    return found != m_ClassToClassID.end() && found->first == klass ? found->second : -1;
}

ScriptingObjectPtr ScriptingManager::CreateScriptingObject(ScriptingClassPtr klass)
{
    return NewScriptingObject(klass);
}

void ScriptingManager::BuildClassIDTable()
{
    IScriptingEngineInterface& engine = GetScriptingEngineInterface();
    std::vector<int> classIDs;
    engine.GetClassIDsDerivedFromObject(classIDs);
    std::sort(classIDs.begin(), classIDs.end());
    classIDs.erase(std::remove_if(classIDs.begin(), classIDs.end(), [](int id) { return id < 0; }), classIDs.end());

    // After the sort the last ID is the largest, and IDs index the table directly. For 7, -1 and 3
    // the list becomes 3, 7 and the size 8; an empty list still gets one slot.
    const size_t size = classIDs.empty() ? 1 : size_t(classIDs.back()) + 1;
    m_ClassIDToClass.assign(size, nullptr);
    m_ClassToClassID.clear();

    ScriptingClassPtr objectClass = m_TypeRegistry->GetTypeByName(kEngineAssembly, kEngineNamespace, "Object");
    auto exactClass = [&](int classID) -> ScriptingClassPtr {
        EngineString name = engine.GetClassName(classID);
        if (name.empty() || objectClass == nullptr)
            return nullptr;
        ScriptingClassPtr klass = m_TypeRegistry->GetTypeByName(kEngineAssembly, kEngineNamespace, name.c_str());
        // A managed class that merely shares the engine class's name is refused unless it derives
        // from the engine's Object class.
        return klass != nullptr && ScriptingClassIsSubclassOf(klass, objectClass) ? klass : nullptr;
    };

    for (int classID : classIDs)
    {
        ScriptingClassPtr exact = exactClass(classID);
        ScriptingClassPtr klass = exact;
        // The nearest ancestor with a managed class of its own stands in; the walk ends once
        // class 0 has been tried (and is bounded against a malformed registry).
        int ancestor = classID;
        // If 7 derives from 3 and 3 from 0, and only 0 has a managed class, the walk tries 3, then
        // 0, and stores the class of 0 for 7. The step limit ends a walk whose base classes form a
        // loop.
        for (size_t steps = 0; klass == nullptr && ancestor != 0 && steps < size; ++steps)
        {
            ancestor = engine.GetBaseClassID(ancestor);
            klass = exactClass(ancestor);
        }
        m_ClassIDToClass[size_t(classID)] = klass;
        if (exact != nullptr)
        {
            // Inserting at the found position keeps the table sorted without a later sort. If two
            // IDs lead to the same class the larger one wins, because IDs are visited in ascending
            // order.
            auto position = std::lower_bound(m_ClassToClassID.begin(), m_ClassToClassID.end(), exact, LessByClass);
            if (position != m_ClassToClassID.end() && position->first == exact)
                position->second = classID;
            else
                m_ClassToClassID.insert(position, std::make_pair(exact, classID));
        }
    }
}

// The caller must hold the script-cache mutex. The key only narrows the search; the class name
// decides among entries that share it.
ScriptCacheBase* ScriptingManager::FindScriptCacheLocked(uint32_t key, const EngineString& className) const
{
    auto range = m_ScriptCaches.equal_range(key);
    for (auto it = range.first; it != range.second; ++it)
    {
        if (it->second->GetClassName() == className)
            return it->second;
    }
    return nullptr;
}

// The result carries no reference of its own, and the lock ends with the call. A caller that keeps
// the cache uses FindAndRetainScriptCache.
ScriptCacheBase* ScriptingManager::FindScriptCache(uint32_t key, const EngineString& className)
{
    MutexLocker lock(m_ScriptCacheMutex);
    return FindScriptCacheLocked(key, className);
}

ScriptCacheBase* ScriptingManager::FindAndRetainScriptCache(uint32_t key, const EngineString& className)
{
    MutexLocker lock(m_ScriptCacheMutex);
    ScriptCacheBase* found = FindScriptCacheLocked(key, className);
    // Retaining under the same lock stops ReleaseScriptCache from dropping the last reference
    // between the find and the retain. The caller owes one Release.
    if (found != nullptr)
        found->Retain();
    return found;
}

// Stores the pointer without a Retain, so on success the caller's reference passes to the table.
// On false the caller still owns it.
bool ScriptingManager::RegisterScriptCache(ScriptCacheBase* cache)
{
    if (cache == nullptr)
        return false;
    MutexLocker lock(m_ScriptCacheMutex);
    // Test and insert share one lock, so two threads cannot both register the same key and name.
    if (FindScriptCacheLocked(cache->GetKey(), cache->GetClassName()) != nullptr)
        return false;
    // Two class names whose keys collide are both kept, each found by its own name.
    m_ScriptCaches.insert(std::make_pair(cache->GetKey(), cache));
    return true;
}

void ScriptingManager::ReleaseScriptCache(uint32_t key, const EngineString& className)
{
    ScriptCacheBase* released = nullptr;
    {
        MutexLocker lock(m_ScriptCacheMutex);
        auto range = m_ScriptCaches.equal_range(key);
        for (auto it = range.first; it != range.second; ++it)
        {
            if (it->second->GetClassName() != className)
                continue;
            // A count above 1 means somebody besides the table holds the cache, so the entry
            // stays. A caller must therefore give up its own reference before calling: at 2
            // nothing happens, at 1 the entry goes.
            if (it->second->GetReferenceCount() > 1)
                return;
            // Saved before the erase, which invalidates the iterator. The release itself waits
            // until the lock is gone.
            released = it->second;
            m_ScriptCaches.erase(it);
            break;
        }
    }
    if (released != nullptr)
        released->Release();
}

// Walks the registered scripts up to the first match and returns its instance ID, or 0 for none. A
// lookup also changes the set: IDs whose asset information is no longer available are removed on
// the way.
template <class Predicate>
int ScriptingManager::FindScript(Predicate matches)
{
    IScriptingEngineInterface& engine = GetScriptingEngineInterface();
    for (auto it = m_Scripts.begin(); it != m_Scripts.end();)
    {
        ScriptAssetInfo info;
        if (!engine.GetScriptAssetInfo(*it, info))
        {
            it = m_Scripts.erase(it);
            continue;
        }
        if (matches(info))
            return *it;
        ++it;
    }
    return 0;
}

// Compares the class name alone, so of two scripts with equal names in different namespaces the
// first one visited is returned.
int ScriptingManager::FindMonoScriptByClassName(const char* className)
{
    if (className == nullptr)
        return 0;
    return FindScript([&](const ScriptAssetInfo& info) { return info.className == className; });
}

int ScriptingManager::FindMonoScriptForClass(ScriptingClassPtr klass)
{
    // Without this test a null class would match a script asset whose own class is null.
    if (klass == nullptr)
        return 0;
    return FindScript([&](const ScriptAssetInfo& info) { return info.scriptClass == klass; });
}

// The ID is not checked here; one that yields no asset information is dropped when a later
// FindScript reaches it.
void ScriptingManager::RegisterMonoScript(int instanceID)
{
    m_Scripts.insert(instanceID);
}

// A miss is logged but still returned as null, so the caller has to test the result.
ScriptingClassPtr ScriptingManager::FindRequiredClass(const char* assemblyName, const char* nameSpace,
                                                      const char* className)
{
    ScriptingClassPtr klass = m_TypeRegistry->GetTypeByName(assemblyName, nameSpace, className);
    if (klass == nullptr)
        ErrorString(FormatString("Unable to find type [%s]%s.%s", assemblyName, nameSpace, className).c_str());
    return klass;
}

ScriptingMethodPtr ScriptingManager::FindRequiredMethod(const char* assemblyName, const char* nameSpace,
                                                        const char* className, const char* methodName)
{
    ScriptingMethodPtr method = m_MethodRegistry->GetMethodByName(assemblyName, nameSpace, className, methodName, 0);
    if (method == nullptr)
        ErrorString(FormatString("Unable to find method %s in [%s]%s.%s", methodName, assemblyName, nameSpace,
                                 className).c_str());
    return method;
}

// Needs a living manager, as the pointer is dereferenced untested. Code that may run before or
// after its lifetime asks FindScriptingManager and tests for null.
ScriptingManager& GetScriptingManager()
{
    return *s_ScriptingManager;
}

ScriptingManager* FindScriptingManager()
{
    return s_ScriptingManager;
}

// Has the same precondition as GetScriptingManager, which is why ScriptingInvocation tests for a
// manager before calling this.
ScriptingMethodRegistry& GetScriptingMethodRegistry()
{
    return s_ScriptingManager->GetMethodRegistry();
}

ScriptingTypeRegistry& GetScriptingTypeRegistry()
{
    return s_ScriptingManager->GetTypeRegistry();
}
