// Component bindings: each converts its self with ScriptingObjectToObjectRef (a null or destroyed
// self raises the empty null-reference exception and the call returns at once) and works on the
// component's game object.
#include "Runtime/ScriptBindings/ComponentBindings.h"

#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptComponentLookup.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/ScriptBindings/GameObjectBindings.h"
#include "Runtime/ScriptBindings/InternalCalls.h"

namespace {

// The component's game object; a detached component raises OrvelException.
GameObject* AttachedGameObjectOrRaise(MonoObject* self)
{
    // A null result tells the caller that the exception has been dealt with here: the conversion
    // reports a bad self, the branch below reports a detached component. Callers therefore only
    // test for null and return.
    Component* component = ScriptingObjectToObjectRef<Component>(self);
    if (component == nullptr)
        return nullptr;
    GameObject* gameObject = component->GetGameObject();
    if (gameObject == nullptr)
        RaiseOrvelException("The component is not attached to any game object!");
    return gameObject;
}

// One body serves the component shortcut properties. Class ID and match mode are template
// arguments, so every instantiation is a separate function that takes only self, which is the
// shape an internal call without arguments needs.
template <int ClassID, bool Exact>
MonoObject* Component_Query(MonoObject* self)
{
    GameObject* gameObject = AttachedGameObjectOrRaise(self);
    if (gameObject == nullptr)
        return nullptr;
    // Exact asks for the very class ID; the other query works by class, for properties such as
    // get_collider where the attached component may be of a derived type. Wrap is given the result
    // unchecked, so a game object without such a component goes through it as null.
    return Wrap(Exact ? gameObject->QueryComponentExactClass(ClassID) : gameObject->QueryComponentOfClass(ClassID));
}

// Does not go through AttachedGameObjectOrRaise: asking a detached component for its game object
// is a legal question, and the null goes to Wrap instead of raising OrvelException.
MonoObject* Component_InternalGetGameObject(MonoObject* self)
{
    Component* component = ScriptingObjectToObjectRef<Component>(self);
    return component != nullptr ? Wrap(component->GetGameObject()) : nullptr;
}

// The managed type object is passed on unchecked; its interpretation is left to
// GetComponentOfType, shared with the game object bindings.
MonoObject* Component_GetComponent(MonoObject* self, MonoObject* type)
{
    GameObject* gameObject = AttachedGameObjectOrRaise(self);
    return gameObject != nullptr ? GetComponentOfType(*gameObject, type) : nullptr;
}

// The four flags are fixed here, so a script cannot choose them through this call; it supplies
// only the type. A failed self gives a null array, not an empty one.
MonoArray* Component_GetComponentsWithCorrectReturnType(MonoObject* self, MonoObject* type)
{
    GameObject* gameObject = AttachedGameObjectOrRaise(self);
    return gameObject != nullptr ? GetComponentsOfType(*gameObject, type, true, false, true, false) : nullptr;
}

// Two different errors can come from here: a detached component raises in the first helper, and
// the tag lookup has its own raise for the name.
MonoString* Component_get_tag(MonoObject* self)
{
    GameObject* gameObject = AttachedGameObjectOrRaise(self);
    return gameObject != nullptr ? GameObjectTagNameOrRaise(*gameObject) : nullptr;
}

// The options (whether a receiver is required) are not used: an unreceived message is dropped.
void Component_SendMessage(MonoObject* self, MonoString* methodName, MonoObject* value, int)
{
    // The UTF-8 name is a temporary that lives until the end of this full statement. The pointer
    // is therefore valid during the send, but must not be kept by a receiver beyond it.
    if (GameObject* gameObject = AttachedGameObjectOrRaise(self))
        SendMessageToGameObject(*gameObject, ToUtf8(methodName).c_str(), value);
}

// Differs from SendMessage only in its reach: the message goes to the hierarchy of the game
// object. The options argument is ignored here too, and the name is again valid only for the
// duration of the call.
void Component_BroadcastMessage(MonoObject* self, MonoString* methodName, MonoObject* value, int)
{
    if (GameObject* gameObject = AttachedGameObjectOrRaise(self))
        BroadcastMessageToHierarchy(*gameObject, ToUtf8(methodName).c_str(), value);
}

}  // namespace

void RegisterComponentBindings()
{
    // These four properties match the class ID exactly, so a component of a derived class would
    // not be found through them.
    Add("OrvelEngine.Component::InternalGetTransform", reinterpret_cast<const void*>(&Component_Query<kTransformClassID, true>));
    Add("OrvelEngine.Component::get_camera", reinterpret_cast<const void*>(&Component_Query<kCameraClassID, true>));
    Add("OrvelEngine.Component::get_light", reinterpret_cast<const void*>(&Component_Query<kLightClassID, true>));
    Add("OrvelEngine.Component::get_animation", reinterpret_cast<const void*>(&Component_Query<kAnimationClassID, true>));
    // Renderer, audio and collider use the by-class query. Switching one to the exact form would
    // hide components whose class merely derives from the one named, such as a concrete collider
    // type.
    Add("OrvelEngine.Component::get_renderer", reinterpret_cast<const void*>(&Component_Query<kRendererClassID, false>));
    Add("OrvelEngine.Component::get_audio", reinterpret_cast<const void*>(&Component_Query<kAudioSourceClassID, false>));
    Add("OrvelEngine.Component::get_collider", reinterpret_cast<const void*>(&Component_Query<kColliderClassID, false>));
    Add("OrvelEngine.Component::InternalGetGameObject", reinterpret_cast<const void*>(&Component_InternalGetGameObject));
    Add("OrvelEngine.Component::GetComponent", reinterpret_cast<const void*>(&Component_GetComponent));
    Add("OrvelEngine.Component::GetComponentsWithCorrectReturnType",
        reinterpret_cast<const void*>(&Component_GetComponentsWithCorrectReturnType));
    Add("OrvelEngine.Component::get_tag", reinterpret_cast<const void*>(&Component_get_tag));
    Add("OrvelEngine.Component::SendMessage", reinterpret_cast<const void*>(&Component_SendMessage));
    Add("OrvelEngine.Component::BroadcastMessage", reinterpret_cast<const void*>(&Component_BroadcastMessage));
}
