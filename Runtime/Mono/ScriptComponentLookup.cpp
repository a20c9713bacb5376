// Component searches and calls by name over the game object's component list.
#include "Runtime/Mono/ScriptComponentLookup.h"

#include <cstring>
#include <vector>

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformWalk.h"

namespace {

// First room of the collected matches.
const size_t kInitialMatchCapacity = 10;

// An inactive game object gives nothing unless includeInactive is set; the test is for the whole
// object, before its components are looked at. Matches are appended in component-list order after
// what `out` already holds, so callers can gather several objects into one vector. Entries without
// a component pointer are left out, which keeps null out of the results.
void CollectMatches(GameObject& gameObject, const ComponentSearchType& search, bool includeInactive,
                    std::vector<Component*>& out)
{
    if (!includeInactive && !gameObject.IsActive())
        return;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (ComponentEntryMatches(gameObject, i, search))
            if (Component* component = gameObject.GetComponentPtrAtIndex(i))
                out.push_back(component);
    }
}

// Walks the transform hierarchy below `root`, running CollectMatches at each node that has a game
// object. An object without a transform has no hierarchy to walk, so only its own components are
// searched.
void CollectSubtree(GameObject& root, const ComponentSearchType& search, bool includeInactive,
                    std::vector<Component*>& out)
{
    Transform* transform = root.QueryTransform();
    if (transform == nullptr)
    {
        CollectMatches(root, search, includeInactive, out);
        return;
    }
    WalkTransformHierarchy(
        *transform,
        [&root, &search, includeInactive, &out](Transform& node, int depth) {
            // The root is taken from the reference the caller gave; deeper nodes are resolved
            // through their transform and may have no game object.
            GameObject* gameObject = depth == 0 ? &root : node.GetGameObject();
            if (gameObject == nullptr)
                return false;
            CollectMatches(*gameObject, search, includeInactive, out);
            // The result does not depend on whether the object was active or matched: with
            // includeInactive off, CollectMatches skips an inactive object, but the visit still
            // reports success.
            return true;
        },
        [](Transform&, int) {});
}

// Null in three cases: no transform, no parent transform, or a parent without a game object. The
// upward loops in GetComponentsOfType and SendMessageUpwardsToParents use that null as their end.
GameObject* ParentGameObject(GameObject& gameObject)
{
    Transform* transform = gameObject.QueryTransform();
    Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
    return parent != nullptr ? parent->GetGameObject() : nullptr;
}

}  // namespace

// Sets only one side of the result: a known class ID leaves scriptClass null, and scriptClass is
// filled only when the ID is -1. Without a manager a class cannot be mapped to an ID, so it is
// treated as a script class. A null class gives -1 and null, a search that ComponentEntryMatches
// never satisfies.
ComponentSearchType ResolveComponentSearchType(ScriptingClassPtr klass)
{
    ComponentSearchType search;
    ScriptingManager* manager = FindScriptingManager();
    search.classID = manager != nullptr && klass != nullptr ? manager->GetClassIDForClass(klass) : -1;
    if (search.classID == -1)
        search.scriptClass = klass;
    return search;
}

// Uses one of two tests. With a class ID, only the entry's ID is compared and the component itself
// is not fetched. With ID -1, the entry has to be a script component whose class is checked
// against scriptClass.
bool ComponentEntryMatches(GameObject& gameObject, int index, const ComponentSearchType& search)
{
    const int entryClassID = gameObject.GetComponentClassIDAtIndex(index);
    if (search.classID != -1)
    {
        if (entryClassID == search.classID)
            return true;
        // These three classes match by exact ID only, so a search for one of them ends here
        // without the derivation query below.
        if (search.classID == kTransformClassID || search.classID == kCameraClassID || search.classID == kAnimationClassID)
            return false;
        return Object::IsDerivedFromClassID(entryClassID, search.classID);
    }
    // A null scriptClass matches nothing, which is what makes a search resolved from a null class
    // come back empty.
    if (entryClassID != MonoBehaviour::kClassID || search.scriptClass == nullptr)
        return false;
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(index));
    // A script component may have no class; it then counts as no match.
    ScriptingClassPtr klass = behaviour != nullptr ? behaviour->GetClass() : nullptr;
    return klass != nullptr && ScriptingClassIsSubclassOf(klass, search.scriptClass);
}

