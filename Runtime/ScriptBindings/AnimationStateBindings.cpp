// AnimationState bindings: the readers of a state and its time and speed. The wrapper holds the
// state's address; once the animation deleted the state every call raises the null-reference
// error "GetRef".
#include "Runtime/ScriptBindings/AnimationStateBindings.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/NativeBackedClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/ScriptBindings/InternalCalls.h"

namespace {

// Serves the managed AnimationState's properties by finding the native state behind the wrapper
// and forwarding to it. Every property call starts in StateRef, which raises and gives null for a
// null wrapper or for one that has no native record. The callers do not count on the raise to
// leave the function: they test the pointer again and fall back to 0.0f, to null or, in the
// setters, to no write. RegisterAnimationStateBindings ties the functions to their managed names;
// nothing is kept between calls.
AnimationState* StateRef(ScriptingObjectPtr self)
{
    AnimationState* state = self != nullptr ? static_cast<AnimationState*>(GetNativeRecordOfScriptingObject(self)) : nullptr;
    if (state == nullptr)
        RaiseNullException("GetRef");
    return state;
}

float AnimationState_get_time(ScriptingObjectPtr self)
{
    const AnimationState* state = StateRef(self);
    return state != nullptr ? state->GetTime() : 0.0f;
}

void AnimationState_set_time(ScriptingObjectPtr self, float time)
{
    if (AnimationState* state = StateRef(self))
        state->SetTime(time);
}

float AnimationState_get_speed(ScriptingObjectPtr self)
{
    const AnimationState* state = StateRef(self);
    return state != nullptr ? state->GetSpeed() : 0.0f;
}

void AnimationState_set_speed(ScriptingObjectPtr self, float speed)
{
    if (AnimationState* state = StateRef(self))
        state->SetSpeed(speed);
}

float AnimationState_get_length(ScriptingObjectPtr self)
{
    const AnimationState* state = StateRef(self);
    return state != nullptr ? state->GetLength() : 0.0f;
}

ScriptingObjectPtr AnimationState_get_clip(ScriptingObjectPtr self)
{
    const AnimationState* state = StateRef(self);
    // Scripts get the clip's own wrapper, not the native pointer; a null clip is passed on
    // untested, so GetScriptingWrapperForObject decides its result.
    return state != nullptr ? GetScriptingWrapperForObject(state->GetClip()) : nullptr;
}

MonoString* AnimationState_get_name(ScriptingObjectPtr self)
{
    const AnimationState* state = StateRef(self);
    return state != nullptr ? CreateScriptingStringFromUtf8(state->GetName().c_str()) : nullptr;
}

}  // namespace

void RegisterAnimationStateBindings()
{
    // The cast to void* drops the signature, so the compiler cannot check it: parameters and
    // return type must be kept equal to the managed declaration by hand, as must the name.
    Add("OrvelEngine.AnimationState::get_time", reinterpret_cast<const void*>(&AnimationState_get_time));
    Add("OrvelEngine.AnimationState::set_time", reinterpret_cast<const void*>(&AnimationState_set_time));
    Add("OrvelEngine.AnimationState::get_speed", reinterpret_cast<const void*>(&AnimationState_get_speed));
    Add("OrvelEngine.AnimationState::set_speed", reinterpret_cast<const void*>(&AnimationState_set_speed));
    Add("OrvelEngine.AnimationState::get_length", reinterpret_cast<const void*>(&AnimationState_get_length));
    Add("OrvelEngine.AnimationState::get_clip", reinterpret_cast<const void*>(&AnimationState_get_clip));
    Add("OrvelEngine.AnimationState::get_name", reinterpret_cast<const void*>(&AnimationState_get_name));
}
