// The optional engine modules: what they reach the player through (the physics host), and the
// adapters that put each one, built below the player, into its ModuleInterfaces slot.
#include "Runtime/Player/EngineModules.h"

#include <vector>

#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Animator/AnimationModule.h"
#include "Runtime/Animator/AnimatorManager.h"
#include "Runtime/Audio/AudioHost.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Camera/BuiltinLightTextures.h"
#include "Runtime/Camera/CameraFrameQueries.h"
#include "Runtime/Camera/FlareManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Canvas/CanvasClassRegistration.h"
#include "Runtime/Canvas/CanvasFrameHooks.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Math/MathUtility.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Navigation/NavigationHost.h"
#include "Runtime/Navigation/NavigationModule.h"
#include "Runtime/Networking/FileStreamDiskCache.h"
#include "Runtime/Networking/WebStream.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/StaticModules.h"
#include "Runtime/Particles/LegacyParticles.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemHost.h"
#include "Platform/PhysX/NxMath.h"
#include "Runtime/Physics/IPhysics.h"
#include "Runtime/Physics/IRaycast.h"
#include "Runtime/Physics/PhysicsHost.h"
#include "Runtime/Physics2D/Collision2DScripting.h"
#include "Runtime/Physics2D/Physics2DHost.h"
#include "Runtime/Player/DiskCache.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerShellInterface.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/ScreenshotSuperSize.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Renderers/RenderPathCommon.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Renderers/SpriteRenderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/TerrainHost.h"
#include "Runtime/Terrain/TerrainModule.h"
#include "Runtime/Text/FontServices.h"
#include "Runtime/Text/TextMesh.h"
#include "Runtime/Text/TextMeshCache.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/Texture.h"

namespace {

// 3D physics reaches the module slot, the loop's physics passes, the time manager and the
// renderers' bounds and meshes through its host.
void InstallPhysicsLoopHooks(const PhysicsLoopHooks& hooks)
{
    PlayerLoopCallbacks& callbacks = GetPlayerLoopCallbacks();
    callbacks.PhysicsTimeScaleZero = hooks.zeroTimeUpdate;
    callbacks.PhysicsBeforeFixedSteps = hooks.beforeFixedSteps;
    callbacks.PhysicsFixedUpdate = hooks.fixedUpdate;
    callbacks.PhysicsAfterFixedSteps = hooks.afterFixedSteps;
    callbacks.PhysicsClothUpdate = hooks.clothUpdate;
}

PhysicsHost MakePhysicsHost()
{
    PhysicsHost host;
    host.publishPhysics = SetIPhysics;
    host.publishRaycast = SetIRaycast;
    host.installLoopHooks = InstallPhysicsLoopHooks;
    host.fixedDeltaTime = [] {
        TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? time->GetFixedDeltaTime() : 0.02f;
    };
    host.deltaTime = [] {
        TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? time->GetDeltaTime() : 0.0f;
    };
    host.inverseDeltaTime = [] {
        TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? time->GetInverseDeltaTime() : 0.0f;
    };
    host.frameTime = [] {
        TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? time->GetDynamicTime().curTime : 0.0;
    };
    host.lastFixedStepTime = [] {
        TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? time->GetFixedTime().curTime : 0.0;
    };
    host.localAABBFromRenderer = CalculateLocalAABBFromRenderer;
    host.meshFilterMesh = [](GameObject& gameObject) {
        MeshFilter* filter = gameObject.QueryComponent<MeshFilter>();
        return filter != nullptr ? filter->GetSharedMeshPPtr() : PPtr<Mesh>();
    };
    return host;
}

// The time manager's delta time, 0 before it exists.
float FrameDeltaTime()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetDeltaTime() : 0.0f;
}

// The terrain module publishes its manager in the terrain slot, finds the physics module in its
// slot and waves its grass on the frame's delta time.
TerrainHost MakeTerrainHost()
{
    TerrainHost host;
    host.publishManager = SetITerrainManager;
    host.physics = GetIPhysics;
    host.deltaTime = FrameDeltaTime;
    return host;
}