// An engine class goes straight to the game object's own query and `script` is ignored. For
// MonoBehaviour the script decides, because the class ID alone would fit any script component.
Component* QueryComponentOfClassOrScript(GameObject& gameObject, int classID, MonoScript* script)
{
    if (classID != MonoBehaviour::kClassID)
        return gameObject.QueryComponentOfClass(classID);
    // classID is left at -1 on purpose. Were it set to MonoBehaviour's ID, ComponentEntryMatches
    // would accept the first script component whatever its class.
    ComponentSearchType search;
    search.scriptClass = script != nullptr ? script->GetClass() : nullptr;
    if (search.scriptClass == nullptr)
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (ComponentEntryMatches(gameObject, i, search))
            return gameObject.GetComponentPtrAtIndex(i);
    }
    return nullptr;
}

// Stops at the first match in component-list order. The game object's active state is not looked
// at, unlike in GetComponentsOfType.
ScriptingObjectPtr GetComponentOfType(GameObject& gameObject, ScriptingObjectPtr systemType)
{
    if (systemType == nullptr)
    {
        RaiseArgumentException("Type cannot be null.");
        return nullptr;
    }
    ComponentSearchType search = ResolveComponentSearchType(GetScriptingTypeOfSystemType(systemType));
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (ComponentEntryMatches(gameObject, i, search))
            return GetScriptingWrapperForObject(gameObject.GetComponentPtrAtIndex(i));
    }
    return nullptr;
}

// searchParents counts only together with recursive; without recursive just the one object is
// searched. A null type raises nothing here, in contrast to GetComponentOfType: no search runs and
// the result is an empty array.
ScriptingArrayPtr GetComponentsOfType(GameObject& gameObject, ScriptingObjectPtr systemType,
                                      bool useSearchTypeAsArrayReturnType, bool recursive, bool includeInactive,
                                      bool searchParents)
{
    ScriptingClassPtr klass = systemType != nullptr ? GetScriptingTypeOfSystemType(systemType) : nullptr;
    ComponentSearchType search = ResolveComponentSearchType(klass);
    std::vector<Component*> matches;
    matches.reserve(kInitialMatchCapacity);
    if (klass != nullptr)
    {
        // In the parent search an inactive ancestor adds nothing when includeInactive is off, but
        // the climb goes on past it to the ancestors above.
        if (!recursive)
            CollectMatches(gameObject, search, includeInactive, matches);
        else if (!searchParents)
            CollectSubtree(gameObject, search, includeInactive, matches);
        else
            for (GameObject* current = &gameObject; current != nullptr; current = ParentGameObject(*current))
                CollectMatches(*current, search, includeInactive, matches);
    }
    // Decides the managed array's element type: the searched class itself when asked for,
    // otherwise the engine's component class. With a null search type the component class is used
    // even if the flag is set.
    ScriptingClassPtr elementClass = useSearchTypeAsArrayReturnType && klass != nullptr
                                         ? klass
                                         : GetScriptingManager().GetClassForClassID(kComponentClassID);
    // Falls back to the manager's common component class when the class ID has no managed class
    // registered, since the array needs an element class.
    if (elementClass == nullptr)
        elementClass = GetScriptingManager().GetCommonClasses().component;
    MonoArray* array = mono_array_new(mono_domain_get(), elementClass, matches.size());
    // mono_array_setref stores the reference in the way Mono's garbage collector requires for
    // array elements; a plain memory write would bypass it.
    for (size_t i = 0; i < matches.size(); ++i)
        mono_array_setref(array, i, GetScriptingWrapperForObject(matches[i]));
    return array;
}

