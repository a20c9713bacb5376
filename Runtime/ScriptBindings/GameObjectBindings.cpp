// GameObject bindings: each converts its self with ScriptingObjectToObjectRef (a null or
// destroyed self raises the empty null-reference exception and the call returns at once), calls
// the object model and converts the result back.
#include "Runtime/ScriptBindings/GameObjectBindings.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/ClipSampling.h"

#include <vector>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Mono/GameObjectScripting.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptComponentLookup.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectCreation.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/ScriptBindings/InternalCalls.h"

namespace {

// Exposes the native GameObject to scripts: component lookup and creation, state flags, tags,
// messages and searches. A call turns its managed self into a native pointer, works on that, and
// wraps any object it returns. This template serves the component shortcut properties; Exact
// picks, at compile time, between the exact-class query and the class query. Tag calls share a
// text-to-number step in which -1 means no tag, and reading a tag goes through
// GameObjectTagNameOrRaise. Registration ties each function, and each instantiation of the
// template, to its managed name.
template <int ClassID, bool Exact>
MonoObject* GameObject_Query(MonoObject* self)
{
    GameObject* gameObject = ScriptingObjectToObjectRef<GameObject>(self);
    if (gameObject == nullptr)
        return nullptr;
    return Wrap(Exact ? gameObject->QueryComponentExactClass(ClassID) : gameObject->QueryComponentOfClass(ClassID));
}

MonoObject* GameObject_CreatePrimitive(int kind)
{
    // A class-wide call with no self to resolve. The kind is passed on as the raw managed number
    // without a range test here.
    return Wrap(CreatePrimitive(kind));
}

MonoObject* GameObject_GetComponent(MonoObject* self, MonoObject* type)
{
    GameObject* gameObject = ScriptingObjectToObjectRef<GameObject>(self);
    // The game object is dereferenced only after the test, since resolving self can yield null
    // with an exception raised.
    return gameObject != nullptr ? GetComponentOfType(*gameObject, type) : nullptr;
}

MonoObject* GameObject_GetComponentByName(MonoObject* self, MonoString* name)
{
    GameObject* gameObject = ScriptingObjectToObjectRef<GameObject>(self);
    // The converted name is a temporary that lasts until the end of the full expression, so its
    // character pointer is valid throughout the lookup.
    return gameObject != nullptr ? GetComponentByName(*gameObject, ToUtf8(name).c_str()) : nullptr;
}

MonoBoolean GameObject_get_isStatic(MonoObject* self)
{
    GameObject* gameObject = ScriptingObjectToObjectRef<GameObject>(self);
    // The precedence is (resolved and static) ? 1 : 0, so a self that fails to resolve gives 0
    // besides the exception.
    return gameObject != nullptr && gameObject->GetIsStatic() ? 1 : 0;
}

MonoBoolean GameObject_get_isStaticBatchable(MonoObject* self)
{
    GameObject* gameObject = ScriptingObjectToObjectRef<GameObject>(self);
    // Asks a separate question from get_isStatic, so the two answers must not be swapped for each
    // other.
    return gameObject != nullptr && gameObject->IsStaticBatchable() ? 1 : 0;
}

void GameObject_set_isStatic(MonoObject* self, MonoBoolean isStatic)
{
    if (GameObject* gameObject = ScriptingObjectToObjectRef<GameObject>(self))
        gameObject->SetIsStatic(isStatic != 0);
}

// The four options arrive as managed boolean bytes and are compared with zero one by one. Their
// order must match the managed declaration, because they share one type and a swap would compile
// unnoticed.
MonoArray* GameObject_GetComponentsInternal(MonoObject* self, MonoObject* type, MonoBoolean typed, MonoBoolean recursive,
                                            MonoBoolean includeInactive, MonoBoolean towardsParents)
{
    GameObject* gameObject = ScriptingObjectToObjectRef<GameObject>(self);
    // A failed self gives null and not an empty array; the raised exception is what the script
    // observes.
    if (gameObject == nullptr)
        return nullptr;
    return GetComponentsOfType(*gameObject, type, typed != 0, recursive != 0, includeInactive != 0, towardsParents != 0);
}

int GameObject_get_layer(MonoObject* self)
{
    GameObject* gameObject = ScriptingObjectToObjectRef<GameObject>(self);
    // 0 is also an ordinary layer number, so the returned value alone does not show that self
    // failed to resolve.
    return gameObject != nullptr ? int(gameObject->GetLayer()) : 0;
}

void GameObject_set_layer(MonoObject* self, int layer)
{
    // The number goes to SetLayer unchecked; no range test is made at this level.
    if (GameObject* gameObject = ScriptingObjectToObjectRef<GameObject>(self))
        gameObject->SetLayer(layer);
}

// Reports IsActive, whereas get_activeSelf reports IsSelfActive, the object's own flag. The older
// get_active name is registered to this function too.
MonoBoolean GameObject_get_activeInHierarchy(MonoObject* self)
{
    GameObject* gameObject = ScriptingObjectToObjectRef<GameObject>(self);
    return gameObject != nullptr && gameObject->IsActive() ? 1 : 0;
}

// Passes one flag for this object; SetActiveRecursively is a separate native operation and not a
// loop over this call.
void GameObject_SetActive(MonoObject* self, MonoBoolean active)
{
    if (GameObject* gameObject = ScriptingObjectToObjectRef<GameObject>(self))
        gameObject->SetActive(active != 0);
}

MonoBoolean GameObject_get_activeSelf(MonoObject* self)
{
    GameObject* gameObject = ScriptingObjectToObjectRef<GameObject>(self);
    return gameObject != nullptr && gameObject->IsSelfActive() ? 1 : 0;
}

void GameObject_SetActiveRecursively(MonoObject* self, MonoBoolean active)
{
    if (GameObject* gameObject = ScriptingObjectToObjectRef<GameObject>(self))
        gameObject->SetActiveRecursively(active != 0);
}

MonoString* GameObject_get_tag(MonoObject* self)
{
    GameObject* gameObject = ScriptingObjectToObjectRef<GameObject>(self);
    // Null can mean either a failed self or a tag number with no name. An exception has been
    // raised in both cases.
    return gameObject != nullptr ? GameObjectTagNameOrRaise(*gameObject) : nullptr;
}

void GameObject_set_tag(MonoObject* self, MonoString* tag)
{
    GameObject* gameObject = ScriptingObjectToObjectRef<GameObject>(self);
    if (gameObject == nullptr)
        return;
    // The text is resolved after self, so a dead object is reported before a bad tag.
    const int tagNumber = TagFromScriptingString(tag);
    // The -1 test must come before the cast: uint16_t(-1) is 65535, which would otherwise be
    // stored as if it were a tag number.
    if (tagNumber != -1)
        gameObject->SetTag(uint16_t(tagNumber));
}

MonoBoolean GameObject_CompareTag(MonoObject* self, MonoString* tag)
{
    GameObject* gameObject = ScriptingObjectToObjectRef<GameObject>(self);
    if (gameObject == nullptr)
        return 0;
    const int tagNumber = TagFromScriptingString(tag);
    // Numbers are compared, not names. Text that gives no tag number compares as false, whatever
    // tag the object has.
    return tagNumber != -1 && tagNumber == gameObject->GetTag() ? 1 : 0;
}

MonoObject* GameObject_FindGameObjectWithTag(MonoString* tag)
{
    const int tagNumber = TagFromScriptingString(tag);
    // The search runs only with a real tag number, so -1 never reaches it.
    return tagNumber != -1 ? Wrap(FindGameObjectWithTag(tagNumber)) : nullptr;
}

MonoArray* GameObject_FindGameObjectsWithTag(MonoString* tag)
{
    const int tagNumber = TagFromScriptingString(tag);
    // Text that gives no tag ends in null, while a known tag that no object carries goes on to an
    // array of length zero.
    if (tagNumber == -1)
        return nullptr;
    // One list reused by every call (main thread only).
    static std::vector<GameObject*> s_Found;
    // Clearing drops the pointers left from the previous call but normally keeps the vector's
    // storage, which is the gain of sharing it. The list must not be relied on after this function
    // returns.
    s_Found.clear();
    FindGameObjectsWithTag(tagNumber, s_Found);
    ScriptingManager* manager = FindScriptingManager();
    // The element class comes from the scripting manager, so without a manager no typed array can
    // be made and the result is null.
    MonoClass* elementClass = manager != nullptr ? manager->GetClassForClassID(GameObject::kClassID) : nullptr;
    if (elementClass == nullptr)
        return nullptr;
    // The array is sized from the finished list, so the search has to be complete by now. Three
    // matches give length 3 and the indices 0 to 2 below.
    MonoArray* array = mono_array_new(mono_domain_get(), elementClass, s_Found.size());
    // References are stored with mono_array_setref and not by plain assignment, because the
    // garbage collector has to be told about a reference written into a managed array. Order
    // follows the native list.
    for (size_t i = 0; i < s_Found.size(); ++i)
        mono_array_setref(array, i, Wrap(s_Found[i]));
    return array;
}

// The options (whether a receiver is required) are not used: an unreceived message is dropped.
void GameObject_SendMessageUpwards(MonoObject* self, MonoString* methodName, MonoObject* value, int)
{
    // The value is handed over as the managed object it is, with no conversion; only the method
    // name becomes UTF-8.
    if (GameObject* gameObject = ScriptingObjectToObjectRef<GameObject>(self))
        SendMessageUpwardsToParents(*gameObject, ToUtf8(methodName).c_str(), value);
}

void GameObject_SendMessage(MonoObject* self, MonoString* methodName, MonoObject* value, int)
{
    // The trailing unnamed integer must stay in the signature, since the managed caller passes it.
    if (GameObject* gameObject = ScriptingObjectToObjectRef<GameObject>(self))
        SendMessageToGameObject(*gameObject, ToUtf8(methodName).c_str(), value);
}

void GameObject_BroadcastMessage(MonoObject* self, MonoString* methodName, MonoObject* value, int)
{
    // The three message calls differ just in the native function they choose: parents, this
    // object, or the hierarchy.
    if (GameObject* gameObject = ScriptingObjectToObjectRef<GameObject>(self))
        BroadcastMessageToHierarchy(*gameObject, ToUtf8(methodName).c_str(), value);
}

MonoObject* GameObject_AddComponent(MonoObject* self, MonoString* className)
{
    GameObject* gameObject = ScriptingObjectToObjectRef<GameObject>(self);
    // The by-name and by-type forms use separate helpers; each returns a managed component or
    // null, so no wrapping is done here.
    return gameObject != nullptr ? AddComponentFromScriptByName(*gameObject, ToUtf8(className).c_str()) : nullptr;
}

MonoObject* GameObject_Internal_AddComponentWithType(MonoObject* self, MonoObject* type)
{
    GameObject* gameObject = ScriptingObjectToObjectRef<GameObject>(self);
    return gameObject != nullptr ? AddComponentFromScriptByType(*gameObject, type) : nullptr;
}

// The managed object is the constructor's own `this`, not yet linked to anything.
void GameObject_Internal_CreateGameObject(MonoObject* self, MonoString* name)
{
    // The converted name is kept in a local so that its character pointer outlives the next
    // statement.
    const EngineString text = ToUtf8(name);
    // A null name is passed on as null and not as empty text, so the creation function can tell an
    // unnamed object from one given an empty name.
    GameObject* gameObject = CreateGameObjectFromScript(name != nullptr ? text.c_str() : nullptr);
    // Linking makes the existing managed object the wrapper of the new native one. Going through
    // Wrap would instead return an object to the caller, which a constructor cannot use in place
    // of its own `this`.
    if (gameObject != nullptr && self != nullptr)
        AttachScriptingWrapper(self, gameObject);
}

void GameObject_PlayAnimation(MonoObject*, MonoObject*)
{
    // Logs an error and leaves the object untouched. The arguments are unnamed and never resolved,
    // so a null or destroyed self raises nothing here.
    ErrorString("gameObject.PlayAnimation(); is not supported anymore. Use animation.Stop();");
}

void GameObject_StopAnimation(MonoObject*)
{
    ErrorString("gameObject.StopAnimation(); is not supported anymore. Use animation.Stop();");
}

// The game object and the clip must resolve; the clip's own wrap mode folds the time.
void GameObject_SampleAnimation(MonoObject* self, MonoObject* clip, float time)
{
    // Self is resolved before the clip, so when both are missing the call ends at the game object
    // and the clip is not examined.
    GameObject* gameObject = ScriptingObjectToObjectRef<GameObject>(self);
    if (gameObject == nullptr)
        return;
    AnimationClip* animation = ScriptingObjectToObjectRef<AnimationClip>(clip);
    if (animation == nullptr)
        return;
    SampleAnimation(*gameObject, *animation, time, animation->GetWrapMode());
}

MonoObject* GameObject_Find(MonoString* path)
{
    // The converted path lives until the end of this statement, which covers the search.
    Transform* transform = FindTransformByPath(ToUtf8(path).c_str());
    // The search yields a transform, while scripts expect its game object; no match gives null and
    // raises nothing.
    return transform != nullptr ? Wrap(transform->GetGameObject()) : nullptr;
}

}  // namespace