// Navigation steps in the loop's navigation slot, on the frame's delta time, and asks the terrain
// manager for terrain heights. The crowd's jobs ask too, while the main thread waits for them: the
// terrain data is looked up without loading (a read on a job's thread would be integrated by no
// one), under the object lock the height query holds, so no thread deletes it meanwhile.
NavigationHost MakeNavigationHost()
{
    NavigationHost host;
    host.installLoopHook = [](NavigationLoopCallback callback) { GetPlayerLoopCallbacks().NavMeshUpdate = callback; };
    host.deltaTime = [] {
        TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? time->GetDeltaTime() : 0.0f;
    };
    host.localAABBFromRenderer = CalculateLocalAABBFromRenderer;
    host.terrainHeight = [](int32_t terrainDataInstanceID, const Vector3f& terrainPosition, const Vector3f& point,
                            float& outHeight) {
        ITerrainManager* terrain = GetITerrainManager();
        return terrain != nullptr &&
               terrain->ComputeHeight(InstanceIDMap::Lookup(terrainDataInstanceID), terrainPosition, point, outHeight) != 0;
    };
    return host;
}

// World collision's batch cast over the physics module's raycast slot.
class PhysicsParticleRaycaster : public ParticleRaycaster {
public:
    void CastSegments(const ParticleRaycastSegment* segments, size_t count, uint32_t layerMask, bool staticOnly,
                      dynamic_array<ParticleSegmentHit>& hits) override
    {
        IRaycast* raycast = GetIRaycast();
        if (raycast == nullptr || count == 0)
            return;
        std::vector<RaycastSegment> batch(count);
        for (size_t i = 0; i < count; ++i)
            batch[i] = RaycastSegment{segments[i].particleIndex, segments[i].from, segments[i].to};
        std::vector<RaycastSegmentHit> found;
        raycast->BatchIntersect(batch, found, layerMask, staticOnly);
        for (const RaycastSegmentHit& entry : found)
            hits.push_back(ParticleSegmentHit{int32_t(entry.segmentIndex), entry.hit.point, entry.hit.normal,
                                              entry.hit.colliderInstanceID, entry.hit.bodyInstanceID});
    }
};

// The particle systems take the physics gravity and the raycasts from the 3D physics module's
// slots, the frame times from the time manager and the raycast budget from the quality level.
ParticleSystemHost MakeParticleSystemHost()
{
    ParticleSystemHost host;
    host.physicsGravity = [](Vector3f& gravity) {
        IPhysics* physics = GetIPhysics();
        if (physics == nullptr)
            return false;
        gravity = physics->GetGravity();
        return true;
    };
    host.deltaTime = [] {
        TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? time->GetDeltaTime() : 0.0f;
    };
    host.fixedDeltaTime = [] {
        TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? time->GetFixedDeltaTime() : 0.02f;
    };
    host.raycastBudget = [] {
        QualitySettings* quality = GetQualitySettingsPtr();
        return quality != nullptr ? quality->GetCurrent().particleRaycastBudget : 0;
    };
    host.raycast = [](const Vector3f& origin, const Vector3f& direction, float maxDistance, uint32_t layerMask,
                      ParticleRaycastHit& hit) {
        IRaycast* raycast = GetIRaycast();
        RaycastInterfaceHit found;
        if (raycast == nullptr || !raycast->Raycast(NxRay(origin, direction), maxDistance, layerMask, found))
            return false;
        hit.point = found.point;
        hit.normal = found.normal;
        hit.colliderInstanceID = found.colliderInstanceID;
        return true;
    };
    host.raycaster = []() -> ParticleRaycaster* {
        static PhysicsParticleRaycaster s_Raycaster;
        return GetIRaycast() != nullptr ? &s_Raycaster : nullptr;
    };
    return host;
}

// The pending renderer registrations refresh the particle renderers' bounds: the particle jobs
// of the frame finish first.
void UpdatePendingRenderers()
{
    ParticleSystem::SyncJobs();
    ProcessPendingSceneUpdates();
}

