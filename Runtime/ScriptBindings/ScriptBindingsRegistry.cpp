// The registration driver of the script bindings: one list, one registrar per managed class.
#include "Runtime/ScriptBindings/ScriptBindingsRegistry.h"

#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/ScriptBindings/AnimationBindings.h"
#include "Runtime/ScriptBindings/AnimationClipBindings.h"
#include "Runtime/ScriptBindings/AnimationCurveBindings.h"
#include "Runtime/ScriptBindings/AnimationEventBindings.h"
#include "Runtime/ScriptBindings/AnimationInfoBindings.h"
#include "Runtime/ScriptBindings/AnimationStateBindings.h"
#include "Runtime/ScriptBindings/AnimatorBindings.h"
#include "Runtime/ScriptBindings/ApplicationBindings.h"
#include "Runtime/ScriptBindings/AsyncOperationBindings.h"
#include "Runtime/ScriptBindings/AudioClipBindings.h"
#include "Runtime/ScriptBindings/AudioSourceBindings.h"
#include "Runtime/ScriptBindings/BehaviourBindings.h"
#include "Runtime/ScriptBindings/BoundsBindings.h"
#include "Runtime/ScriptBindings/BoxColliderBindings.h"
#include "Runtime/ScriptBindings/CameraBindings.h"
#include "Runtime/ScriptBindings/CapsuleColliderBindings.h"
#include "Runtime/ScriptBindings/Collider2DBindings.h"
#include "Runtime/ScriptBindings/ColliderBindings.h"
#include "Runtime/ScriptBindings/CombineInstanceBindings.h"
#include "Runtime/ScriptBindings/ComponentBindings.h"
#include "Runtime/ScriptBindings/CoroutineBindings.h"
#include "Runtime/ScriptBindings/DebugBindings.h"
#include "Runtime/ScriptBindings/DisplayBindings.h"
#include "Runtime/ScriptBindings/EventBindings.h"
#include "Runtime/ScriptBindings/FontBindings.h"
#include "Runtime/ScriptBindings/GUIBindings.h"
#include "Runtime/ScriptBindings/GUIClipBindings.h"
#include "Runtime/ScriptBindings/GUILayerBindings.h"
#include "Runtime/ScriptBindings/GUILayoutUtilityBindings.h"
#include "Runtime/ScriptBindings/GUIStyleBindings.h"
#include "Runtime/ScriptBindings/GUISettingsBindings.h"
#include "Runtime/ScriptBindings/GUIStyleStateBindings.h"
#include "Runtime/ScriptBindings/GUIUtilityBindings.h"
#include "Runtime/ScriptBindings/GameCenterPlatformBindings.h"
#include "Runtime/ScriptBindings/GameObjectBindings.h"
#include "Runtime/ScriptBindings/GcLeaderboardBindings.h"
#include "Runtime/ScriptBindings/GizmosBindings.h"
#include "Runtime/ScriptBindings/GradientBindings.h"
#include "Runtime/ScriptBindings/GraphicsBindings.h"
#include "Runtime/ScriptBindings/InputBindings.h"
#include "Runtime/ScriptBindings/LightBindings.h"
#include "Runtime/ScriptBindings/MaterialBindings.h"
#include "Runtime/ScriptBindings/Matrix4x4Bindings.h"
#include "Runtime/ScriptBindings/MeshBindings.h"
#include "Runtime/ScriptBindings/MeshColliderBindings.h"
#include "Runtime/ScriptBindings/MeshFilterBindings.h"
#include "Runtime/ScriptBindings/MonoBehaviourBindings.h"
#include "Runtime/ScriptBindings/ObjectBindings.h"
#include "Runtime/ScriptBindings/OrvelLogWriterBindings.h"
#include "Runtime/ScriptBindings/ParticleSystemBindings.h"
#include "Runtime/ScriptBindings/Physics2DBindings.h"
#include "Runtime/ScriptBindings/PhysicsBindings.h"
#include "Runtime/ScriptBindings/PlayerPrefsBindings.h"
#include "Runtime/ScriptBindings/PolygonCollider2DBindings.h"
#include "Runtime/ScriptBindings/QuaternionBindings.h"
#include "Runtime/ScriptBindings/RandomBindings.h"
#include "Runtime/ScriptBindings/RectOffsetBindings.h"
#include "Runtime/ScriptBindings/RenderTextureBindings.h"
#include "Runtime/ScriptBindings/RendererBindings.h"
#include "Runtime/ScriptBindings/ResourcesBindings.h"
#include "Runtime/ScriptBindings/ScreenBindings.h"
#include "Runtime/ScriptBindings/ScriptableObjectBindings.h"
#include "Runtime/ScriptBindings/ShaderBindings.h"
#include "Runtime/ScriptBindings/SkinnedMeshRendererBindings.h"
#include "Runtime/ScriptBindings/RigidbodyBindings.h"
#include "Runtime/ScriptBindings/SphereColliderBindings.h"
#include "Runtime/ScriptBindings/SystemInfoBindings.h"
#include "Runtime/ScriptBindings/TextAssetBindings.h"
#include "Runtime/ScriptBindings/TextGeneratorBindings.h"
#include "Runtime/ScriptBindings/TextMeshBindings.h"
#include "Runtime/ScriptBindings/Texture2DBindings.h"
#include "Runtime/ScriptBindings/TextureBindings.h"
#include "Runtime/ScriptBindings/TimeBindings.h"
#include "Runtime/ScriptBindings/TouchScreenKeyboardBindings.h"
#include "Runtime/ScriptBindings/TransformBindings.h"
#include "Runtime/ScriptBindings/UnhandledExceptionHandlerBindings.h"
#include "Runtime/ScriptBindings/WWWBindings.h"

