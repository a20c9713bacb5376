// The class cache of the scripting manager.
#include "Runtime/Mono/ScriptingTypeRegistry.h"

#include "Runtime/Mono/IScriptingTypeProvider.h"
#include "Runtime/Mono/MonoIncludes.h"

ScriptingTypeRegistry::ScriptingTypeRegistry(IScriptingTypeProvider* provider) : m_Provider(provider)
{
}

ScriptingTypePtr ScriptingTypeRegistry::GetTypeByName(const char* assemblyName, const char* nameSpace,
                                                      const char* className)
{
    // A null and an empty namespace build the same key, so they share one entry; "System" and
    // "DateTime" give "System.DateTime".
    std::string fullName = nameSpace != nullptr && nameSpace[0] != '\0' ? std::string(nameSpace) + "." : std::string();
    fullName += className != nullptr ? className : "";
    NameKey key(assemblyName != nullptr ? assemblyName : "", fullName);
    MutexLocker lock(m_Mutex);
    auto found = m_TypesByName.find(key);
    // Presence in the map decides, not the value: a stored null is returned as a remembered miss
    // without asking the provider again.
    if (found != m_TypesByName.end())
        return found->second;

    ScriptingClassPtr klass = m_Provider->FindClass(assemblyName, nameSpace, className);
    ScriptingTypePtr type = m_Provider->TypeFromClass(klass);
    m_TypesByName[key] = type;
    // Filling the second map too lets a later GetType for this class answer from the cache.
    m_TypesByClass[klass] = type;
    return type;
}

ScriptingTypePtr ScriptingTypeRegistry::GetType(ScriptingClassPtr klass)
{
    MutexLocker lock(m_Mutex);
    auto found = m_TypesByClass.find(klass);
    if (found != m_TypesByClass.end())
        return found->second;
    ScriptingTypePtr type = m_Provider->TypeFromClass(klass);
    m_TypesByClass[klass] = type;
    return type;
}

ScriptingTypePtr ScriptingTypeRegistry::GetTypeFromSystemType(ScriptingObjectPtr systemType)
{
    if (systemType == nullptr)
        return nullptr;
    MonoType* runtimeType = mono_reflection_type_get_type(reinterpret_cast<MonoReflectionType*>(systemType));
    if (runtimeType == nullptr)
        return nullptr;
    // No lock is taken in this method, since GetType locks for itself and nothing before it
    // touches the maps.
    return GetType(mono_class_from_mono_type(runtimeType));
}

void ScriptingTypeRegistry::Clear()
{
    // Both maps are emptied under one lock, so no lookup finds one cleared and the other still
    // filled.
    MutexLocker lock(m_Mutex);
    m_TypesByName.clear();
    m_TypesByClass.clear();
}