// 2D physics reaches its module slot, the loop's 2D passes, the time manager and the renderers
// through its host.
void InstallPhysics2DLoopHooks(const Physics2DLoopHooks& hooks)
{
    PlayerLoopCallbacks& callbacks = GetPlayerLoopCallbacks();
    callbacks.Physics2DFixedUpdate = hooks.fixedUpdate;
    callbacks.Physics2DAfterFixedSteps = hooks.afterFixedSteps;
}

Physics2DHost MakePhysics2DHost()
{
    Physics2DHost host;
    host.publishPhysics2D = SetIPhysics2D;
    host.installLoopHooks = InstallPhysics2DLoopHooks;
    host.fixedDeltaTime = [] {
        TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? time->GetFixedDeltaTime() : 0.02f;
    };
    host.inverseDeltaTime = [] {
        TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? time->GetInverseDeltaTime() : 0.0f;
    };
    host.frameTime = [] {
        TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? time->GetDynamicTime().curTime : 0.0;
    };
    host.lastFixedStepTime = [] {
        TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? time->GetFixedTime().curTime : 0.0;
    };
    host.rendererSprite = [](GameObject& gameObject) -> Sprite* {
        SpriteRenderer* renderer = gameObject.QueryComponent<SpriteRenderer>();
        return renderer != nullptr ? static_cast<Sprite*>(renderer->GetSprite()) : nullptr;
    };
    host.localAABBFromRenderer = CalculateLocalAABBFromRenderer;
    return host;
}

// Audio reads the step's inverse delta time, a rigidbody's velocity and the player settings of
// its audio session through its host.
AudioHost MakeAudioHost()
{
    AudioHost host;
    host.inverseDeltaTime = [] {
        TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? time->GetInverseDeltaTime() : 0.0f;
    };
    host.rigidbodyVelocity = [](GameObject& gameObject, Vector3f& velocity) {
        Component* body = gameObject.QueryComponentOfClass(kRigidbodyClassID);
        IPhysics* physics = GetIPhysics();
        if (body == nullptr || physics == nullptr)
            return false;
        velocity = physics->GetRigidbodyVelocity(*reinterpret_cast<Rigidbody*>(body));
        return true;
    };
    host.audioSessionSettings = [](bool& prepareForRecording, bool& overrideIPodMusic) {
        if (const PlayerSettings* settings = GetPlayerSettingsPtr()) {
            prepareForRecording = settings->prepareIOSForRecording;
            overrideIPodMusic = settings->overrideIPodMusic;
        }
    };
    return host;
}

// The canvas module puts its layout, queuing and overlay hooks into the loop's canvas slots.
void InstallCanvasLoopHooksIntoPlayer(const CanvasLoopHooks& hooks)
{
    PlayerLoopCallbacks& callbacks = GetPlayerLoopCallbacks();
    callbacks.CanvasFrameStart = hooks.layoutRootCanvases;
    callbacks.CanvasBeforeRender = hooks.queueCameraCanvases;
    callbacks.CanvasAfterCameras = hooks.drawOverlayCanvases;
}

// Legacy animation runs its manager in the loop's animation slot, in the fixed step and in the
// frame, and publishes its network state provider in the module slot.
AnimationHost MakeAnimationHost()
{
    AnimationHost host;
    host.installUpdate = [](void (*update)()) { GetPlayerLoopCallbacks().AnimationUpdate = update; };
    host.inFixedStep = [] {
        TimeManager* time = GetTimeManagerPtr();
        return time != nullptr && time->IsInFixedStep();
    };
    host.publishNetworkProvider = SetIAnimationStateNetworkProvider;
    return host;
}

// The animator manager runs its four passes in the loop's animator slots, on the time manager's
// times.
AnimatorHost MakeAnimatorHost()
{
    AnimatorHost host;
    host.installLoopHooks = [](const AnimatorLoopHooks& hooks) {
        PlayerLoopCallbacks& callbacks = GetPlayerLoopCallbacks();
        callbacks.AnimatorFixedUpdateBegin = hooks.fixedUpdateFirstPass;
        callbacks.AnimatorFixedUpdateEnd = hooks.fixedUpdateSecondPass;
        callbacks.AnimatorUpdateBegin = hooks.updateFirstPass;
        callbacks.AnimatorUpdateEnd = hooks.updateSecondPass;
    };
    host.fixedDeltaTime = [] {
        TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? time->GetFixedDeltaTime() : 0.0f;
    };
    host.deltaTime = [] {
        TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? time->GetDeltaTime() : 0.0f;
    };
    host.realDeltaTime = [] {
        TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? time->GetRealtimeDelta() : 0.0;
    };
    host.timeScale = [] {
        TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? time->GetTimeScale() : 1.0f;
    };
    return host;
}

