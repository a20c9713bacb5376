// Event dispatch to script behaviours with the parameter rules, the state's event cursor and the
// range-based firing.
#include "Runtime/Animation/AnimationEvents.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Objects/GameObject.h"

#include <algorithm>
#include <vector>

namespace {
/// The managed event's field that points at the native event while a handler runs.
const char* const kManagedEventPointerField = "m_Ptr";

/// Points the managed event at the native one (null clears), when its class has the field.
void SetManagedEventPointer(ScriptingObjectPtr managedEvent, AnimationEvent* event)
{
    // The field is looked up by name and written only when it is a native int, since the write
    // copies a pointer-sized value into the object. A class without such a field is left
    // untouched.
    MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(managedEvent), kManagedEventPointerField);
    if (field != nullptr && mono_type_get_type(mono_field_get_type(field)) == MONO_TYPE_I)
        mono_field_set_value(managedEvent, field, &event);
}

/// The argument of a one-parameter handler by the parameter's type; false for a type no event
/// value fits. A managed event made for the call is returned in `managedEvent`.
bool AddEventArgument(AnimationEvent& event, ScriptingMethodPtr method, ScriptingArguments& arguments,
                      ScriptingObjectPtr& managedEvent)
{
    // The checks run from plain kinds to class kinds, and the first match adds exactly one
    // argument. Every false return happens before an argument is added or a managed event is made,
    // so the caller can give up without cleaning up.
    MonoMethodSignature* signature = mono_method_signature(method->method);
    void* iterator = nullptr;
    MonoType* type = signature != nullptr ? mono_signature_get_params(signature, &iterator) : nullptr;
    // A by-reference parameter is refused even when the type it refers to would fit.
    if (type == nullptr || mono_type_is_byref(type))
        return false;
    const int kind = mono_type_get_type(type);
    if (kind == MONO_TYPE_R4)
    {
        arguments.AddFloat(event.floatParameter);
        return true;
    }
    if (kind == MONO_TYPE_I4)
    {
        arguments.AddInt(event.intParameter);
        return true;
    }
    if (kind == MONO_TYPE_STRING)
    {
        arguments.AddString(event.data.c_str());
        return true;
    }
    // From here on the kind alone does not decide, so the parameter's class is needed. Without a
    // scripting manager there are no common classes to compare with, and the parameter counts as
    // unsupported.
    MonoClass* parameterClass = mono_class_from_mono_type(type);
    ScriptingManager* manager = FindScriptingManager();
    if (manager == nullptr)
        return false;
    const CommonScriptingClasses& common = manager->GetCommonClasses();
    // The null test keeps an unresolved parameter class from matching an event class that is
    // itself unset.
    if (kind == MONO_TYPE_CLASS && parameterClass == common.animationEvent && parameterClass != nullptr)
    {
        managedEvent = NewScriptingObject(parameterClass);
        if (managedEvent != nullptr)
            SetManagedEventPointer(managedEvent, &event);
        // A null is added too if the object could not be made, so the handler still runs.
        arguments.AddObject(managedEvent);
        return true;
    }
    if (kind == MONO_TYPE_CLASS && common.object != nullptr && ScriptingClassIsSubclassOf(parameterClass, common.object))
    {
        // The asset names the object; one of another class than the parameter's reaches no handler.
        ScriptingObjectPtr wrapper = GetScriptingWrapperForReference(event.objectReferenceParameter.GetInstanceID());
        if (wrapper != nullptr && !ScriptingClassIsSubclassOf(GetScriptingClassOfObject(wrapper), parameterClass))
            wrapper = nullptr;
        // After a class mismatch or a missing object the handler is still called, with null in
        // place of the object.
        arguments.AddObject(wrapper);
        return true;
    }
    if (kind == MONO_TYPE_VALUETYPE && IsScriptingClassEnum(parameterClass))
    {
        // An enum parameter takes the same integer as an int parameter.
        arguments.AddInt(event.intParameter);
        return true;
    }
    return false;
}

