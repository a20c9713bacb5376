// Animation bindings: the default clip and settings, play, cross-fade, blend and queue by name,
// stop, rewind and sample, the clip list, the states by name and by index, and the culling
// settings. Every call resolves its receiver with ScriptingObjectToObjectRef (a null or destroyed
// animation raises the empty null-reference exception); states come back as their wrappers.
#include "Runtime/ScriptBindings/AnimationBindings.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/ScriptBindings/InternalCalls.h"

namespace {

// Lets GetState, GetStateAtIndex, PlayQueued and CrossFadeQueued pass on a null state as a managed
// null instead of calling through it. A name that yields no state therefore reaches the script as
// null, and nothing is raised at this step.
ScriptingObjectPtr StateWrapper(AnimationState* state) { return state != nullptr ? state->GetScriptingWrapper() : nullptr; }

// The clip is read as a reference and its wrapper is looked up by instance ID, so this function
// does not dereference the clip itself.
ScriptingObjectPtr Animation_get_clip(ScriptingObjectPtr self)
{
    // When the receiver does not resolve, the pointer is null and the rest of the function still
    // has to cope with it. The bindings here therefore test it before use and fall back to a
    // neutral result: null, false, 0, or no action for the setters.
    Animation* animation = Self<Animation>(self);
    return animation != nullptr ? GetScriptingWrapperForReference(animation->GetClip().GetInstanceID()) : nullptr;
}

// Only the receiver has to resolve to a live object. The clip is turned into a PPtr from its
// instance ID and is not resolved here, in contrast to AddClip and RemoveClip, which need the
// native clip itself.
void Animation_set_clip(ScriptingObjectPtr self, ScriptingObjectPtr clip)
{
    if (Animation* animation = Self<Animation>(self))
        animation->SetClip(PPtr<AnimationClip>(GetInstanceIDFromScriptingWrapper(clip)));
}

MonoBoolean Animation_get_playAutomatically(ScriptingObjectPtr self)
{
    Animation* animation = Self<Animation>(self);
    // The short circuit keeps a null animation from being called and reads as false, so the
    // returned value alone does not tell a failed receiver from a setting that is off.
    return animation != nullptr && animation->GetPlayAutomatically();
}

// A MonoBoolean is an integer type, so the comparison with 0 turns it into a real bool: 0 gives
// false, and 1 or another non-zero value gives true.
void Animation_set_playAutomatically(ScriptingObjectPtr self, MonoBoolean value)
{
    if (Animation* animation = Self<Animation>(self))
        animation->SetPlayAutomatically(value != 0);
}

// The mode crosses the boundary as a plain int in both directions, so the managed enum has to use
// the same numbers as the native one. A result of 0 is also what a failed receiver gives.
int Animation_get_wrapMode(ScriptingObjectPtr self)
{
    Animation* animation = Self<Animation>(self);
    return animation != nullptr ? animation->GetWrapMode() : 0;
}

// The mode is handed on without a range check at this level.
void Animation_set_wrapMode(ScriptingObjectPtr self, int mode)
{
    if (Animation* animation = Self<Animation>(self))
        animation->SetWrapMode(mode);
}

void Animation_Stop(ScriptingObjectPtr self)
{
    if (Animation* animation = Self<Animation>(self))
        animation->Stop();
}

// Separate from Animation_Stop because the two reach different overloads of Animation::Stop: this
// one passes a name, the other passes nothing.
void Animation_StopByName(ScriptingObjectPtr self, MonoString* name)
{
    // The converted name is a temporary that lives until the end of the full expression. Its
    // c_str() pointer is valid for the whole call to Stop but dangles afterwards, so do not store
    // it in a local first. The same holds for the other bindings that pass a name this way.
    if (Animation* animation = Self<Animation>(self))
        animation->Stop(ToUtf8(name).c_str());
}

void Animation_RewindByName(ScriptingObjectPtr self, MonoString* name)
{
    if (Animation* animation = Self<Animation>(self))
        animation->Rewind(ToUtf8(name).c_str());
}

void Animation_Rewind(ScriptingObjectPtr self)
{
    if (Animation* animation = Self<Animation>(self))
        animation->Rewind();
}

void Animation_Sample(ScriptingObjectPtr self)
{
    if (Animation* animation = Self<Animation>(self))
        animation->Sample();
}

// Easily confused with Animation_IsPlaying below: this is the property without arguments, while
// the other asks about one name. Each is registered under its own managed name.
MonoBoolean Animation_get_isPlaying(ScriptingObjectPtr self)
{
    Animation* animation = Self<Animation>(self);
    return animation != nullptr && animation->IsPlaying();
}

MonoBoolean Animation_IsPlaying(ScriptingObjectPtr self, MonoString* name)
{
    Animation* animation = Self<Animation>(self);
    return animation != nullptr && animation->IsPlaying(ToUtf8(name).c_str());
}

// Returns the answer of Animation::Play itself. False therefore means either that Play declined or
// that the receiver did not resolve, and only the second case comes with an exception from this
// layer.
MonoBoolean Animation_Play(ScriptingObjectPtr self, MonoString* name, int playMode)
{
    Animation* animation = Self<Animation>(self);
    return animation != nullptr && animation->Play(ToUtf8(name).c_str(), playMode);
}

void Animation_CrossFade(ScriptingObjectPtr self, MonoString* name, float fadeLength, int playMode)
{
    if (Animation* animation = Self<Animation>(self))
        animation->CrossFade(ToUtf8(name).c_str(), fadeLength, playMode);
}

// Both floats are adjacent and share a type, so swapping targetWeight and fadeLength would still
// compile. Keep the order equal to the managed declaration and to Animation::Blend.
void Animation_Blend(ScriptingObjectPtr self, MonoString* name, float targetWeight, float fadeLength)
{
    if (Animation* animation = Self<Animation>(self))
        animation->Blend(ToUtf8(name).c_str(), targetWeight, fadeLength);
}

// The queue mode comes before the play mode, here and in PlayQueued. Both are ints, so a swapped
// pair would pass the compiler unnoticed. The state returned by the native call is given back as
// its wrapper, which lets the script adjust the queued state.
ScriptingObjectPtr Animation_CrossFadeQueued(ScriptingObjectPtr self, MonoString* name, float fadeLength, int queueMode,
                                             int playMode)
{
    Animation* animation = Self<Animation>(self);
    return animation != nullptr
               ? StateWrapper(animation->CrossFadeQueued(ToUtf8(name).c_str(), fadeLength, queueMode, playMode))
               : nullptr;
}

ScriptingObjectPtr Animation_PlayQueued(ScriptingObjectPtr self, MonoString* name, int queueMode, int playMode)
{
    Animation* animation = Self<Animation>(self);
    return animation != nullptr ? StateWrapper(animation->PlayQueued(ToUtf8(name).c_str(), queueMode, playMode)) : nullptr;
}

// Needs two live objects, the animation and the clip, and resolves them in that order. The frame
// range is passed on as received, with no check that firstFrame lies before lastFrame.
void Animation_AddClip(ScriptingObjectPtr self, ScriptingObjectPtr clip, MonoString* newName, int firstFrame, int lastFrame,
                       MonoBoolean addLoopFrame)
{
    Animation* animation = Self<Animation>(self);
    // Leaving here keeps the clip from being resolved after the receiver has failed, so one bad
    // call does not raise a second exception over the first.
    if (animation == nullptr)
        return;
    // The native AddClip takes the clip by reference, so it must be resolved and tested before it
    // is dereferenced. A null or destroyed clip ends the call with the animation unchanged.
    AnimationClip* source = ScriptingObjectToObjectRef<AnimationClip>(clip);
    if (source == nullptr)
        return;
    animation->AddClip(*source, ToUtf8(newName).c_str(), firstFrame, lastFrame, addLoopFrame != 0);
}

// Removes by clip object, whereas Animation_RemoveClip2 removes by name. As in AddClip, the
// receiver is resolved first and the clip only if that worked.
void Animation_RemoveClip(ScriptingObjectPtr self, ScriptingObjectPtr clip)
{
    Animation* animation = Self<Animation>(self);
    if (animation == nullptr)
        return;
    if (AnimationClip* removed = ScriptingObjectToObjectRef<AnimationClip>(clip))
        animation->RemoveClip(*removed);
}

void Animation_RemoveClip2(ScriptingObjectPtr self, MonoString* name)
{
    if (Animation* animation = Self<Animation>(self))
        animation->RemoveClip(ToUtf8(name).c_str());
}

// Not the bound for GetStateAtIndex, which checks against the state count. Loops over states
// should use GetStateCount.
int Animation_GetClipCount(ScriptingObjectPtr self)
{
    Animation* animation = Self<Animation>(self);
    return animation != nullptr ? animation->GetClipCount() : 0;
}

MonoBoolean Animation_PlayDefaultAnimation(ScriptingObjectPtr self, int playMode)
{
    Animation* animation = Self<Animation>(self);
    return animation != nullptr && animation->PlayDefaultAnimation(playMode);
}

void Animation_SyncLayer(ScriptingObjectPtr self, int layer)
{
    if (Animation* animation = Self<Animation>(self))
        animation->SyncLayer(layer);
}

// A lookup that finds nothing is not an error at this level: the null state becomes a managed
// null. GetStateAtIndex differs, since it raises for an index outside its range.
ScriptingObjectPtr Animation_GetState(ScriptingObjectPtr self, MonoString* name)
{
    Animation* animation = Self<Animation>(self);
    return animation != nullptr ? StateWrapper(animation->GetState(ToUtf8(name).c_str())) : nullptr;
}

ScriptingObjectPtr Animation_GetStateAtIndex(ScriptingObjectPtr self, int index)
{
    Animation* animation = Self<Animation>(self);
    if (animation == nullptr)
        return nullptr;
    // Valid indices run from 0 to the state count minus 1. With 3 states, 0, 1 and 2 pass while -1
    // and 3 raise; with no states every index raises. The check must stay ahead of the native
    // call, which receives the index as it is.
    if (index < 0 || index >= animation->GetStateCount())
    {
        RaiseOrvelException("Animation State out of bounds!");
        return nullptr;
    }
    return StateWrapper(animation->GetStateAtIndex(index));
}

int Animation_GetStateCount(ScriptingObjectPtr self)
{
    Animation* animation = Self<Animation>(self);
    return animation != nullptr ? animation->GetStateCount() : 0;
}

MonoBoolean Animation_get_animatePhysics(ScriptingObjectPtr self)
{
    Animation* animation = Self<Animation>(self);
    return animation != nullptr && animation->GetAnimatePhysics();
}

void Animation_set_animatePhysics(ScriptingObjectPtr self, MonoBoolean value)
{
    if (Animation* animation = Self<Animation>(self))
        animation->SetAnimatePhysics(value != 0);
}

// A yes-or-no view of the culling type. True stands for kCullingBasedOnRenderers alone, so every
// other culling type reads as false.
MonoBoolean Animation_get_animateOnlyIfVisible(ScriptingObjectPtr self)
{
    Animation* animation = Self<Animation>(self);
    return animation != nullptr && animation->GetCullingType() == Animation::kCullingBasedOnRenderers;
}

// Writing replaces the whole culling type. If set_cullingType stored some third value, the getter
// reads false, and writing that false back changes the type to kCullingAlwaysAnimate.
void Animation_set_animateOnlyIfVisible(ScriptingObjectPtr self, MonoBoolean value)
{
    if (Animation* animation = Self<Animation>(self))
        animation->SetCullingType(value != 0 ? Animation::kCullingBasedOnRenderers : Animation::kCullingAlwaysAnimate);
}

int Animation_get_cullingType(ScriptingObjectPtr self)
{
    Animation* animation = Self<Animation>(self);
    return animation != nullptr ? animation->GetCullingType() : 0;
}

void Animation_set_cullingType(ScriptingObjectPtr self, int type)
{
    if (Animation* animation = Self<Animation>(self))
        animation->SetCullingType(type);
}

/// Legacy animations keep no bounds: always the empty box.
void Animation_INTERNAL_get_localBounds(ScriptingObjectPtr self, AABB* value)
{
    // The output is written only when the receiver resolves; otherwise the caller's AABB keeps
    // what it held before the call.
    if (Self<Animation>(self) != nullptr)
        *value = AABB(Vector3f::zero, Vector3f::zero);
}

// The bounds are ignored, which is why the parameter has no name. The receiver is still resolved
// so that a null or destroyed animation raises here just as it does in the getter.
void Animation_INTERNAL_set_localBounds(ScriptingObjectPtr self, const AABB*)
{
    Self<Animation>(self);
}

}  // namespace