class AudioSlot : public IAudio {
public:
    void SetPause(bool paused) override { GetAudioModule()->SetPause(paused); }
    void FixedUpdate() override { GetAudioModule()->FixedUpdate(); }
    void Update() override { GetAudioModule()->Update(); }
    void StopVideoTextures() override { GetAudioModule()->StopVideoTextures(); }
    void UpdateVideoTextures() override { GetAudioModule()->UpdateVideoTextures(); }
    void PauseVideoTextures() override { GetAudioModule()->PauseVideoTextures(); }
};

// The frame's camera pass: render-texture cameras, then screen cameras; without any camera the
// screen is cleared to black as before cameras existed.
void RenderAllCameras()
{
    UpdatePendingRenderers();
    RenderManager& manager = GetRenderManager();
    if (manager.GetOnscreenCameras().empty() && manager.GetOffscreenCameras().empty())
    {
        if (GfxDevice* device = GetGfxDevice())
        {
            const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
            device->Clear(kGfxClearColor, black, 1.0f, 0);
        }
        return;
    }
    manager.RenderOffscreenCameras();
    manager.RenderCameras();
}

// Collision messages reach scripts with the managed collision the 3D physics module makes.
ScriptingObjectPtr ConvertCollisionForScripts(void* contact)
{
    IPhysics* physics = GetIPhysics();
    return physics != nullptr && contact != nullptr ? physics->ConvertCollision(*static_cast<Collision*>(contact))
                                                    : nullptr;
}

// A lens flare is hidden by whatever the physics raycast slot hits; without physics nothing is.
bool FlareRayHitsSomething(const Vector3f& origin, const Vector3f& direction, float distance, uint32_t layerMask)
{
    IRaycast* raycast = GetIRaycast();
    RaycastInterfaceHit hit;
    return raycast != nullptr && raycast->Raycast(NxRay(origin, direction), distance, layerMask, hit);
}

float FrameSmoothDeltaTime()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetSmoothDeltaTime() : 0.0f;
}

int ShellDisplayCount()
{
    const PlayerShellCallbacks& shell = GetPlayerShellCallbacks();
    return shell.displayCount != nullptr ? shell.displayCount() : 1;
}

int QualityAntiAliasing()
{
    QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? quality->GetCurrent().antiAliasing : 0;
}

bool QualitySoftParticles()
{
    QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr && quality->GetCurrent().softParticles;
}

bool QualitySoftVegetation()
{
    QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr && quality->GetCurrent().softVegetation;
}

int QualityPixelLightCount()
{
    QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? quality->GetCurrent().pixelLightCount : 0;
}

int PlayerRenderingPath()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    // A damaged value outside the three paths counts as the nearest one.
    return settings != nullptr ? Clamp(settings->GetMobileRenderingPath(), 0, 2) : 1;
}

void QualityShadows(ShadowQualitySettings& settings)
{
    QualitySettings* quality = GetQualitySettingsPtr();
    if (quality == nullptr)
        return;
    const QualitySetting& current = quality->GetCurrent();
    settings.shadows = current.shadows;
    settings.shadowResolution = current.shadowResolution;
    settings.shadowProjection = current.shadowProjection;
    settings.shadowCascades = current.shadowCascades;
    settings.shadowDistance = current.shadowDistance;
}

// Bones per vertex of skinned meshes that leave it to the quality level.
int QualityBlendWeights()
{
    QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? quality->GetCurrent().blendWeights : 1;
}