void CallEventHandler(AnimationEvent& event, AnimationState* state, MonoBehaviour& behaviour, ScriptingMethodPtr method)
{
    ScriptingInvocation invocation(method);
    invocation.object = behaviour.GetInstance();
    invocation.context = behaviour.GetInstanceID();
    invocation.logException = true;
    ScriptingObjectPtr managedEvent = nullptr;
    // AddEventArgument runs only for exactly one parameter. With none, the handler is invoked with
    // an empty argument list; with two or more, the error is logged and nothing is called.
    const int parameters = GetScriptingMethodParameterCount(method);
    if (parameters > 1 || (parameters == 1 && !AddEventArgument(event, method, invocation.arguments, managedEvent)))
    {
        ErrorStringObject(FormatString("Failed to call AnimationEvent %s of class %s.\nThe function must have either 0 or 1 "
                                       "parameters and the parameter can only be: string, float, int, enum, Object and "
                                       "AnimationEvent.",
                                       event.functionName.c_str(), behaviour.GetScriptClassName().c_str())
                              .c_str(),
                          &behaviour);
        return;
    }
    // The earlier setting is saved and put back rather than simply switched off, so a handler that
    // causes another event to fire does not lift the outer call's protection.
    const bool immediateDestructionWasDisabled = GetDisableImmediateDestruction();
    SetDisableImmediateDestruction(true);
    event.m_FiringState = state;
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
    SetDisableImmediateDestruction(immediateDestructionWasDisabled);
    event.m_FiringState = nullptr;
    // Script code may keep the managed event after the handler returns, while the native event is
    // a copy that soon goes out of scope. Clearing the pointer prevents it from dangling.
    if (managedEvent != nullptr)
        SetManagedEventPointer(managedEvent, nullptr);
}
}

// Calls the named method on every script behaviour of the component's game object that has it. The
// result says only that the object was present and active: it is true even when no behaviour has
// the method.
bool FireAnimationEvent(AnimationEvent& event, AnimationState* state, Component& component)
{
    GameObject* gameObject = component.GetGameObject();
    if (gameObject == nullptr || !gameObject->IsActive())
        return false;
    // Handlers may add components; the count is read again each time.
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        if (gameObject->GetComponentClassIDAtIndex(i) != MonoBehaviour::kClassID)
            continue;
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(gameObject->GetComponentPtrAtIndex(i));
        if (behaviour == nullptr || behaviour->GetInstance() == nullptr)
            continue;
        if (ScriptingMethodPtr method = behaviour->FindMethod(event.functionName.c_str()))
            CallEventHandler(event, state, *behaviour, method);
    }
    return true;
}

