// AnimationCurve bindings: the native curve record's set-up from keys and clean-up, evaluation,
// the key operations (smoothed and plain insertion, moving, removing, reading, replacing, tangent
// smoothing) and the wrap modes before and after the keys. A call on an instance without a
// record raises the null-reference error "GetRef"; a bad key index raises the index error named
// after the member.
#include "Runtime/ScriptBindings/AnimationCurveBindings.h"

#include "Runtime/Animation/CurveEditing.h"
#include "Runtime/Core/Curves/AnimationCurve.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/NativeBackedClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/ScriptBindings/BindingArrays.h"
#include "Runtime/ScriptBindings/InternalCalls.h"

#include <algorithm>
#include <vector>

namespace {

/// The instance's curve; raises "GetRef" when it has none.
AnimationCurve* CurveRef(ScriptingObjectPtr self)
{
    // The self test comes first so that a null instance raises the same error as one whose record
    // is missing, without the lookup seeing a null object. Callers must still test the result,
    // since null is returned after raising.
    AnimationCurve* curve = self != nullptr ? static_cast<AnimationCurve*>(GetNativeRecordOfScriptingObject(self)) : nullptr;
    if (curve == nullptr)
        RaiseNullException("GetRef");
    return curve;
}

// True for indices from 0 to the key count minus 1: with 4 keys, 0 to 3 pass and 4 fails. An empty
// curve has no valid index.
bool IsKeyIndex(const AnimationCurve& curve, int index)
{
    return index >= 0 && index < curve.GetKeyCount();
}

/// Replaces the keys and sorts them by time.
void SetKeysSorted(AnimationCurve& curve, const Keyframe* keys, int count)
{
    // Sorting happens on a copy because the keys may point straight into a script's array, whose
    // order must not change.
    std::vector<Keyframe> sorted(keys, keys + count);
    // The stable sort keeps keys of equal time in the order given. Keys at times 1, 0, 1 come out
    // as the 0 key, then the first 1 key, then the second.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    curve.Assign(sorted.data(), sorted.data() + sorted.size());
}

// The record is created before any key is read, so an instance made with a null or empty array
// still gets a usable curve, just with no keys assigned.
void AnimationCurve_Init(ScriptingObjectPtr self, ScriptingArrayPtr keys)
{
    InitNativeRecordOfScriptingObject<AnimationCurve>(self);
    AnimationCurve* curve = static_cast<AnimationCurve*>(GetNativeRecordOfScriptingObject(self));
    const int count = GetScriptingArraySizeOrZero(keys);
    // The elements are read as native Keyframe values in place, so the managed Keyframe struct
    // must keep the same field order and sizes as the native one.
    if (curve != nullptr && count > 0)
        SetKeysSorted(*curve, PlainArrayElements<Keyframe>(keys), count);
}

// Ends the life of the record made by Init. Any accessor called on the instance after the record
// is gone raises "GetRef".
void AnimationCurve_Cleanup(ScriptingObjectPtr self) { CleanupNativeRecordOfScriptingObject<AnimationCurve>(self); }

float AnimationCurve_Evaluate(ScriptingObjectPtr self, float time)
{
    const AnimationCurve* curve = CurveRef(self);
    return curve != nullptr ? curve->Evaluate(time) : 0.0f;
}

// Takes only a time and a value and leaves the tangents to AddKeySmoothed. AddKey_Internal instead
// inserts a complete key as the script filled it in. Without a record the result is -1, which is
// never a key index.
int AnimationCurve_AddKey(ScriptingObjectPtr self, float time, float value)
{
    AnimationCurve* curve = CurveRef(self);
    return curve != nullptr ? AddKeySmoothed(*curve, time, value) : -1;
}

int AnimationCurve_AddKey_Internal(ScriptingObjectPtr self, const Keyframe* key)
{
    AnimationCurve* curve = CurveRef(self);
    return curve != nullptr ? curve->AddKey(*key) : -1;
}

// The index is validated before the curve is edited, so a bad one raises and returns -1 with the
// keys unchanged. The receiver is checked even earlier, because the key count is needed for the
// test.
int AnimationCurve_MoveKey(ScriptingObjectPtr self, int index, const Keyframe* key)
{
    AnimationCurve* curve = CurveRef(self);
    if (curve == nullptr)
        return -1;
    if (!IsKeyIndex(*curve, index))
    {
        RaiseOutOfRangeException("MoveKey");
        return -1;
    }
    return MoveKey(*curve, index, *key);
}

void AnimationCurve_RemoveKey(ScriptingObjectPtr self, int index)
{
    AnimationCurve* curve = CurveRef(self);
    if (curve == nullptr)
        return;
    if (!IsKeyIndex(*curve, index))
    {
        RaiseOutOfRangeException("RemoveKey");
        return;
    }
    // RemoveKeys takes a half-open range, so index and index + 1 cover exactly one key: index 2
    // removes the range from 2 up to but not including 3.
    curve->RemoveKeys(index, index + 1);
}

int AnimationCurve_get_length(ScriptingObjectPtr self)
{
    const AnimationCurve* curve = CurveRef(self);
    return curve != nullptr ? curve->GetKeyCount() : 0;
}

// Replaces all keys. Unlike Init it does not skip a count of 0, so passing an empty array clears
// the curve.
void AnimationCurve_SetKeys(ScriptingObjectPtr self, ScriptingArrayPtr keys)
{
    AnimationCurve* curve = CurveRef(self);
    if (curve != nullptr)
        SetKeysSorted(*curve, PlainArrayElements<Keyframe>(keys), GetScriptingArraySizeOrZero(keys));
}

// The range test is split in two instead of using IsKeyIndex, because the upper bound needs the
// curve while the negative test does not. An index of -1 on an instance without a record therefore
// raises the index error, not "GetRef". Each failure returns a default Keyframe.
Keyframe AnimationCurve_GetKey_Internal(ScriptingObjectPtr self, int index)
{
    // A negative index is refused before the receiver is looked at.
    if (index < 0)
    {
        RaiseOutOfRangeException("GetKey");
        return Keyframe();
    }
    const AnimationCurve* curve = CurveRef(self);
    if (curve == nullptr)
        return Keyframe();
    if (index >= curve->GetKeyCount())
    {
        RaiseOutOfRangeException("GetKey");
        return Keyframe();
    }
    return curve->GetKey(index);
}

// Hands the script a managed array of its own. Changing its elements does not affect the curve
// until the array is passed back through SetKeys.
ScriptingArrayPtr AnimationCurve_GetKeys(ScriptingObjectPtr self)
{
    const AnimationCurve* curve = CurveRef(self);
    if (curve == nullptr)
        return nullptr;
    // The element class comes from the manager's common classes, and the native keys are used as
    // raw elements, so this relies on the same matching Keyframe layout as SetKeys and Init.
    return NewPlainArray(GetScriptingManager().GetCommonClasses().keyframe, curve->GetKeys().data(),
                         size_t(curve->GetKeyCount()));
}

// Works on one key at a time; smoothing a whole curve takes one call per index. The weight is
// passed on unchecked.
void AnimationCurve_SmoothTangents(ScriptingObjectPtr self, int index, float weight)
{
    AnimationCurve* curve = CurveRef(self);
    if (curve == nullptr)
        return;
    if (!IsKeyIndex(*curve, index))
    {
        RaiseOutOfRangeException("SmoothTangents");
        return;
    }
    SmoothTangents(*curve, index, weight);
}

// The managed wrap mode before the first key is stored as the curve's pre-infinity, and the one
// after the last key as its post-infinity. Values cross as plain ints without conversion or range
// check.
int AnimationCurve_get_preWrapMode(ScriptingObjectPtr self)
{
    const AnimationCurve* curve = CurveRef(self);
    return curve != nullptr ? curve->GetPreInfinity() : 0;
}

void AnimationCurve_set_preWrapMode(ScriptingObjectPtr self, int mode)
{
    if (AnimationCurve* curve = CurveRef(self))
        curve->SetPreInfinity(mode);
}

int AnimationCurve_get_postWrapMode(ScriptingObjectPtr self)
{
    const AnimationCurve* curve = CurveRef(self);
    return curve != nullptr ? curve->GetPostInfinity() : 0;
}

void AnimationCurve_set_postWrapMode(ScriptingObjectPtr self, int mode)
{
    if (AnimationCurve* curve = CurveRef(self))
        curve->SetPostInfinity(mode);
}

}  // namespace

