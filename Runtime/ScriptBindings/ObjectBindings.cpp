// Object bindings: each converts its self with ScriptingObjectToObjectRef (a null or destroyed
// self raises the empty null-reference exception and the call returns at once), calls the object
// model and converts the result back. Comparison, destruction and finding go through the
// scripting layer's wrapper and object operations.
#include "Runtime/ScriptBindings/ObjectBindings.h"

#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingObjectOperations.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Instantiate.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/ScriptBindings/InternalCalls.h"

namespace {

// Carries the basic operations of the managed Object over to native objects: cloning, naming,
// destroying, comparing and finding. The choice of conversion sets the behaviour on a dead object:
// calls that use ScriptingObjectToObjectRef raise, while those that use ScriptingObjectToObject
// carry on with a null pointer and either skip the work or describe it. New or found objects go
// back to scripts as wrappers.
MonoObject* Object_Internal_CloneSingle(MonoObject* source)
{
    Object* object = ScriptingObjectToObjectRef<Object>(source);
    return object != nullptr ? Wrap(Instantiate(*object)) : nullptr;
}

MonoObject* Object_INTERNAL_CALL_Internal_InstantiateSingle(MonoObject* source, const Vector3f* position,
                                                            const Quaternionf* rotation)
{
    Object* object = ScriptingObjectToObjectRef<Object>(source);
    // Position and rotation arrive as pointers to the script's values and are read only once the
    // source has been resolved.
    return object != nullptr ? Wrap(InstantiateAtAndAwake(*object, *position, *rotation)) : nullptr;
}

// The bool argument (allow destroying assets) has no meaning in the player.
void Object_DestroyImmediate(MonoObject* target, MonoBoolean)
{
    // Uses the conversion without Ref, so a null or already destroyed target is skipped without an
    // exception.
    if (Object* object = ScriptingObjectToObject<Object>(target))
        DestroyObjectImmediateChecked(object);
}

MonoString* Object_get_name(MonoObject* self)
{
    Object* object = ScriptingObjectToObjectRef<Object>(self);
    return object != nullptr ? CreateScriptingStringFromUtf8(object->GetName()) : nullptr;
}

void Object_set_name(MonoObject* self, MonoString* name)
{
    // The converted name is a temporary that lasts only until SetName returns.
    if (Object* object = ScriptingObjectToObjectRef<Object>(self))
        object->SetName(ToUtf8(name).c_str());
}

void Object_set_hideFlags(MonoObject* self, int flags)
{
    if (Object* object = ScriptingObjectToObjectRef<Object>(self))
        object->SetHideFlags(flags);
}

MonoString* Object_ToString(MonoObject* self)
{
    // Does not raise for a destroyed object: GetObjectDescription receives the null pointer and
    // supplies the text, so such an object can still be printed.
    return CreateScriptingStringFromUtf8(GetObjectDescription(ScriptingObjectToObject<Object>(self)).c_str());
}

MonoBoolean CompareBaseObjectsInternal(MonoObject* a, MonoObject* b)
{
    // Passes on the wrappers themselves and not resolved objects, so null and destroyed operands
    // reach the comparison without raising.
    return CompareBaseObjects(a, b) ? 1 : 0;
}

void Object_Destroy(MonoObject* target, float delay)
{
    // The wrapper is turned into an instance ID and the ID into an object, and the result goes on
    // together with the delay. Nothing is tested here, so the outcome for a null target is decided
    // in DestroyObjectFromScripting.
    DestroyObjectFromScripting(ResolveInstanceID(GetInstanceIDFromScriptingWrapper(target)), delay);
}

MonoArray* Object_FindObjectsOfType(MonoReflectionType* type)
{
    // A reflection type is itself a managed object, which is why its pointer can be passed as a
    // MonoObject. The flag sets the search to active scene objects.
    return FindAllObjectsOfType(reinterpret_cast<MonoObject*>(type), kFindActiveSceneObjects);
}

// A null or destroyed object is ignored.
void Object_DontDestroyOnLoad(MonoObject* target)
{
    if (Object* object = ScriptingObjectToObject<Object>(target))
        DontDestroyOnLoad(object);
}

}  // namespace

void RegisterObjectBindings()
{
    // Registered names must equal the managed declarations, including the INTERNAL_CALL_ prefix of
    // the instantiate call, whose position and rotation are passed by pointer.
    Add("OrvelEngine.Object::CompareBaseObjectsInternal", reinterpret_cast<const void*>(&CompareBaseObjectsInternal));
    Add("OrvelEngine.Object::Internal_CloneSingle", reinterpret_cast<const void*>(&Object_Internal_CloneSingle));
    Add("OrvelEngine.Object::INTERNAL_CALL_Internal_InstantiateSingle",
        reinterpret_cast<const void*>(&Object_INTERNAL_CALL_Internal_InstantiateSingle));
    Add("OrvelEngine.Object::DestroyImmediate", reinterpret_cast<const void*>(&Object_DestroyImmediate));
    Add("OrvelEngine.Object::get_name", reinterpret_cast<const void*>(&Object_get_name));
    Add("OrvelEngine.Object::set_name", reinterpret_cast<const void*>(&Object_set_name));
    Add("OrvelEngine.Object::set_hideFlags", reinterpret_cast<const void*>(&Object_set_hideFlags));
    Add("OrvelEngine.Object::ToString", reinterpret_cast<const void*>(&Object_ToString));
    Add("OrvelEngine.Object::Destroy", reinterpret_cast<const void*>(&Object_Destroy));
    Add("OrvelEngine.Object::FindObjectsOfType", reinterpret_cast<const void*>(&Object_FindObjectsOfType));
    Add("OrvelEngine.Object::DontDestroyOnLoad", reinterpret_cast<const void*>(&Object_DontDestroyOnLoad));
}
