// The registration driver of the script bindings: one list, one registrar per managed class.
#include "Runtime/ScriptBindings/ScriptBindingsRegistry.h"

#include "Runtime/GUIRendering/GUIRenderingBindings.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/ScriptBindings/ApplicationBindings.h"
#include "Runtime/ScriptBindings/AsyncOperationBindings.h"
#include "Runtime/ScriptBindings/AudioClipBindings.h"
#include "Runtime/ScriptBindings/AudioSourceBindings.h"
#include "Runtime/ScriptBindings/BoxColliderBindings.h"
#include "Runtime/ScriptBindings/CameraBindings.h"
#include "Runtime/ScriptBindings/Collider2DBindings.h"
#include "Runtime/ScriptBindings/ColliderBindings.h"
#include "Runtime/ScriptBindings/CombineInstanceBindings.h"
#include "Runtime/ScriptBindings/DisplayBindings.h"
#include "Runtime/ScriptBindings/FontBindings.h"
#include "Runtime/ScriptBindings/GUILayerBindings.h"
#include "Runtime/ScriptBindings/GizmosBindings.h"
#include "Runtime/ScriptBindings/GraphicsBindings.h"
#include "Runtime/ScriptBindings/InputBindings.h"
#include "Runtime/ScriptBindings/LightBindings.h"
#include "Runtime/ScriptBindings/MaterialBindings.h"
#include "Runtime/ScriptBindings/MeshBindings.h"
#include "Runtime/ScriptBindings/MeshColliderBindings.h"
#include "Runtime/ScriptBindings/MeshFilterBindings.h"
#include "Runtime/ScriptBindings/ObjectBindings.h"
#include "Runtime/ScriptBindings/ParticleSystemBindings.h"
#include "Runtime/ScriptBindings/Physics2DBindings.h"
#include "Runtime/ScriptBindings/PhysicsBindings.h"
#include "Runtime/ScriptBindings/PlayerPrefsBindings.h"
#include "Runtime/ScriptBindings/PolygonCollider2DBindings.h"
#include "Runtime/ScriptBindings/RenderTextureBindings.h"
#include "Runtime/ScriptBindings/RendererBindings.h"
#include "Runtime/ScriptBindings/ResourcesBindings.h"
#include "Runtime/ScriptBindings/ScreenBindings.h"
#include "Runtime/ScriptBindings/ShaderBindings.h"
#include "Runtime/ScriptBindings/SkinnedMeshRendererBindings.h"
#include "Runtime/ScriptBindings/TextGeneratorBindings.h"
#include "Runtime/ScriptBindings/TextMeshBindings.h"
#include "Runtime/ScriptBindings/Texture2DBindings.h"
#include "Runtime/ScriptBindings/TextureBindings.h"
#include "Runtime/ScriptBindings/TimeBindings.h"
#include "Runtime/ScriptBindings/TouchScreenKeyboardBindings.h"

namespace {

typedef void (*ScriptBindingsRegistrar)();

// By managed class name. No two classes register the same name, so the order only keeps the
// list easy to read; a class added to Runtime/ScriptBindings gets its line here.
const ScriptBindingsRegistrar kRegistrars[] = {
    &RegisterApplicationBindings,
    &RegisterAsyncOperationBindings,
    &RegisterAudioClipBindings,
    &RegisterAudioSourceBindings,
    &RegisterBoxColliderBindings,
    &RegisterCameraBindings,
    &RegisterColliderBindings,
    &RegisterCollider2DBindings,
    &RegisterCombineInstanceBindings,
    &RegisterDisplayBindings,
    &RegisterFontBindings,
    &RegisterGizmosBindings,
    &RegisterGraphicsBindings,
    &RegisterGUILayerBindings,
    &RegisterGUIRenderingInternalCalls,
    &RegisterInputBindings,
    &RegisterLightBindings,
    &RegisterMaterialBindings,
    &RegisterMeshBindings,
    &RegisterMeshColliderBindings,
    &RegisterMeshFilterBindings,
    &RegisterObjectBindings,
    &RegisterParticleSystemBindings,
    &RegisterPhysicsBindings,
    &RegisterPhysics2DBindings,
    &RegisterPlayerPrefsBindings,
    &RegisterPolygonCollider2DBindings,
    &RegisterRendererBindings,
    &RegisterRenderTextureBindings,
    &RegisterResourcesBindings,
    &RegisterScreenBindings,
    &RegisterShaderBindings,
    &RegisterSkinnedMeshRendererBindings,
    &RegisterTextGeneratorBindings,
    &RegisterTextMeshBindings,
    &RegisterTextureBindings,
    &RegisterTexture2DBindings,
    &RegisterTimeBindings,
    &RegisterTouchScreenKeyboardBindings,
};

}  // namespace

void InstallScriptBindings()
{
    if (!IsScriptingRuntimeRunning())
        return;
    for (ScriptBindingsRegistrar registrar : kRegistrars)
        registrar();
}
