// Object.DontDestroyOnLoad and Resources.UnloadUnusedAssets, and the bindings of the modules
// built below the player that the registration driver of the scripting layer cannot reach.
#include "Runtime/Player/PlayerScriptingBindings.h"

#include "Runtime/Audio/AudioScriptingBindings.h"
#include "Runtime/GUIRendering/GUIRenderingBindings.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Physics/PhysicsBindings.h"
#include "Runtime/Physics2D/Physics2DBindings.h"
#include "Runtime/Player/ApplicationBindings.h"
#include "Runtime/Player/AsyncOperationScripting.h"
#include "Runtime/Player/CameraBindings.h"
#include "Runtime/Player/DisplayBindings.h"
#include "Runtime/Player/FontBindings.h"
#include "Runtime/Player/GUILayerBindings.h"
#include "Runtime/Player/InputBindings.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/MaterialBindings.h"
#include "Runtime/Player/MeshBindings.h"
#include "Runtime/Player/ParticleSystemBindings.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Player/RendererBindings.h"
#include "Runtime/Player/TextureBindings.h"
#include "Runtime/Player/TextGeneratorBindings.h"
#include "Runtime/Player/TimeAndPreferencesBindings.h"

namespace {

// A null or destroyed object is ignored.
void Object_DontDestroyOnLoad(MonoObject* target)
{
    if (Object* object = ScriptingObjectToObject<Object>(target))
        DontDestroyOnLoad(object);
}

// Returns as soon as the operation is queued. The collection itself runs later on the main thread,
// when the preload manager integrates the operation, so a script must wait for the returned object
// before relying on freed memory.
MonoObject* Resources_UnloadUnusedAssets()
{
    // AddToQueue has already retained the operation for the queue. The manager drops that
    // reference only after the completion callback has run or been cancelled.
    return CreateScriptingAsyncOperation(UnloadUnusedAssetsOperation::UnloadUnusedAssets());
}

}  // namespace

void InstallPlayerScriptingBindings()
{
    // Returns silently and keeps no flag, so a later call made once the runtime is up still
    // registers everything.
    if (!IsScriptingRuntimeRunning())
        return;
    // Mono finds an internal call by this text, so namespace, class and method must match the
    // managed declaration exactly. The cast discards the signature: the compiler cannot notice a
    // parameter changed on one side only.
    AddScriptingInternalCall("OrvelEngine.Object::DontDestroyOnLoad", reinterpret_cast<const void*>(&Object_DontDestroyOnLoad));
    AddScriptingInternalCall("OrvelEngine.Resources::UnloadUnusedAssets",
                             reinterpret_cast<const void*>(&Resources_UnloadUnusedAssets));
    // From here on each module registers its own calls, behind the same runtime check.
    RegisterAudioInternalCalls();
    RegisterPhysicsInternalCalls();
    RegisterPhysics2DInternalCalls();
    RegisterApplicationInternalCalls();
    RegisterTimeAndPreferencesInternalCalls();
    RegisterDisplayInternalCalls();
    RegisterInputInternalCalls();
    RegisterCameraInternalCalls();
    RegisterMeshInternalCalls();
    RegisterRendererInternalCalls();
    RegisterTextureInternalCalls();
    RegisterMaterialInternalCalls();
    RegisterParticleSystemInternalCalls();
    RegisterFontInternalCalls();
    RegisterTextGeneratorInternalCalls();
    RegisterGUILayerInternalCalls();
    RegisterGUIRenderingInternalCalls();
}