// Init and Cleanup form a pair around the life of an instance, and the other entries need the
// record that Init creates. The names and signatures must match the managed AnimationCurve, since
// the casts hide any difference.
void RegisterAnimationCurveBindings()
{
    Add("OrvelEngine.AnimationCurve::Init", reinterpret_cast<const void*>(&AnimationCurve_Init));
    Add("OrvelEngine.AnimationCurve::Cleanup", reinterpret_cast<const void*>(&AnimationCurve_Cleanup));
    Add("OrvelEngine.AnimationCurve::Evaluate", reinterpret_cast<const void*>(&AnimationCurve_Evaluate));
    Add("OrvelEngine.AnimationCurve::AddKey", reinterpret_cast<const void*>(&AnimationCurve_AddKey));
    // The overload taking a whole key has its own name because AddKey is already used for the one
    // with time and value. Its key arrives by pointer.
    Add("OrvelEngine.AnimationCurve::INTERNAL_CALL_AddKey_Internal", reinterpret_cast<const void*>(&AnimationCurve_AddKey_Internal));
    Add("OrvelEngine.AnimationCurve::INTERNAL_CALL_MoveKey", reinterpret_cast<const void*>(&AnimationCurve_MoveKey));
    Add("OrvelEngine.AnimationCurve::RemoveKey", reinterpret_cast<const void*>(&AnimationCurve_RemoveKey));
    Add("OrvelEngine.AnimationCurve::get_length", reinterpret_cast<const void*>(&AnimationCurve_get_length));
    Add("OrvelEngine.AnimationCurve::SetKeys", reinterpret_cast<const void*>(&AnimationCurve_SetKeys));
    Add("OrvelEngine.AnimationCurve::GetKey_Internal", reinterpret_cast<const void*>(&AnimationCurve_GetKey_Internal));
    Add("OrvelEngine.AnimationCurve::GetKeys", reinterpret_cast<const void*>(&AnimationCurve_GetKeys));
    Add("OrvelEngine.AnimationCurve::SmoothTangents", reinterpret_cast<const void*>(&AnimationCurve_SmoothTangents));
    Add("OrvelEngine.AnimationCurve::get_preWrapMode", reinterpret_cast<const void*>(&AnimationCurve_get_preWrapMode));
    Add("OrvelEngine.AnimationCurve::set_preWrapMode", reinterpret_cast<const void*>(&AnimationCurve_set_preWrapMode));
    Add("OrvelEngine.AnimationCurve::get_postWrapMode", reinterpret_cast<const void*>(&AnimationCurve_get_postWrapMode));
    Add("OrvelEngine.AnimationCurve::set_postWrapMode", reinterpret_cast<const void*>(&AnimationCurve_set_postWrapMode));
}
