// AnimationInfo binding: the clip an animation record names by instance ID.
#include "Runtime/ScriptBindings/AnimationInfoBindings.h"

#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingWrapper.h"

namespace {

MonoObject* AnimationInfo_ClipInstanceToScriptingObject(int instanceID)
{
    return GetScriptingWrapperForReference(instanceID);
}

}  // namespace

void RegisterAnimationInfoBindings()
{
    AddScriptingInternalCall("OrvelEngine.AnimationInfo::ClipInstanceToScriptingObject",
                             reinterpret_cast<const void*>(&AnimationInfo_ClipInstanceToScriptingObject));
}