// Binds each managed method name to its function. The cast to const void* drops the signature, so
// the compiler cannot notice a mismatch: parameter order, types and return type must be kept equal
// to the managed declaration by hand.
void RegisterAnimationBindings()
{
    Add("OrvelEngine.Animation::get_clip", reinterpret_cast<const void*>(&Animation_get_clip));
    Add("OrvelEngine.Animation::set_clip", reinterpret_cast<const void*>(&Animation_set_clip));
    Add("OrvelEngine.Animation::get_playAutomatically", reinterpret_cast<const void*>(&Animation_get_playAutomatically));
    Add("OrvelEngine.Animation::set_playAutomatically", reinterpret_cast<const void*>(&Animation_set_playAutomatically));
    Add("OrvelEngine.Animation::get_wrapMode", reinterpret_cast<const void*>(&Animation_get_wrapMode));
    Add("OrvelEngine.Animation::set_wrapMode", reinterpret_cast<const void*>(&Animation_set_wrapMode));
    // The string is the name that managed code binds to, and it need not match the C++ name.
    // Renaming the function is harmless, while changing the string breaks the binding.
    Add("OrvelEngine.Animation::INTERNAL_CALL_Stop", reinterpret_cast<const void*>(&Animation_Stop));
    Add("OrvelEngine.Animation::Internal_StopByName", reinterpret_cast<const void*>(&Animation_StopByName));
    Add("OrvelEngine.Animation::Internal_RewindByName", reinterpret_cast<const void*>(&Animation_RewindByName));
    Add("OrvelEngine.Animation::INTERNAL_CALL_Rewind", reinterpret_cast<const void*>(&Animation_Rewind));
    Add("OrvelEngine.Animation::INTERNAL_CALL_Sample", reinterpret_cast<const void*>(&Animation_Sample));
    Add("OrvelEngine.Animation::get_isPlaying", reinterpret_cast<const void*>(&Animation_get_isPlaying));
    Add("OrvelEngine.Animation::IsPlaying", reinterpret_cast<const void*>(&Animation_IsPlaying));
    Add("OrvelEngine.Animation::Play", reinterpret_cast<const void*>(&Animation_Play));
    Add("OrvelEngine.Animation::CrossFade", reinterpret_cast<const void*>(&Animation_CrossFade));
    Add("OrvelEngine.Animation::Blend", reinterpret_cast<const void*>(&Animation_Blend));
    Add("OrvelEngine.Animation::CrossFadeQueued", reinterpret_cast<const void*>(&Animation_CrossFadeQueued));
    Add("OrvelEngine.Animation::PlayQueued", reinterpret_cast<const void*>(&Animation_PlayQueued));
    Add("OrvelEngine.Animation::AddClip", reinterpret_cast<const void*>(&Animation_AddClip));
    Add("OrvelEngine.Animation::RemoveClip", reinterpret_cast<const void*>(&Animation_RemoveClip));
    // The names carry no parameter list, so two overloads could not be told apart by name. The
    // removal by name therefore has a distinct one.
    Add("OrvelEngine.Animation::RemoveClip2", reinterpret_cast<const void*>(&Animation_RemoveClip2));
    Add("OrvelEngine.Animation::GetClipCount", reinterpret_cast<const void*>(&Animation_GetClipCount));
    Add("OrvelEngine.Animation::PlayDefaultAnimation", reinterpret_cast<const void*>(&Animation_PlayDefaultAnimation));
    Add("OrvelEngine.Animation::INTERNAL_CALL_SyncLayer", reinterpret_cast<const void*>(&Animation_SyncLayer));
    Add("OrvelEngine.Animation::GetState", reinterpret_cast<const void*>(&Animation_GetState));
    Add("OrvelEngine.Animation::GetStateAtIndex", reinterpret_cast<const void*>(&Animation_GetStateAtIndex));
    Add("OrvelEngine.Animation::GetStateCount", reinterpret_cast<const void*>(&Animation_GetStateCount));
    Add("OrvelEngine.Animation::get_animatePhysics", reinterpret_cast<const void*>(&Animation_get_animatePhysics));
    Add("OrvelEngine.Animation::set_animatePhysics", reinterpret_cast<const void*>(&Animation_set_animatePhysics));
    Add("OrvelEngine.Animation::get_animateOnlyIfVisible", reinterpret_cast<const void*>(&Animation_get_animateOnlyIfVisible));
    Add("OrvelEngine.Animation::set_animateOnlyIfVisible", reinterpret_cast<const void*>(&Animation_set_animateOnlyIfVisible));
    Add("OrvelEngine.Animation::get_cullingType", reinterpret_cast<const void*>(&Animation_get_cullingType));
    Add("OrvelEngine.Animation::set_cullingType", reinterpret_cast<const void*>(&Animation_set_cullingType));
    Add("OrvelEngine.Animation::INTERNAL_get_localBounds", reinterpret_cast<const void*>(&Animation_INTERNAL_get_localBounds));
    Add("OrvelEngine.Animation::INTERNAL_set_localBounds", reinterpret_cast<const void*>(&Animation_INTERNAL_set_localBounds));
}