// Tries engine classes first, so an engine component name wins over a script class of the same
// name. After that the name is turned into a script class, and the attached components are
// searched for an instance of it.
ScriptingObjectPtr GetComponentByName(GameObject& gameObject, const char* name)
{
    const int classID = Object::StringToClassID(name);
    // A name that is an engine class but not a component falls through to the script lookup. Once
    // it is a component class the answer is final, even if the object has none.
    if (classID != -1 && Object::IsDerivedFromClassID(classID, kComponentClassID))
        return GetScriptingWrapperForObject(gameObject.QueryComponentOfClass(classID));

    ScriptingClassPtr klass = nullptr;
    ScriptingManager* manager = FindScriptingManager();
    if (manager != nullptr)
    {
        if (MonoScript* script = PPtr<MonoScript>(manager->FindMonoScriptByClassName(name)))
            klass = script->GetClass();
    }
    // Second attempt, when no script asset gave a class: compare the name with the full class
    // names of the script components attached to this object. An empty name is kept out of this
    // comparison.
    if (klass == nullptr && name[0] != '\0')
    {
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            if (gameObject.GetComponentClassIDAtIndex(i) != MonoBehaviour::kClassID)
                continue;
            MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(i));
            if (behaviour != nullptr && behaviour->GetScriptFullClassName() == name)
                klass = behaviour->GetClass();
        }
    }
    if (klass == nullptr)
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != MonoBehaviour::kClassID)
            continue;
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(i));
        // The class is taken from the live managed instance, so a script component without an
        // instance is passed over. That instance is returned directly and no wrapper is requested.
        ScriptingObjectPtr instance = behaviour != nullptr ? behaviour->GetInstance() : nullptr;
        if (instance != nullptr && ScriptingClassIsSubclassOf(GetScriptingClassOfObject(instance), klass))
            return instance;
    }
    return nullptr;
}

bool SendMessageToGameObject(GameObject& gameObject, const char* methodName, ScriptingObjectPtr argument)
{
    if (!gameObject.IsActive())
        return false;
    // The ID is taken before any script runs, because afterwards the reference may point to a
    // destroyed object and must not be read until the ID has been looked up again.
    const int gameObjectID = gameObject.GetInstanceID();
    bool found = false;
    // The count is read again on each pass, since a called method may add or remove components.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != MonoBehaviour::kClassID)
            continue;
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(i));
        ScriptingMethodPtr method = behaviour != nullptr ? behaviour->FindMethod(methodName) : nullptr;
        if (method == nullptr)
            continue;
        found = true;
        behaviour->InvokeMethodOrCoroutineChecked(method, argument);
        // Leaves before the loop condition touches `gameObject` again. The result is true because
        // the method that destroyed the object was itself a receiver.
        if (InstanceIDMap::Lookup(gameObjectID) == nullptr)
            return true;
    }
    return found;
}

bool BroadcastMessageToHierarchy(GameObject& root, const char* methodName, ScriptingObjectPtr argument)
{
    // Depth first in child order on a stack of instance IDs: a receiver may destroy objects,
    // its own included, and the walk then leaves out what is gone.
    bool found = false;
    std::vector<int> pending(1, root.GetInstanceID());
    while (!pending.empty())
    {
        const int gameObjectID = pending.back();
        pending.pop_back();
        Object* object = InstanceIDMap::Lookup(gameObjectID);
        if (object == nullptr)
            continue;
        // The call stands left of `||` so that it runs even when a receiver was already found; the
        // other way round, the first hit would silence the rest of the walk.
        found = SendMessageToGameObject(*static_cast<GameObject*>(object), methodName, argument) || found;
        // Looked up again after the call, as the pointer from before may be stale. Children are
        // read only now, so the walk follows the hierarchy as the receivers left it. An inactive
        // object receives nothing, yet its children are still queued.
        GameObject* gameObject = static_cast<GameObject*>(InstanceIDMap::Lookup(gameObjectID));
        Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
        // Pushed last to first because the stack pops from the back: children A, B, C go on as C,
        // B, A, and A with its whole subtree is handled before B.
        for (int i = transform != nullptr ? transform->GetChildCount() - 1 : -1; i >= 0; --i)
        {
            Transform* child = transform->GetChild(i);
            if (GameObject* childObject = child != nullptr ? child->GetGameObject() : nullptr)
                pending.push_back(childObject->GetInstanceID());
        }
    }
    return found;
}

bool SendMessageUpwardsToParents(GameObject& gameObject, const char* methodName, ScriptingObjectPtr argument)
{
    bool found = false;
    // The parent is looked up after the call has returned, so a receiver that moves its object to
    // another parent changes the path upwards.
    for (GameObject* current = &gameObject; current != nullptr; current = ParentGameObject(*current))
    {
        const int currentID = current->GetInstanceID();
        found = SendMessageToGameObject(*current, methodName, argument) || found;
        // A destroyed object has no parent that could be read, so the climb ends here and keeps
        // what was found so far.
        if (InstanceIDMap::Lookup(currentID) == nullptr)
            break;
    }
    return found;
}