// The generated textures need the device: they are made when graphics start (the render
// settings' post-start-up hook) and the lights take the attenuation and halo ones from them.
void CreateGeneratedTextures()
{
    InitializeBuiltinTextures();
    SetBuiltinLightTextures(GetAttenuationTexture(), GetHaloFalloffTexture());
}

// Fonts and text meshes read the time manager's frame count, textures' widths and materials'
// main textures, and give their meshes to mesh renderers; a font texture rebuild empties the
// text-mesh cache and regenerates every text mesh. Stale cache entries go once a frame, and all
// of them with the level they were made for.
void InstallTextServices()
{
    FontServices services = GetFontServices();
    services.frameCounter = [] {
        TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? time->GetFrameCount() : 0;
    };
    services.textureWidth = [](Object* texture) {
        Texture* asTexture = dynamic_cast<Texture*>(texture);
        return asTexture != nullptr ? asTexture->GetDataWidth() : 0;
    };
    services.materialMainTexture = [](Object* material) -> Object* {
        Material* asMaterial = dynamic_cast<Material*>(material);
        return asMaterial != nullptr ? asMaterial->GetTexture(FastPropertyName("_MainTex")) : nullptr;
    };
    services.systemVersionFlags = [] {
        const PlayerShellCallbacks& shell = GetPlayerShellCallbacks();
        return shell.systemVersionFlags != nullptr ? shell.systemVersionFlags() : 0u;
    };
    services.clearTextMeshCache = ClearCachedTextMeshes;
    services.refreshTextMeshes = RegenerateAllTextMeshes;
    SetFontServices(services);
    SetTextMeshRendererFunction([](Component& renderer, Mesh& mesh) {
        if (MeshRenderer* meshRenderer = dynamic_cast<MeshRenderer*>(&renderer))
            meshRenderer->SetSharedMesh(PPtr<Mesh>(mesh.GetInstanceID()));
    });
    GetPlayerLoopEngineHooks().ReleaseStaleTextMeshes = ReapCachedTextMeshes;
    static bool s_UnloadCallbackAdded = false;
    if (!s_UnloadCallbackAdded)
        AddDidUnloadSceneCallback(ClearCachedTextMeshes);
    s_UnloadCallbackAdded = true;
}

// The web-archive readers write into the current bundle disk cache.
WebStreamCacheHost MakeWebStreamCacheHost()
{
    WebStreamCacheHost host;
    host.makeTemporaryFolder = GetTempDownloadFolder;
    host.freeBytes = []() -> uint64_t {
        DiskCache* cache = GetCachingManager().GetCurrentCache();
        if (cache == nullptr)
            return 0;
        uint64_t used = cache->GetBytesUsed();
        return cache->GetMaximumBytes() > used ? cache->GetMaximumBytes() - used : 0;
    };
    host.freeSpaceFor = [](uint64_t bytes) {
        DiskCache* cache = GetCachingManager().GetCurrentCache();
        return cache != nullptr && cache->FreeSpace(bytes);
    };
    host.ensureCacheFolder = [] {
        DiskCache* cache = GetCachingManager().GetCurrentCache();
        return cache != nullptr && !cache->GetEntryPath(EngineString(), true).empty();
    };
    host.writeInfoFile = WriteEntryInfo;
    host.entryFolder = [](const EngineString& url, int32_t version) {
        DiskCache* cache = GetCachingManager().GetCurrentCache();
        return cache != nullptr ? cache->GetEntryPath(GetCacheEntryName(*cache, url, version), false) : EngineString();
    };
    host.moveFolder = RenameFile;
    host.addFolder = [](const EngineString& folder, uint32_t bytes) {
        if (DiskCache* cache = GetCachingManager().GetCurrentCache())
            cache->AddEntry(folder, bytes);
    };
    return host;
}

// The networking pass: the network manager's update, then the master-server client's.
void UpdateNetworkManagers()
{
    for (int slot : {ManagerContext::kNetworkManager, ManagerContext::kMasterServerInterface}) {
        Object* manager = GetManagerPtrFromContext(slot);
        if (manager != nullptr && manager->IsDerivedFrom(GameManager::kClassID))
            static_cast<GameManager*>(manager)->NetworkUpdate();
    }
}

