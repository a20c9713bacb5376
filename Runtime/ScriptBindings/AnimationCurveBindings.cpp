// AnimationCurve bindings: the native curve record's set-up from keys, clean-up and evaluation.
#include "Runtime/ScriptBindings/AnimationCurveBindings.h"

#include "Runtime/Core/Curves/AnimationCurve.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/NativeBackedClasses.h"
#include "Runtime/Mono/ScriptingUtility.h"

namespace {

void AnimationCurve_Init(ScriptingObjectPtr self, ScriptingArrayPtr keys)
{
    InitNativeRecordOfScriptingObject<AnimationCurve>(self);
    AnimationCurve* curve = static_cast<AnimationCurve*>(GetNativeRecordOfScriptingObject(self));
    const int count = GetScriptingArraySizeOrZero(keys);
    if (curve != nullptr && count > 0)
    {
        const Keyframe* first = static_cast<const Keyframe*>(GetScriptingArrayElementAddress(keys, 0, sizeof(Keyframe)));
        curve->Assign(first, first + count);
    }
}

void AnimationCurve_Cleanup(ScriptingObjectPtr self) { CleanupNativeRecordOfScriptingObject<AnimationCurve>(self); }

/// The curve's value at a time; an instance without a record raises the null-reference error.
float AnimationCurve_Evaluate(ScriptingObjectPtr self, float time)
{
    const AnimationCurve* curve = GetNativeRecordForBinding<AnimationCurve>(self);
    return curve != nullptr ? curve->Evaluate(time) : 0.0f;
}

void Add(const char* name, const void* function) { AddScriptingInternalCall(name, function); }

}  // namespace

void RegisterAnimationCurveBindings()
{
    Add("OrvelEngine.AnimationCurve::Init", reinterpret_cast<const void*>(&AnimationCurve_Init));
    Add("OrvelEngine.AnimationCurve::Cleanup", reinterpret_cast<const void*>(&AnimationCurve_Cleanup));
    Add("OrvelEngine.AnimationCurve::Evaluate", reinterpret_cast<const void*>(&AnimationCurve_Evaluate));
}