// The tag's name; a tag number without one raises OrvelException.
ScriptingStringPtr GameObjectTagNameOrRaise(GameObject& gameObject)
{
    // The name is held in a local, as its characters are read again in the conversion at the end.
    const EngineString name = TagManager::TagToString(gameObject.GetTag());
    // An empty name is how a tag number without a definition shows itself here.
    if (name.empty())
    {
        RaiseOrvelException("GameObject has undefined tag!");
        return nullptr;
    }
    return CreateScriptingStringFromUtf8(name.c_str());
}

// Fills the internal-call table for the managed GameObject. The casts hide each function's
// signature, so a parameter changed above must be changed in the managed declaration as well.
void RegisterGameObjectBindings()
{
    // Pairs a managed name with its function so that the template instantiations can be listed as
    // data.
    struct Shortcut {
        const char* name;
        const void* function;
    };
    // The Boolean in each row decides the lookup. The first five rows ask for the exact class; the
    // rest, from the rigidbody on, use the class query. For example, get_camera becomes
    // GameObject_Query<kCameraClassID, true> and get_collider becomes
    // GameObject_Query<kColliderClassID, false>.
    const Shortcut shortcuts[] = {
        {"OrvelEngine.GameObject::get_transform", reinterpret_cast<const void*>(&GameObject_Query<kTransformClassID, true>)},
        {"OrvelEngine.GameObject::get_camera", reinterpret_cast<const void*>(&GameObject_Query<kCameraClassID, true>)},
        {"OrvelEngine.GameObject::get_light", reinterpret_cast<const void*>(&GameObject_Query<kLightClassID, true>)},
        {"OrvelEngine.GameObject::get_animation", reinterpret_cast<const void*>(&GameObject_Query<kAnimationClassID, true>)},
        {"OrvelEngine.GameObject::get_rigidbody2D", reinterpret_cast<const void*>(&GameObject_Query<kRigidbody2DClassID, true>)},
        {"OrvelEngine.GameObject::get_rigidbody", reinterpret_cast<const void*>(&GameObject_Query<kRigidbodyClassID, false>)},
        {"OrvelEngine.GameObject::get_constantForce",
         reinterpret_cast<const void*>(&GameObject_Query<kConstantForceClassID, false>)},
        {"OrvelEngine.GameObject::get_renderer", reinterpret_cast<const void*>(&GameObject_Query<kRendererClassID, false>)},
        {"OrvelEngine.GameObject::get_audio", reinterpret_cast<const void*>(&GameObject_Query<kAudioSourceClassID, false>)},
        {"OrvelEngine.GameObject::get_guiText", reinterpret_cast<const void*>(&GameObject_Query<kGUITextClassID, false>)},
        {"OrvelEngine.GameObject::get_networkView", reinterpret_cast<const void*>(&GameObject_Query<kNetworkViewClassID, false>)},
        {"OrvelEngine.GameObject::get_guiElement", reinterpret_cast<const void*>(&GameObject_Query<kGUIElementClassID, false>)},
        {"OrvelEngine.GameObject::get_guiTexture", reinterpret_cast<const void*>(&GameObject_Query<kGUITextureClassID, false>)},
        {"OrvelEngine.GameObject::get_collider", reinterpret_cast<const void*>(&GameObject_Query<kColliderClassID, false>)},
        {"OrvelEngine.GameObject::get_collider2D", reinterpret_cast<const void*>(&GameObject_Query<kCollider2DClassID, false>)},
        {"OrvelEngine.GameObject::get_hingeJoint", reinterpret_cast<const void*>(&GameObject_Query<kHingeJointClassID, false>)},
        {"OrvelEngine.GameObject::get_particleEmitter",
         reinterpret_cast<const void*>(&GameObject_Query<kParticleEmitterClassID, false>)},
        {"OrvelEngine.GameObject::get_particleSystem",
         reinterpret_cast<const void*>(&GameObject_Query<kParticleSystemClassID, false>)},
    };
    // The table is local and ends with this function, but the string literals and functions it
    // points to last for the whole run.
    for (const Shortcut& shortcut : shortcuts)
        Add(shortcut.name, shortcut.function);
    Add("OrvelEngine.GameObject::CreatePrimitive", reinterpret_cast<const void*>(&GameObject_CreatePrimitive));
    Add("OrvelEngine.GameObject::GetComponent", reinterpret_cast<const void*>(&GameObject_GetComponent));
    Add("OrvelEngine.GameObject::GetComponentByName", reinterpret_cast<const void*>(&GameObject_GetComponentByName));
    Add("OrvelEngine.GameObject::get_isStatic", reinterpret_cast<const void*>(&GameObject_get_isStatic));
    Add("OrvelEngine.GameObject::get_isStaticBatchable", reinterpret_cast<const void*>(&GameObject_get_isStaticBatchable));
    Add("OrvelEngine.GameObject::set_isStatic", reinterpret_cast<const void*>(&GameObject_set_isStatic));
    Add("OrvelEngine.GameObject::GetComponentsInternal", reinterpret_cast<const void*>(&GameObject_GetComponentsInternal));
    Add("OrvelEngine.GameObject::get_layer", reinterpret_cast<const void*>(&GameObject_get_layer));
    Add("OrvelEngine.GameObject::set_layer", reinterpret_cast<const void*>(&GameObject_set_layer));
    // Two managed names share one function here, so a change to it alters both properties. The
    // setter pair set_active and SetActive below is joined in the same way.
    Add("OrvelEngine.GameObject::get_active", reinterpret_cast<const void*>(&GameObject_get_activeInHierarchy));
    Add("OrvelEngine.GameObject::get_activeInHierarchy", reinterpret_cast<const void*>(&GameObject_get_activeInHierarchy));
    Add("OrvelEngine.GameObject::set_active", reinterpret_cast<const void*>(&GameObject_SetActive));
    Add("OrvelEngine.GameObject::SetActive", reinterpret_cast<const void*>(&GameObject_SetActive));
    Add("OrvelEngine.GameObject::get_activeSelf", reinterpret_cast<const void*>(&GameObject_get_activeSelf));
    Add("OrvelEngine.GameObject::SetActiveRecursively", reinterpret_cast<const void*>(&GameObject_SetActiveRecursively));
    Add("OrvelEngine.GameObject::get_tag", reinterpret_cast<const void*>(&GameObject_get_tag));
    Add("OrvelEngine.GameObject::set_tag", reinterpret_cast<const void*>(&GameObject_set_tag));
    Add("OrvelEngine.GameObject::CompareTag", reinterpret_cast<const void*>(&GameObject_CompareTag));
    // The two tag searches differ by one letter in their names and return different types, one
    // object or an array, so each name must keep its own function.
    Add("OrvelEngine.GameObject::FindGameObjectWithTag", reinterpret_cast<const void*>(&GameObject_FindGameObjectWithTag));
    Add("OrvelEngine.GameObject::FindGameObjectsWithTag", reinterpret_cast<const void*>(&GameObject_FindGameObjectsWithTag));
    Add("OrvelEngine.GameObject::SendMessageUpwards", reinterpret_cast<const void*>(&GameObject_SendMessageUpwards));
    Add("OrvelEngine.GameObject::SendMessage", reinterpret_cast<const void*>(&GameObject_SendMessage));
    Add("OrvelEngine.GameObject::BroadcastMessage", reinterpret_cast<const void*>(&GameObject_BroadcastMessage));
    Add("OrvelEngine.GameObject::AddComponent", reinterpret_cast<const void*>(&GameObject_AddComponent));
    Add("OrvelEngine.GameObject::Internal_AddComponentWithType",
        reinterpret_cast<const void*>(&GameObject_Internal_AddComponentWithType));
    Add("OrvelEngine.GameObject::Internal_CreateGameObject", reinterpret_cast<const void*>(&GameObject_Internal_CreateGameObject));
    Add("OrvelEngine.GameObject::PlayAnimation", reinterpret_cast<const void*>(&GameObject_PlayAnimation));
    Add("OrvelEngine.GameObject::StopAnimation", reinterpret_cast<const void*>(&GameObject_StopAnimation));
    Add("OrvelEngine.GameObject::Find", reinterpret_cast<const void*>(&GameObject_Find));
    Add("OrvelEngine.GameObject::SampleAnimation", reinterpret_cast<const void*>(&GameObject_SampleAnimation));
}