void InstallRenderingLoopHooks()
{
    SetFlareOcclusionRaycast(FlareRayHitsSomething);
    SetFlareDeltaTimeQuery(FrameDeltaTime);
    CameraFrameQueries cameraQueries;
    cameraQueries.deltaTime = FrameDeltaTime;
    cameraQueries.smoothDeltaTime = FrameSmoothDeltaTime;
    cameraQueries.qualityAntiAliasing = QualityAntiAliasing;
    cameraQueries.softParticles = QualitySoftParticles;
    cameraQueries.softVegetation = QualitySoftVegetation;
    cameraQueries.pixelLightCount = QualityPixelLightCount;
    cameraQueries.shadowQuality = QualityShadows;
    cameraQueries.playerRenderingPath = PlayerRenderingPath;
    cameraQueries.displayCount = ShellDisplayCount;
    SetCameraFrameQueries(cameraQueries);
    SetBuiltinLightTexturesCreator(CreateGeneratedTextures);
    InstallForwardAndVertexLitPaths();
    SetUpdateRenderersFunction(UpdatePendingRenderers);
    InstallScreenshotSuperSize();
    PlayerLoopEngineHooks& hooks = GetPlayerLoopEngineHooks();
    hooks.RendererVisibilityUpdate = [] { GetRendererScene().EndFrameVisibility(); };
    hooks.RenderCameras = RenderAllCameras;
    hooks.UpdateWebStreams = UpdateWebStreams;
    hooks.NetworkUpdate = UpdateNetworkManagers;
    hooks.ReleaseIntermediateRenderers = [] { GetRendererScene().ClearIntermediate(); };
    hooks.SkinnedMeshUpdate = SkinnedMeshRenderer::UpdateAllSkinnedMeshes;
    hooks.ParticleSystemBeginUpdateAll = ParticleSystem::BeginUpdateAll;
    hooks.LegacyParticleUpdate = UpdateLegacyParticleEmitters;
    hooks.ParticleSystemEndUpdateAll = [] {
        ParticleSystem::EndUpdateAll();
        // The renderers the particle systems queued refresh their bounds before the skinned
        // meshes update.
        UpdatePendingRenderers();
    };
    SkinnedMeshRenderer::SetDefaultBonesPerVertexFunction(QualityBlendWeights);
    SkinnedMeshRenderer::SetGPUSkinningSettingFunction([] {
        const PlayerSettings* settings = GetPlayerSettingsPtr();
        return settings != nullptr && settings->gpuSkinning;
    });
}

}

void InstallModuleHosts()
{
    SetPhysicsHost(MakePhysicsHost());
    SetPhysics2DHost(MakePhysics2DHost());
    SetAudioHost(MakeAudioHost());
    SetParticleSystemHost(MakeParticleSystemHost());
    SetCanvasLoopHookInstaller(InstallCanvasLoopHooksIntoPlayer);
    SetNavigationHost(MakeNavigationHost());
    SetTerrainHost(MakeTerrainHost());
    SetAnimationHost(MakeAnimationHost());
    SetAnimatorHost(MakeAnimatorHost());
    InstallStaticModuleRecorders();
}

void InstallStaticModuleRecorders()
{
    SetStaticModuleRecorder(kNavigationModule, RegisterNavigationModule);
    SetStaticModuleRecorder(kAnimationModule, RegisterAnimationModule);
    SetStaticModuleRecorder(kTerrainModule, RegisterTerrainModule);
    SetStaticModuleRecorder(kCanvasModule, RegisterCanvasModule);
}

void CleanupGeneratedTextures()
{
    SetBuiltinLightTextures(nullptr, nullptr);
    CleanupBuiltinTextures();
}

void InstallEngineModules()
{
    static AudioSlot s_AudioSlot;
    SetCollisionMessageConverter(ConvertCollisionForScripts);
    SetCollision2DMessageConverter(ConvertCollision2DMessage);
    RegisterAudioModule();
    SetIAudio(&s_AudioSlot);
    InstallRenderingLoopHooks();
    InstallTextServices();
    SetWebStreamCacheHost(MakeWebStreamCacheHost());
}
