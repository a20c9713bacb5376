// AnimationClip bindings: clips made by scripts, their time range and frame rate, curves set by
// path, type and property name, events, wrap mode and bounds. Every call resolves its receiver
// with ScriptingObjectToObjectRef (a null or destroyed clip raises the empty null-reference
// exception), except where noted.
#include "Runtime/ScriptBindings/AnimationClipBindings.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/NativeBackedClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/ScriptBindings/InternalCalls.h"

namespace {

// Gives a managed instance its native clip. The order matters: the clip is reset to its defaults,
// then linked to the wrapper, and only then awakened, so AwakeAfterLoad runs on an initialised
// clip that is already tied to its script object.
void AnimationClip_Internal_CreateAnimationClip(ScriptingObjectPtr self)
{
    AnimationClip* clip =
        static_cast<AnimationClip*>(Object::Produce(AnimationClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // If no object was produced, the instance stays without a native clip, and later calls on it
    // fail when they resolve their receiver.
    if (clip == nullptr)
        return;
    clip->Reset();
    AttachScriptingWrapper(self, clip);
    clip->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
}

float AnimationClip_get_length(ScriptingObjectPtr self)
{
    AnimationClip* clip = Self<AnimationClip>(self);
    return clip != nullptr ? clip->GetLength() : 0.0f;
}

// Start and stop time are the two halves of one GetRange() pair, first and second. A range of
// (0.5, 2.0) gives 0.5 here and 2.0 from get_stopTime.
float AnimationClip_get_startTime(ScriptingObjectPtr self)
{
    AnimationClip* clip = Self<AnimationClip>(self);
    return clip != nullptr ? clip->GetRange().first : 0.0f;
}

float AnimationClip_get_stopTime(ScriptingObjectPtr self)
{
    AnimationClip* clip = Self<AnimationClip>(self);
    return clip != nullptr ? clip->GetRange().second : 0.0f;
}

// The managed frame rate is the clip's native sample rate; getter and setter use the same value
// under two names.
float AnimationClip_get_frameRate(ScriptingObjectPtr self)
{
    AnimationClip* clip = Self<AnimationClip>(self);
    return clip != nullptr ? clip->GetSampleRate() : 0.0f;
}

// The rate is forwarded as it comes, with no check here for zero or negative values.
void AnimationClip_set_frameRate(ScriptingObjectPtr self, float rate)
{
    if (AnimationClip* clip = Self<AnimationClip>(self))
        clip->SetSampleRate(rate);
}

// Translates the managed type into the pair the native clip wants: a class ID and, for script
// classes, the ID of the script. A built-in component type passes its own class ID with script 0,
// while a script class passes kMonoBehaviourClassID with a non-zero script ID.
void AnimationClip_SetCurve(ScriptingObjectPtr self, MonoString* path, ScriptingObjectPtr type, MonoString* property,
                            ScriptingObjectPtr curve)
{
    // The type is tested before the receiver, so a call with a null type on a destroyed clip
    // reports the type error.
    if (type == nullptr)
    {
        RaiseNullException("(null)");
        return;
    }
    AnimationClip* clip = Self<AnimationClip>(self);
    if (clip == nullptr)
        return;
    ScriptingClassPtr klass = GetScriptingTypeOfSystemType(type);
    // A type with no scripting class gives class ID -1, which is not rejected here but handed on
    // to the native SetCurve.
    const int classID = klass != nullptr ? GetClassIDForScriptingClass(klass) : -1;
    int script = 0;
    // Script classes share this one class ID, so it does not say which script is meant. The script
    // ID looked up below makes that distinction.
    if (classID == kMonoBehaviourClassID)
    {
        // A missing scripting manager is treated like a class that was not found: both give 0.
        script = FindScriptingManager() != nullptr ? GetScriptingManager().FindMonoScriptForClass(klass) : 0;
        if (script == 0)
        {
            // This logs an error and raises nothing, so the script carries on after the call, with
            // no curve set.
            ErrorString("The script class couldn't be found");
            return;
        }
    }
    // A null curve is a permitted argument and is passed on as a null pointer, leaving its meaning
    // to the native SetCurve. A curve object without a native record ends up the same way if its
    // lookup gives null.
    const AnimationCurve* native =
        curve != nullptr ? static_cast<const AnimationCurve*>(GetNativeRecordOfScriptingObject(curve)) : nullptr;
    clip->SetCurve(ConvertScriptingStringToUtf8(path).c_str(), classID, script, ConvertScriptingStringToUtf8(property).c_str(),
                   native);
}

void AnimationClip_EnsureQuaternionContinuity(ScriptingObjectPtr self)
{
    if (AnimationClip* clip = Self<AnimationClip>(self))
        clip->EnsureQuaternionContinuity();
}

void AnimationClip_ClearCurves(ScriptingObjectPtr self)
{
    if (AnimationClip* clip = Self<AnimationClip>(self))
        clip->ClearCurves();
}

int AnimationClip_get_wrapMode(ScriptingObjectPtr self)
{
    AnimationClip* clip = Self<AnimationClip>(self);
    return clip != nullptr ? clip->GetWrapMode() : 0;
}

void AnimationClip_set_wrapMode(ScriptingObjectPtr self, int mode)
{
    if (AnimationClip* clip = Self<AnimationClip>(self))
        clip->SetWrapMode(mode);
}

// A null event object and an event wrapper whose record is gone are treated alike: both raise the
// same error, and the clip is left untouched.
void AnimationClip_AddEvent(ScriptingObjectPtr self, ScriptingObjectPtr event)
{
    // The event is checked before the receiver.
    const AnimationEvent* native =
        event != nullptr ? static_cast<const AnimationEvent*>(GetNativeRecordOfScriptingObject(event)) : nullptr;
    if (native == nullptr)
    {
        RaiseNullException("(null)");
        return;
    }
    if (AnimationClip* clip = Self<AnimationClip>(self))
        clip->AddEvent(*native);
}

// Bounds travel through a pointer to the caller's AABB rather than as a return value. On a failed
// receiver nothing is written, so the caller's value stays as it was.
void AnimationClip_INTERNAL_get_localBounds(ScriptingObjectPtr self, AABB* value)
{
    if (AnimationClip* clip = Self<AnimationClip>(self))
        *value = clip->GetBounds();
}

void AnimationClip_INTERNAL_set_localBounds(ScriptingObjectPtr self, const AABB* value)
{
    if (AnimationClip* clip = Self<AnimationClip>(self))
        clip->SetBounds(*value);
}

}  // namespace

// Must stay in step with the managed AnimationClip: an entry pairs a name with an untyped function
// pointer, so a changed parameter list shows up only when a script makes the call.
void RegisterAnimationClipBindings()
{
    Add("OrvelEngine.AnimationClip::Internal_CreateAnimationClip",
        reinterpret_cast<const void*>(&AnimationClip_Internal_CreateAnimationClip));
    Add("OrvelEngine.AnimationClip::get_length", reinterpret_cast<const void*>(&AnimationClip_get_length));
    Add("OrvelEngine.AnimationClip::get_startTime", reinterpret_cast<const void*>(&AnimationClip_get_startTime));
    Add("OrvelEngine.AnimationClip::get_stopTime", reinterpret_cast<const void*>(&AnimationClip_get_stopTime));
    Add("OrvelEngine.AnimationClip::get_frameRate", reinterpret_cast<const void*>(&AnimationClip_get_frameRate));
    Add("OrvelEngine.AnimationClip::set_frameRate", reinterpret_cast<const void*>(&AnimationClip_set_frameRate));
    Add("OrvelEngine.AnimationClip::SetCurve", reinterpret_cast<const void*>(&AnimationClip_SetCurve));
    Add("OrvelEngine.AnimationClip::INTERNAL_CALL_EnsureQuaternionContinuity",
        reinterpret_cast<const void*>(&AnimationClip_EnsureQuaternionContinuity));
    Add("OrvelEngine.AnimationClip::INTERNAL_CALL_ClearCurves", reinterpret_cast<const void*>(&AnimationClip_ClearCurves));
    Add("OrvelEngine.AnimationClip::get_wrapMode", reinterpret_cast<const void*>(&AnimationClip_get_wrapMode));
    Add("OrvelEngine.AnimationClip::set_wrapMode", reinterpret_cast<const void*>(&AnimationClip_set_wrapMode));
    Add("OrvelEngine.AnimationClip::AddEvent", reinterpret_cast<const void*>(&AnimationClip_AddEvent));
    Add("OrvelEngine.AnimationClip::INTERNAL_get_localBounds",
        reinterpret_cast<const void*>(&AnimationClip_INTERNAL_get_localBounds));
    Add("OrvelEngine.AnimationClip::INTERNAL_set_localBounds",
        reinterpret_cast<const void*>(&AnimationClip_INTERNAL_set_localBounds));
}
