// Destruction, creation and finding of engine objects for scripts.
#include "Runtime/Mono/ScriptingObjectOperations.h"

#include <vector>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/HideFlags.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"

namespace {

// A live game object only: nothing destroyed meanwhile is loaded again.
GameObject* FindLiveGameObject(int instanceID)
{
    Object* object = InstanceIDMap::Lookup(instanceID);
    return object != nullptr && object->IsDerivedFrom(GameObject::kClassID) ? static_cast<GameObject*>(object) : nullptr;
}

// Disables every behaviour of the game object's hierarchy: the object first, then each child's
// hierarchy in child order. Objects are named by instance ID between the steps, since any
// OnDisable may destroy or re-parent them.
void DisableBehavioursOfHierarchy(GameObject& root)
{
    std::vector<int> pending(1, root.GetInstanceID());
    while (!pending.empty())
    {
        const int instanceID = pending.back();
        pending.pop_back();
        GameObject* gameObject = FindLiveGameObject(instanceID);
        for (int i = 0; gameObject != nullptr && i < gameObject->GetComponentCount(); ++i)
        {
            if (!Object::IsDerivedFromClassID(gameObject->GetComponentClassIDAtIndex(i), Behaviour::kClassID))
                continue;
            if (Behaviour* behaviour = static_cast<Behaviour*>(gameObject->GetComponentPtrAtIndex(i)))
                behaviour->SetEnabled(false);
            // SetEnabled can run OnDisable, which may destroy this game object; a null here ends
            // the loop and also skips the children below.
            gameObject = FindLiveGameObject(instanceID);
        }
        Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
        // Children are pushed last to first because the list is popped from its end: for children
        // A and B, B then A are pushed, so A and its whole subtree are done before B.
        for (int i = transform != nullptr ? transform->GetChildCount() - 1 : -1; i >= 0; --i)
        {
            Transform* child = transform->GetChild(i);
            if (GameObject* childObject = child != nullptr ? child->GetGameObject() : nullptr)
                pending.push_back(childObject->GetInstanceID());
        }
    }
}

// Both ways of making a script object end here: the instance is null when no managed object exists
// yet, otherwise it is the one to be given a native object. The script is set before
// AwakeFromCreation, so the awake step finds it in place.
MonoBehaviour* NewScriptObject(ScriptingClassPtr klass, ScriptingObjectPtr instance)
{
    MonoBehaviour* behaviour =
        static_cast<MonoBehaviour*>(Object::Produce(MonoBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    if (behaviour == nullptr)
        return nullptr;
    behaviour->SetScriptFromClass(klass, instance);
    behaviour->AwakeFromCreation();
    return behaviour;
}

// Applies the scene-only filter of mode 1. The order of the tests matters: the cast to Component
// at the end is valid only once game objects and other non-components have returned.
bool IsFoundInSceneSearch(Object& object)
{
    if (object.IsPersistent())
        return false;
    if (object.IsDerivedFrom(GameObject::kClassID))
        return static_cast<GameObject&>(object).IsActive();
    if (!object.IsDerivedFrom(kComponentClassID))
        return true;
    // A scriptable object has the class ID of a component but lives without a game object, so the
    // last test would reject it if it did not return here.
    if (object.GetClassID() == MonoBehaviour::kClassID &&
        static_cast<MonoBehaviour&>(object).GetScriptKind() == kScriptKindScriptableObject)
        return true;
    GameObject* gameObject = static_cast<Component&>(object).GetGameObject();
    return gameObject != nullptr && gameObject->IsActive();
}

}  // namespace

void DestroyObjectFromScripting(Object* object, float delay)
{
    if (!IsPlayMode())
    {
        ErrorString("Destroy may not be called from edit mode! Use DestroyImmediate instead.\nAlso think twice if you "
                    "really want to destroy something in edit mode. Since this will destroy objects permanently.");
        return;
    }
    if (object == nullptr)
        return;
    // With a positive delay nothing is disabled now: a delay of 2 goes straight to
    // DestroyObjectDelayed, while 0 disables first.
    if (delay <= 0.0f)
    {
        if (object->IsDerivedFrom(Behaviour::kClassID))
            static_cast<Behaviour*>(object)->SetEnabled(false);
        else if (object->IsDerivedFrom(GameObject::kClassID))
        {
            // The ID is taken before the OnDisable calls because the pointer may dangle after
            // them, while the ID can still be looked up.
            const int instanceID = object->GetInstanceID();
            DisableBehavioursOfHierarchy(*static_cast<GameObject*>(object));
            // Destroyed at once by one of its own OnDisable calls: nothing is left to destroy.
            object = InstanceIDMap::Lookup(instanceID);
            if (object == nullptr)
                return;
        }
    }
    DestroyObjectDelayed(object, delay);
}

ScriptingObjectPtr CreateScriptableObjectFromType(ScriptingObjectPtr systemType)
{
    ScriptingClassPtr klass = systemType != nullptr ? GetScriptingTypeOfSystemType(systemType) : nullptr;
    if (klass == nullptr)
        return nullptr;
    MonoBehaviour* behaviour = NewScriptObject(klass, nullptr);
    return behaviour != nullptr ? behaviour->GetInstance() : nullptr;
}

void CreateScriptableObjectForInstance(ScriptingObjectPtr instance)
{
    // A non-zero ID means the instance already belongs to a native object, so it gets neither a
    // second one nor the warning.
    if (instance == nullptr || GetInstanceIDFromScriptingWrapper(instance) != 0)
        return;
    ScriptingClassPtr klass = GetScriptingClassOfObject(instance);
    const char* nameSpace = GetScriptingClassNamespace(klass);
    const char* name = GetScriptingClassName(klass);
    // For namespace Game and class Item the text starts with "Game.Item"; with an empty namespace
    // the dot is dropped and it starts with "Item".
    WarningString(FormatString("%s%s%s must be instantiated using the ScriptableObject.CreateInstance method instead of new %s.",
                               nameSpace, nameSpace[0] != '\0' ? "." : "", name, name)
                      .c_str());
    NewScriptObject(klass, instance);
}

ScriptingArrayPtr FindAllObjectsOfType(ScriptingObjectPtr systemType, int mode)
{
    ScriptingClassPtr klass = systemType != nullptr ? GetScriptingTypeOfSystemType(systemType) : nullptr;
    if (klass == nullptr)
    {
        ErrorString("FindAllObjectsOfType: Invalid Type");
        return nullptr;
    }
    const int classID = GetClassIDForScriptingClass(klass);
    if (classID == -1)
    {
        ErrorString((EngineString("FindAllObjectsOfType: The type has to be derived from OrvelEngine.Object. Type is ") +
                     GetScriptingClassName(klass) + ".")
                        .c_str());
        return nullptr;
    }
    dynamic_array<int32_t> instanceIDs;
    Object::FindAllDerivedObjects(classID, &instanceIDs, true);
    std::vector<ScriptingObjectPtr> found;
    for (int32_t instanceID : instanceIDs)
    {
        Object* object = InstanceIDMap::Lookup(instanceID);
        // An ID that no longer leads to an object is skipped, so the result can be shorter than
        // the list of IDs.
        if (object == nullptr)
            continue;
        // Objects with this flag are kept only in mode 2, so any other value filters them out, but
        // the scene test below runs for mode 1 alone.
        if ((object->GetHideFlags() & kDontSaveHideFlag) != 0 && mode != kFindAnyObject)
            continue;
        if (mode == kFindActiveSceneObjects && !IsFoundInSceneSearch(*object))
            continue;
        ScriptingObjectPtr wrapper = GetScriptingWrapperForObject(object);
        if (wrapper == nullptr)
            continue;
        // Scripts of different managed classes share the class ID of MonoBehaviour, so the ID
        // alone cannot tell them apart and the wrapper's class decides. With scripts Enemy and
        // Door alive, a request for Enemy drops Door here.
        const bool checkClass = object->GetClassID() == MonoBehaviour::kClassID || object->IsDerivedFrom(kCubemapClassID);
        if (checkClass && !ScriptingClassIsSubclassOf(GetScriptingClassOfObject(wrapper), klass))
            continue;
        found.push_back(wrapper);
    }
    // Sized after the filtering, so a search without matches gives an array of length 0, unlike
    // the error exits above, which return null.
    MonoArray* array = mono_array_new(mono_domain_get(), klass, found.size());
    // mono_array_setref stores through the collector's write barrier, which a plain pointer write
    // would miss.
    for (size_t i = 0; i < found.size(); ++i)
        mono_array_setref(array, i, found[i]);
    return array;
}
