// Registration hooks of the settings managers, with their initialisation and clean-up work.
#include "Runtime/Player/PlayerClassHooks.h"

#include "Runtime/Audio/AudioClassRegistration.h"
#include "Runtime/Camera/CameraClassRegistration.h"
#include "Runtime/Camera/LODManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Meshes/MeshesClassRegistration.h"
#include "Runtime/Mono/MonoClassRegistration.h"
#include "Runtime/Networking/NetworkingClassRegistration.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/StaticModules.h"
#include "Runtime/Particles/ParticlesClassRegistration.h"
#include "Runtime/Physics/PhysicsClassRegistration.h"
#include "Runtime/Physics2D/Physics2DClassRegistration.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/EngineModules.h"
#include "Runtime/Player/GraphicsSettings.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/PreloadData.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/ProceduralMaterials/ProceduralMaterialsClassRegistration.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Renderers/BatchRenderer.h"
#include "Runtime/Renderers/RenderersClassRegistration.h"
#include "Runtime/Text/TextClassRegistration.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/TexturesClassRegistration.h"
#include "Runtime/Camera/InternalShaderPass.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShadersClassRegistration.h"
#include "Runtime/Shaders/Shader.h"

namespace {
// Quality levels change the texture system's anisotropic mode and master texture limit.
class TextureQualityForwarder final : public TextureQualityListener {
public:
    void ApplyAnisoMode(int mode) override { Texture::SetAnisotropicFilteringMode(mode, false); }
    void ReloadTexturesWithMasterLimit(int limit) override { Texture::SetMasterTextureLimit(limit, true); }
};
// Static storage, because the QualitySettings hook hands out this object's address and the
// listener must stay valid until that hook's clean-up clears it. It holds no state, so one
// instance is enough.
TextureQualityForwarder s_TextureQuality;
}

// Calls each folder's own registration first, then adds the hooks for the settings managers, whose
// callbacks are handed over as function pointers.
void RegisterPlayerClasses()
{
    InstallModuleHosts();
    // Beside the shell's class list, the static modules' own classes (navigation, animation,
    // terrain, canvas) are registered too: the engine builds them and a level may hold them.
    RegisterStaticModuleClasses();
    RegisterMonoClasses();
    RegisterAudioClasses();
    RegisterMeshesClasses();
    RegisterTextClasses();
    RegisterPhysicsClasses();
    RegisterPhysics2DClasses();
    RegisterParticlesClasses();
    // Passes the function itself rather than its result, so the colour space need not be known yet
    // at registration.
    RegisterTexturesClasses(GetActiveColorSpace);
    RegisterCameraClasses();
    RegisterRenderersClasses();
    RegisterNetworkingClasses();
    // The answer is worked out at each call, since build settings may be loaded only after this
    // registration. With none loaded it is true; once they are loaded, their enableDynamicBatching
    // decides, so a stored false turns the answer to false.
    SetDynamicBatchingQuery([] {
        const BuildSettings* settings = GetBuildSettingsIfLoaded();
        return settings == nullptr || settings->enableDynamicBatching;
    });
    RegisterShadersClasses();
    RegisterProceduralMaterialsClasses();
    SetInternalShaderPassSetup(SetupInternalShaderMaterialPass);
    // Fills the slot that PlayerLoop runs near the end of a frame, after ClearInputEventQueue and
    // before the memory maintenance. Left empty, the pass would still be named to the observer but
    // would do nothing.
    GetPlayerLoopEngineHooks().ReleasePendingParsedShaders = Shader::ReleasePendingQuelmarShaders;
    // After the class ID and the registration function come the initialise, post-initialise and
    // clean-up steps; nullptr marks a step with no work.
    AddClassRegistrationHook(TimeManager::kClassID, RegisterClass_TimeManager, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(InputManager::kClassID, RegisterClass_InputManager, InitializeClass_InputManager, nullptr,
                             CleanupClass_InputManager);
    // Applied quality levels write their level-of-detail settings into the LOD manager and their
    // texture settings into the texture system.
    AddClassRegistrationHook(
        QualitySettings::kClassID, RegisterClass_QualitySettings,
        [] {
            // Hands over the address of the LOD manager's own settings, not a copy, so the manager
            // has to outlive this pointer or the clean-up below has to run first.
            SetLODSettingsRecord(&GetLODManager().GetSettings());
            SetTextureQualityListener(&s_TextureQuality);
        },
        nullptr,
        [] {
            // Undoes both links made at initialisation, so no pointer to the LOD manager's
            // settings or to the forwarder is left behind after clean-up.
            SetLODSettingsRecord(nullptr);
            SetTextureQualityListener(nullptr);
        });
    AddClassRegistrationHook(PlayerSettings::kClassID, RegisterClass_PlayerSettings, InitializeClass_PlayerSettings,
                             PostInitializeClass_PlayerSettings, nullptr);
    AddClassRegistrationHook(BuildSettings::kClassID, RegisterClass_BuildSettings, nullptr, nullptr, nullptr);
    // The render manager has no class hook of its own here: it is set up and torn down with
    // GraphicsSettings, so removing this hook would also drop both of those steps.
    AddClassRegistrationHook(GraphicsSettings::kClassID, RegisterClass_GraphicsSettings, InitializeRenderManager, nullptr,
                             CleanupRenderManager);
    AddClassRegistrationHook(PreloadData::kClassID, RegisterClass_PreloadData, nullptr, nullptr, nullptr);
}

void RegisterEngineClasses()
{
    RegisterPlayerClasses();
    // Kept out of RegisterPlayerClasses, so a caller that needs just the classes does not run this
    // step.
    InstallEngineModules();
}
