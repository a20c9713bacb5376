// Resources bindings: assets by path, every live object of a type, and unloading unused assets.
#include "Runtime/ScriptBindings/ResourcesBindings.h"

#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptComponentLookup.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjectOperations.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Player/AsyncOperationScripting.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Serialization/ResourceManager.h"

namespace {

// Serves asset lookup by path, the search for objects of a type, and the unloading of unused
// assets. Load walks all entries stored under the path, since several assets can share one, and
// stops at the first that fits the type; the other two calls hand over to engine functions and
// return their managed result. A missing type, class or resource manager makes Load answer null.
MonoObject* Resources_Load(MonoString* path, MonoObject* systemType)
{
    if (CheckNotNull(systemType) == nullptr)
        return nullptr;
    ScriptingClassPtr klass = GetScriptingTypeOfSystemType(systemType);
    ResourceManager* resources = GetResourceManagerPtr();
    if (klass == nullptr || resources == nullptr)
        return nullptr;
    // The first entry of the type (or a game object with a component of it) wins; otherwise the
    // last entry of another kind that is no game object is the answer.
    const ResourceManager::range candidates = resources->GetPathRange(ConvertScriptingStringToUtf8(path));
    ScriptingObjectPtr result = nullptr;
    for (ResourceManager::iterator it = candidates.first; it != candidates.second; ++it)
    {
        const int32_t instanceID = it->second.GetInstanceID();
        Object* object = ResolveInstanceID(instanceID);
        // An entry that cannot be resolved is passed over and leaves the fallback found so far in
        // place.
        if (object == nullptr)
            continue;
        // Done before the object is handed out, so that what it refers to is requested along with
        // it.
        resources->PreloadDependencies(instanceID);
        ScriptingObjectPtr wrapper = GetScriptingWrapperForObject(object);
        if (wrapper == nullptr)
        {
            // Also drops a fallback from an earlier entry, unlike the unresolved case above.
            result = nullptr;
            continue;
        }
        if (ScriptingClassIsSubclassOf(GetScriptingClassOfObject(wrapper), klass))
            return wrapper;
        if (object->IsDerivedFrom(GameObject::kClassID))
        {
            // A prefab can answer for one of its components. A request for the game object type
            // itself has already matched above.
            if (ScriptingObjectPtr component = GetComponentOfType(*static_cast<GameObject*>(object), systemType))
                return component;
            // Order matters for the fallback: a texture followed by a non-matching game object
            // gives null, the reverse order gives the texture.
            result = nullptr;
            continue;
        }
        result = wrapper;
    }
    return result;
}

MonoArray* Resources_FindObjectsOfTypeAll(MonoReflectionType* type)
{
    // The cast is valid because Mono's reflection type starts with the object header.
    return FindAllObjectsOfType(reinterpret_cast<MonoObject*>(type), kFindAnyObject);
}

MonoObject* Resources_UnloadUnusedAssets()
{
    // The script receives an object standing for the operation, not a count or result of the
    // unloading.
    return CreateScriptingAsyncOperation(UnloadUnusedAssetsOperation::UnloadUnusedAssets());
}

}  // namespace

void RegisterResourcesBindings()
{
    AddScriptingInternalCall("OrvelEngine.Resources::Load", reinterpret_cast<const void*>(&Resources_Load));
    AddScriptingInternalCall("OrvelEngine.Resources::FindObjectsOfTypeAll",
                             reinterpret_cast<const void*>(&Resources_FindObjectsOfTypeAll));
    AddScriptingInternalCall("OrvelEngine.Resources::UnloadUnusedAssets",
                             reinterpret_cast<const void*>(&Resources_UnloadUnusedAssets));
}
