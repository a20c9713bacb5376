// AnimationEvent bindings: the native event a script makes and owns (freed by the finalizer's
// Destroy), and the accessors of the event a wrapper holds, its own or the one being fired. A
// wrapper without an event raises the null-reference error "GetRef".
#include "Runtime/ScriptBindings/AnimationEventBindings.h"

#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/NativeBackedClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/ScriptBindings/InternalCalls.h"

namespace {

/// The wrapper's second field: not zero while it owns its event.
const char* const kOwnsDataField = "m_OwnsData";

// mono_field_set_value takes the address of a value-type field's new value, hence &owns. It copies
// as many bytes as the field has, so the managed field must be int-sized. If the class lacks the
// field, nothing is stored.
void SetOwnsData(ScriptingObjectPtr self, int owns)
{
    if (MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(self), kOwnsDataField))
        mono_field_set_value(self, field, &owns);
}

int GetOwnsData(ScriptingObjectPtr self)
{
    // Starting from 0 means that a missing field reads as not owned. Destroy then leaves the event
    // alone rather than freeing memory that may belong to someone else.
    int owns = 0;
    if (MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(self), kOwnsDataField))
        mono_field_get_value(self, field, &owns);
    return owns;
}

// The accessors below reach their event through this function. It does not look at ownership, so
// they work alike on an event the script made and on one it merely refers to. Null is returned
// after raising, so callers test it.
AnimationEvent* EventRef(ScriptingObjectPtr self)
{
    AnimationEvent* event = self != nullptr ? static_cast<AnimationEvent*>(GetNativeRecordOfScriptingObject(self)) : nullptr;
    if (event == nullptr)
        RaiseNullException("GetRef");
    return event;
}

// Frees the event only if this wrapper owns it; otherwise it just detaches from it. It raises
// nothing for a null instance or a missing record, so it can run on a wrapper that never got an
// event.
void AnimationEvent_Destroy(ScriptingObjectPtr self)
{
    if (self == nullptr)
        return;
    AnimationEvent* event = static_cast<AnimationEvent*>(GetNativeRecordOfScriptingObject(self));
    // Both conditions are needed. An event that is being fired belongs to native code, and
    // deleting it through a borrowing wrapper would leave its real owner with a dangling pointer.
    if (event != nullptr && GetOwnsData(self) != 0)
        ORVEL_DELETE(event, kMemAnimation);
    // Clearing the record and the flag makes a repeated call harmless: a second Destroy finds a
    // null record and deletes nothing. Later accessors raise "GetRef" instead of reading freed
    // memory.
    SetNativeRecordOfScriptingObject(self, nullptr);
    SetOwnsData(self, 0);
}

void AnimationEvent_Create(ScriptingObjectPtr self)
{
    // Drops whatever the wrapper held before, so calling Create twice does not leak the first
    // event. On a fresh wrapper there is no record and this step frees nothing.
    AnimationEvent_Destroy(self);
    // Allocated under kMemAnimation, the same label Destroy passes when it deletes. The two must
    // stay equal.
    SetNativeRecordOfScriptingObject(self, ORVEL_NEW(AnimationEvent, kMemAnimation)());
    // Marks the new event as owned. Without this step Destroy would only detach from it and the
    // event would leak.
    SetOwnsData(self, 1);
}

float AnimationEvent_get_time(ScriptingObjectPtr self)
{
    const AnimationEvent* event = EventRef(self);
    return event != nullptr ? event->time : 0.0f;
}

// Writes go directly into the record the wrapper points at; there is no separate step to commit
// them.
void AnimationEvent_set_time(ScriptingObjectPtr self, float value)
{
    if (AnimationEvent* event = EventRef(self))
        event->time = value;
}

// Builds a managed string from the native UTF-8 text on each call, so the result is a snapshot: a
// later change to functionName does not alter a string already returned.
MonoString* AnimationEvent_get_functionName(ScriptingObjectPtr self)
{
    const AnimationEvent* event = EventRef(self);
    return event != nullptr ? CreateScriptingStringFromUtf8(event->functionName.c_str()) : nullptr;
}

void AnimationEvent_set_functionName(ScriptingObjectPtr self, MonoString* value)
{
    if (AnimationEvent* event = EventRef(self))
        event->functionName = ConvertScriptingStringToUtf8(value);
}

// The managed string parameter lives in the native field named data; getter and setter both use
// it.
MonoString* AnimationEvent_get_stringParameter(ScriptingObjectPtr self)
{
    const AnimationEvent* event = EventRef(self);
    return event != nullptr ? CreateScriptingStringFromUtf8(event->data.c_str()) : nullptr;
}

void AnimationEvent_set_stringParameter(ScriptingObjectPtr self, MonoString* value)
{
    if (AnimationEvent* event = EventRef(self))
        event->data = ConvertScriptingStringToUtf8(value);
}