// Fires events from the cursor to `end` inclusive, in the direction of play. True means the
// stretch was finished; false means a handler removed the clip or changed the playback, so the
// rest of the caller's stretch no longer applies. `mapFrom`, `mapTo` and `negate` convert an event
// time back to the state's unwrapped time.
bool AnimationState::FireEventsUpTo(float end, bool forward, Component& component, float mapFrom, double mapTo, bool negate)
{
    if (m_Clip == nullptr)
        return true;
    const float wrappedOnEntry = m_WrappedTime;
    const int signOnEntry = SpeedSign(m_SyncedSpeed);
    if (GetEventSearch() == kEventCursorLocate)
    {
        // With events at 0.2, 0.5 and 0.9 and a wrapped time of 0.5, both directions find index 1.
        // Backwards, base() points one past the match, hence the minus one. At 0.1 backwards the
        // result is -1, and at 1.0 forwards it is 3: nothing lies ahead.
        const std::vector<AnimationEvent>& events = m_Clip->GetEvents();
        int found;
        if (forward)
            found = int(std::find_if(events.begin(), events.end(),
                                     [&](const AnimationEvent& e) { return e.time >= wrappedOnEntry; }) -
                        events.begin());
        else
            found = int(std::find_if(events.rbegin(), events.rend(),
                                     [&](const AnimationEvent& e) { return e.time <= wrappedOnEntry; }).base() -
                        events.begin()) - 1;
        if (found >= 0 && found < int(events.size()))
        {
            m_AnimationEventIndex = found;
            SetEventSearch(kEventCursorValid);
        }
        else
        {
            m_AnimationEventIndex = forward ? int(events.size()) : -1;
            SetEventSearch(kEventCursorNoneAhead);
        }
    }
    int i = m_AnimationEventIndex;
    for (;;)
    {
        // A handler may destroy the clip or change its events.
        if (m_Clip == nullptr)
            return false;
        const std::vector<AnimationEvent>& events = m_Clip->GetEvents();
        if (i < 0 || i >= int(events.size()))
            return true;
        if (forward ? events[size_t(i)].time > end : events[size_t(i)].time < end)
            return true;
        // The event is copied because a handler may change the clip's event list, which would
        // invalidate a reference into it.
        AnimationEvent fired = events[size_t(i)];
        FireAnimationEvent(fired, this, component);
        // Unless the cursor was sent back to searching during the call, step past the fired event
        // and store the index at once, so a later call does not fire it again.
        if (GetEventSearch() != kEventCursorLocate)
        {
            i += forward ? 1 : -1;
            m_AnimationEventIndex = i;
            continue;
        }
        // With the direction unchanged or a new wrapped time, the cursor stays in its search state
        // and the next call locates it afresh.
        if (SpeedSign(m_SyncedSpeed) == signOnEntry || m_WrappedTime != wrappedOnEntry)
            return false;
        // The direction was reversed without a new time: go on from the event's own moment.
        const double sinceMapFrom = double(fired.time) - mapFrom;
        // For example, with `mapFrom` 0, `mapTo` 4 and an event at 0.25, the time becomes 4.25, or
        // 3.75 when negated.
        m_Time = negate ? mapTo - sinceMapFrom : mapTo + sinceMapFrom;
        m_WrappedTime = fired.time;
        if (m_SyncedSpeed != 0.0f)
        {
            // The cursor moves to the neighbour on the other side, so the reversed playback does
            // not start by firing the same event again. Reversing at index 2 of a forward pass
            // continues at 1.
            m_AnimationEventIndex = forward ? i - 1 : i + 1;
            SetEventSearch(kEventCursorValid);
        }
        else
        {
            m_AnimationEventIndex = i;
            SetEventSearch(kEventCursorParked);
        }
        return false;
    }
}

// Fires the events after `from` up to and including `to`, without a state. When `to` is smaller
// the range wraps: from 0.8 to 0.1, events at 0.05, 0.1 and 0.9 fire in the order 0.9, 0.05, 0.1.
// Equal times fire nothing.
void FireAnimationEventsBetween(AnimationClip& clip, float from, float to, Component& component)
{
    if (from == to || !clip.MayFireEvents())
        return;
    // Handlers may change the clip's events; the range fires the ones it had.
    std::vector<AnimationEvent> events = clip.GetEvents();
    if (from < to)
    {
        size_t first = 0;
        // The range excludes its start, so an event at exactly 0 needs this case to fire when
        // playback begins there. The list cannot be empty here, because MayFireEvents requires
        // events.
        if (from == 0.0f && events.front().time == 0.0f)
        {
            FireAnimationEvent(events.front(), nullptr, component);
            first = 1;
        }
        for (size_t i = first; i < events.size(); ++i)
            if (from < events[i].time && events[i].time <= to)
                FireAnimationEvent(events[i], nullptr, component);
        return;
    }
    for (AnimationEvent& event : events)
        if (event.time > from)
            FireAnimationEvent(event, nullptr, component);
    // An event exactly at the end fires now, or it would never fire: the next range starts after
    // it. Only an end of exactly 0 leaves events at 0 to the next range's start.
    for (AnimationEvent& event : events)
        if (event.time < to || (event.time == to && to != 0.0f))
            FireAnimationEvent(event, nullptr, component);
}
