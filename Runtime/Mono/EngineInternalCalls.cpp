// The registration driver: each binding file registers its classes' calls; they run here in the
// order of the managed class names (files that bind several classes register them together).
#include "Runtime/Mono/EngineInternalCalls.h"

#include "Runtime/Mono/AssetBindings.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/EventBindings.h"
#include "Runtime/Mono/GUIBindings.h"
#include "Runtime/Mono/GUIStyleBindings.h"
#include "Runtime/Mono/GUIUtilityBindings.h"
#include "Runtime/Mono/LoggingBindings.h"
#include "Runtime/Mono/MathValueBindings.h"
#include "Runtime/Mono/NativeBackedClasses.h"
#include "Runtime/Mono/ObjectModelBindings.h"
#include "Runtime/Mono/ScriptingObjectOperations.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Mono/TransformBindings.h"
#include "Runtime/Objects/StaticModules.h"

void RegisterEngineInternalCalls()
{
    // AnimationCurve, Gradient, GUIStyle, RectOffset.
    RegisterNativeBackedClassInternalCalls();
    RegisterInternalCalls_AnimationInfo();
    RegisterInternalCalls_Animator();
    // Application (log hook), Debug, OrvelLogWriter, UnhandledExceptionHandler.
    RegisterLoggingInternalCalls();
    RegisterInternalCalls_Behaviour();
    RegisterInternalCalls_Bounds();
    RegisterInternalCalls_Component();
    // Coroutine, MonoBehaviour.
    RegisterCoroutineInternalCalls();
    RegisterEventInternalCalls();
    RegisterInternalCalls_GameObject();
    RegisterGUIUtilityInternalCalls();
    // GUI, GUILayoutUtility, GUIStyle, GUIUtility (controls, windows).
    RegisterGUIInternalCalls();
    // GUIStyle, GUIStyleState, GUIUtility, RectOffset.
    RegisterGUIStyleInternalCalls();
    RegisterInternalCalls_Matrix4x4();
    // Object.
    RegisterScriptingWrapperInternalCalls();
    RegisterInternalCalls_Object();
    // Object, Resources, ScriptableObject.
    RegisterScriptingObjectInternalCalls();
    RegisterInternalCalls_Quaternion();
    RegisterInternalCalls_Random();
    RegisterInternalCalls_Resources();
    RegisterTextAssetInternalCalls();
    RegisterInternalCalls_Transform();
}

void RegisterInternalCallsAndModules()
{
    RegisterEngineInternalCalls();
    InitializeModules();
}