// The event stores a reference, not a pointer, and the wrapper is looked up from its instance ID.
// The event therefore does not own the object it refers to.
ScriptingObjectPtr AnimationEvent_get_objectReferenceParameter(ScriptingObjectPtr self)
{
    const AnimationEvent* event = EventRef(self);
    return event != nullptr ? GetScriptingWrapperForReference(event->objectReferenceParameter.GetInstanceID()) : nullptr;
}

// The counterpart of the getter: the wrapper is reduced to an instance ID and stored as a PPtr,
// without resolving the object here.
void AnimationEvent_set_objectReferenceParameter(ScriptingObjectPtr self, ScriptingObjectPtr value)
{
    if (AnimationEvent* event = EventRef(self))
        event->objectReferenceParameter = PPtr<Object>(GetInstanceIDFromScriptingWrapper(value));
}

float AnimationEvent_get_floatParameter(ScriptingObjectPtr self)
{
    const AnimationEvent* event = EventRef(self);
    return event != nullptr ? event->floatParameter : 0.0f;
}

void AnimationEvent_set_floatParameter(ScriptingObjectPtr self, float value)
{
    if (AnimationEvent* event = EventRef(self))
        event->floatParameter = value;
}

int AnimationEvent_get_intParameter(ScriptingObjectPtr self)
{
    const AnimationEvent* event = EventRef(self);
    return event != nullptr ? event->intParameter : 0;
}

void AnimationEvent_set_intParameter(ScriptingObjectPtr self, int value)
{
    if (AnimationEvent* event = EventRef(self))
        event->intParameter = value;
}

// The options are kept as a bare int, and neither direction checks which values or bits are set.
int AnimationEvent_get_messageOptions(ScriptingObjectPtr self)
{
    const AnimationEvent* event = EventRef(self);
    return event != nullptr ? event->messageOptions : 0;
}

void AnimationEvent_set_messageOptions(ScriptingObjectPtr self, int value)
{
    if (AnimationEvent* event = EventRef(self))
        event->messageOptions = value;
}

// Null has two causes: no event, which also raises "GetRef", or an event with no firing state
// recorded, which raises nothing. Scripts should expect null for an event that is not being fired.
// There is no setter, so a script cannot change the state through these bindings.
ScriptingObjectPtr AnimationEvent_get_animationState(ScriptingObjectPtr self)
{
    const AnimationEvent* event = EventRef(self);
    return event != nullptr && event->m_FiringState != nullptr ? event->m_FiringState->GetScriptingWrapper() : nullptr;
}

}  // namespace

// Create and Destroy are the two entries that change ownership; the rest only read or write the
// current event. As the function pointers are stored untyped, each signature has to be kept equal
// to the managed declaration by hand.
void RegisterAnimationEventBindings()
{
    Add("OrvelEngine.AnimationEvent::Destroy", reinterpret_cast<const void*>(&AnimationEvent_Destroy));
    Add("OrvelEngine.AnimationEvent::Create", reinterpret_cast<const void*>(&AnimationEvent_Create));
    Add("OrvelEngine.AnimationEvent::get_time", reinterpret_cast<const void*>(&AnimationEvent_get_time));
    Add("OrvelEngine.AnimationEvent::set_time", reinterpret_cast<const void*>(&AnimationEvent_set_time));
    Add("OrvelEngine.AnimationEvent::get_functionName", reinterpret_cast<const void*>(&AnimationEvent_get_functionName));
    Add("OrvelEngine.AnimationEvent::set_functionName", reinterpret_cast<const void*>(&AnimationEvent_set_functionName));
    Add("OrvelEngine.AnimationEvent::get_stringParameter", reinterpret_cast<const void*>(&AnimationEvent_get_stringParameter));
    Add("OrvelEngine.AnimationEvent::set_stringParameter", reinterpret_cast<const void*>(&AnimationEvent_set_stringParameter));
    Add("OrvelEngine.AnimationEvent::get_objectReferenceParameter",
        reinterpret_cast<const void*>(&AnimationEvent_get_objectReferenceParameter));
    Add("OrvelEngine.AnimationEvent::set_objectReferenceParameter",
        reinterpret_cast<const void*>(&AnimationEvent_set_objectReferenceParameter));
    Add("OrvelEngine.AnimationEvent::get_floatParameter", reinterpret_cast<const void*>(&AnimationEvent_get_floatParameter));
    Add("OrvelEngine.AnimationEvent::set_floatParameter", reinterpret_cast<const void*>(&AnimationEvent_set_floatParameter));
    Add("OrvelEngine.AnimationEvent::get_intParameter", reinterpret_cast<const void*>(&AnimationEvent_get_intParameter));
    Add("OrvelEngine.AnimationEvent::set_intParameter", reinterpret_cast<const void*>(&AnimationEvent_set_intParameter));
    Add("OrvelEngine.AnimationEvent::get_messageOptions", reinterpret_cast<const void*>(&AnimationEvent_get_messageOptions));
    Add("OrvelEngine.AnimationEvent::set_messageOptions", reinterpret_cast<const void*>(&AnimationEvent_set_messageOptions));
    Add("OrvelEngine.AnimationEvent::get_animationState", reinterpret_cast<const void*>(&AnimationEvent_get_animationState));
}