namespace {

// Connects the listed managed classes to their native functions by walking one constant table of
// function pointers. A registrar takes no arguments and returns nothing, so the driver can neither
// pass it state nor learn whether it did its work. InstallScriptBindings first asks whether the
// scripting runtime runs and then calls the table's entries from top to bottom. Including a
// registrar's header only declares it: its entry in the table is what makes this driver run it and
// its calls reachable for scripts.
typedef void (*ScriptBindingsRegistrar)();

// In the order of the managed declarations: by managed class name, letter case ignored (the
// game-service classes under "SocialPlatforms.GameCenter."); a class added to
// Runtime/ScriptBindings gets its line here.
const ScriptBindingsRegistrar kRegistrars[] = {
    &RegisterAnimationBindings,
    &RegisterAnimationClipBindings,
    &RegisterAnimationCurveBindings,
    &RegisterAnimationEventBindings,
    &RegisterAnimationInfoBindings,
    &RegisterAnimationStateBindings,
    &RegisterAnimatorBindings,
    &RegisterApplicationBindings,
    &RegisterAsyncOperationBindings,
    &RegisterAudioClipBindings,
    &RegisterAudioSourceBindings,
    &RegisterBehaviourBindings,
    &RegisterBoundsBindings,
    &RegisterBoxColliderBindings,
    &RegisterCameraBindings,
    &RegisterCapsuleColliderBindings,
    &RegisterColliderBindings,
    &RegisterCollider2DBindings,
    &RegisterCombineInstanceBindings,
    &RegisterComponentBindings,
    &RegisterCoroutineBindings,
    &RegisterDebugBindings,
    &RegisterDisplayBindings,
    &RegisterEventBindings,
    &RegisterFontBindings,
    &RegisterGameObjectBindings,
    &RegisterGizmosBindings,
    &RegisterGradientBindings,
    &RegisterGraphicsBindings,
    &RegisterGUIBindings,
    &RegisterGUIClipBindings,
    &RegisterGUILayerBindings,
    &RegisterGUILayoutUtilityBindings,
    &RegisterGUISettingsBindings,
    &RegisterGUIStyleBindings,
    &RegisterGUIStyleStateBindings,
    &RegisterGUIUtilityBindings,
    &RegisterInputBindings,
    &RegisterLightBindings,
    &RegisterMaterialBindings,
    &RegisterMatrix4x4Bindings,
    &RegisterMeshBindings,
    &RegisterMeshColliderBindings,
    &RegisterMeshFilterBindings,
    &RegisterMonoBehaviourBindings,
    &RegisterObjectBindings,
    &RegisterOrvelLogWriterBindings,
    &RegisterParticleSystemBindings,
    &RegisterPhysicsBindings,
    &RegisterPhysics2DBindings,
    &RegisterPlayerPrefsBindings,
    &RegisterPolygonCollider2DBindings,
    &RegisterQuaternionBindings,
    &RegisterRandomBindings,
    &RegisterRectOffsetBindings,
    &RegisterRendererBindings,
    &RegisterRenderTextureBindings,
    &RegisterResourcesBindings,
    &RegisterRigidbodyBindings,
    &RegisterScreenBindings,
    &RegisterScriptableObjectBindings,
    &RegisterShaderBindings,
    &RegisterSkinnedMeshRendererBindings,
    &RegisterGameCenterPlatformBindings,
    &RegisterGcLeaderboardBindings,
    &RegisterSphereColliderBindings,
    &RegisterSystemInfoBindings,
    &RegisterTextAssetBindings,
    &RegisterTextGeneratorBindings,
    &RegisterTextMeshBindings,
    &RegisterTextureBindings,
    &RegisterTexture2DBindings,
    &RegisterTimeBindings,
    &RegisterTouchScreenKeyboardBindings,
    &RegisterTransformBindings,
    &RegisterUnhandledExceptionHandlerBindings,
    &RegisterWWWBindings,
};

}  // namespace

// Makes one pass over kRegistrars and keeps no state: nothing records that it has run, so a second
// call walks the whole table again and hands the same names over once more. The names have the
// form Mono looks up, namespace, class and method, as in "OrvelEngine.Screen::get_width". Mono
// resolves an internal call by that text when the managed method is needed and raises a
// missing-method exception if it finds none, so this has to finish before the first script calls
// into the engine.
void InstallScriptBindings()
{
    // Without a running runtime the whole list is skipped and the function returns silently, so a
    // caller that comes too early sees no error and has to call again after the start. The check
    // matters here because the registrars differ: RegisterRigidbodyBindings and
    // RegisterSphereColliderBindings test the runtime themselves, while RegisterScreenBindings,
    // RegisterShaderBindings and RegisterSkinnedMeshRendererBindings go straight to adding their
    // calls and rely on this one.
    if (!IsScriptingRuntimeRunning())
        return;
    // The loop takes its length from the array itself, so a new entry needs no count to be
    // changed. Entries are called without a null test; the table holds only addresses of
    // functions, and an empty slot would crash here. As the table stands,
    // RegisterAnimationBindings runs first and RegisterWWWBindings last. Registrars hand nothing
    // to one another through this loop, so a position in the list decides only when a class is
    // registered, not what it receives.
    for (ScriptBindingsRegistrar registrar : kRegistrars)
        registrar();
}
