// Method lookups with their cache of answers, negative ones included.
#include "Runtime/Mono/ScriptingMethodRegistry.h"

#include <set>

#include "Runtime/Mono/IScriptingMethodFactory.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/Mono/ScriptingTypeRegistry.h"

// Answers lookups of managed methods by name or by runtime method and shares one record per
// runtime method. GetMethod tries the list cached for the class and name, then the factory, then
// the parent class, and stores the outcome, while GetMethods and GetRecord go through the record
// map. The free functions read a record's signature for the flag tests and make its native entry
// on demand. Clear destroys the records, so pointers handed out earlier dangle after it.
int GetScriptingMethodParameterCount(const ScriptingMethod* method)
{
    if (method == nullptr || method->method == nullptr)
        return 0;
    MonoMethodSignature* signature = mono_method_signature(method->method);
    return signature != nullptr ? int(mono_signature_get_param_count(signature)) : 0;
}

const char* GetScriptingMethodName(const ScriptingMethod* method)
{
    return method != nullptr && method->method != nullptr ? mono_method_get_name(method->method) : "";
}

// The restrictions add up: flags 5 (1 + 4) pass only an instance method without parameters, and
// flags 3 pass nothing, since a record is either instance or static. The record must not be null.
bool ScriptingMethodSatisfiesFlags(const ScriptingMethod* method, int flags)
{
    if ((flags & kMethodSearchStaticOnly) && method->isInstance)
        return false;
    if ((flags & kMethodSearchInstanceOnly) && !method->isInstance)
        return false;
    if ((flags & kMethodSearchNoParameters) && GetScriptingMethodParameterCount(method) != 0)
        return false;
    return true;
}

void* GetScriptingMethodDirectEntry(ScriptingMethod* method)
{
    if (method == nullptr || !method->hasDirectCode)
        return nullptr;
    // Pairs with the release store below, so a thread that sees the entry also sees what was
    // written before it was published.
    void* entry = method->directCode.load(std::memory_order_acquire);
    if (entry == nullptr)
    {
        // Two first calls at once both ask the runtime, which gives both the same entry.
        entry = GetScriptingMethodDirectCode(method->method);
        method->directCode.store(entry, std::memory_order_release);
    }
    return entry;
}

ScriptingMethodRegistry::ScriptingMethodRegistry(IScriptingMethodFactory* factory, ScriptingTypeRegistry* typeRegistry)
    : m_Factory(factory), m_TypeRegistry(typeRegistry)
{
}

// Clear hands the records to the factory, so the factory must outlive the registry.
ScriptingMethodRegistry::~ScriptingMethodRegistry()
{
    Clear();
}

ScriptingMethodPtr ScriptingMethodRegistry::GetMethod(ScriptingClassPtr klass, const char* name, int flags)
{
    if (klass == nullptr || name == nullptr)
        return nullptr;

    MutexLocker lock(m_Mutex);
    // The first request creates an empty list; empty means not searched yet, while a stored null
    // means searched and not found.
    MethodList& list = m_MethodCache[klass][name];
    for (ScriptingMethodPtr record : list)
    {
        // A remembered miss ends the walk: nothing further is searched for this class and name.
        if (record == nullptr)
            return nullptr;
        if (ScriptingMethodSatisfiesFlags(record, flags))
            return record;
    }

    ScriptingMethodPtr found = m_Factory->FindMethod(klass, name, flags);
    if (found != nullptr)
    {
        // A record for a method seen before is replaced by the one already known.
        auto known = m_Records.find(found->method);
        if (known != m_Records.end() && known->second != nullptr)
        {
            m_Factory->DestroyMethod(found);
            found = known->second;
        }
        else
            m_Records[found->method] = found;
    }
    else if (!(flags & kMethodSearchThisClassOnly))
    {
        // With Foo declared only in Base, a request for Derived calls GetMethod again for Base,
        // and both lists end up holding the same record. A class without a parent ends the
        // recursion.
        ScriptingClassPtr parent = mono_class_get_parent(klass);
        found = parent != nullptr ? GetMethod(parent, name, flags) : nullptr;
    }
    // The lookup above may have added lists to the cache, so the list is looked up again.
    m_MethodCache[klass][name].push_back(found);
    return found;
}

ScriptingMethodPtr ScriptingMethodRegistry::GetMethodByName(const char* assemblyName, const char* nameSpace,
                                                            const char* className, const char* methodName, int flags)
{
    return GetMethod(m_TypeRegistry->GetTypeByName(assemblyName, nameSpace, className), methodName, flags);
}

void ScriptingMethodRegistry::GetMethods(ScriptingClassPtr klass, std::vector<ScriptingMethodPtr>& output, int flags)
{
    MutexLocker lock(m_Mutex);
    for (ScriptingClassPtr current = klass; current != nullptr; current = mono_class_get_parent(current))
    {
        void* iterator = nullptr;
        while (MonoMethod* method = mono_class_get_methods(current, &iterator))
        {
            // GetRecord locks m_Mutex again, which works only because the mutex is recursive. An
            // override and the base method it replaces are separate runtime methods, so both can
            // be appended.
            ScriptingMethodPtr record = GetRecord(method);
            if (record != nullptr && ScriptingMethodSatisfiesFlags(record, flags))
                output.push_back(record);
        }
        if (flags & kMethodSearchThisClassOnly)
            break;
    }
}

ScriptingMethodPtr ScriptingMethodRegistry::GetRecord(ScriptingRuntimeMethodPtr method)
{
    MutexLocker lock(m_Mutex);
    auto found = m_Records.find(method);
    if (found != m_Records.end())
        return found->second;
    ScriptingMethodPtr record = m_Factory->CreateMethod(method);
    // A failed creation is stored as null too, so GetRecord does not try it again until Clear.
    m_Records[method] = record;
    return record;
}

void ScriptingMethodRegistry::Clear()
{
    MutexLocker lock(m_Mutex);
    // One record can sit in several name lists and in m_Records, so the set keeps it from being
    // destroyed twice.
    std::set<ScriptingMethodPtr> records;
    for (auto& byClass : m_MethodCache)
    {
        for (auto& byName : byClass.second)
        {
            for (ScriptingMethodPtr record : byName.second)
            {
                if (record != nullptr)
                    records.insert(record);
            }
        }
    }
    for (auto& entry : m_Records)
    {
        if (entry.second != nullptr)
            records.insert(entry.second);
    }
    for (ScriptingMethodPtr record : records)
        m_Factory->DestroyMethod(record);
    m_MethodCache.clear();
    m_Records.clear();
}
