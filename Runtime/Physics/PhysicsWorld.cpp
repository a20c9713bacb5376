// Start-up and shut-down of the kit, the scenes, the report installation, the scene re-creation
// after a level unload and the cloth scene slots.
#include "Runtime/Physics/PhysicsWorld.h"

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "Platform/PhysX/NxCloth.h"
#include "Platform/PhysX/NxCooking.h"
#include "Platform/PhysX/NxMaterial.h"
#include "Platform/PhysX/NxPhysicsSDK.h"
#include "Platform/PhysX/NxScene.h"
#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshCollisionCache.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Physics/Cloth.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/ControllerManager.h"
#include "Runtime/Physics/MeshCooking.h"
#include "Runtime/Physics/PhysXRaycast.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsHost.h"
#include "Runtime/Physics/PhysicsKitCallbacks.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SkinnedCloth.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"

namespace {
// Owns the process-wide kit state: the SDK, a main scene, an inactive scene and a row of cloth
// scene slots filled on demand. InitializePhysics brings it up and hooks the manager's updates
// into the host's loop; CleanupPhysics makes the components drop their kit pointers before the
// scenes go, and releases the SDK after them. In between, RecreateScene swaps an emptied main
// scene for a new one, carrying materials and reports over. Cloth steps apart from the main scene:
// BeginClothUpdate starts a step for each scene that holds cloths, and EndClothUpdate waits for
// them and uploads the vertices.
const float kSceneMaxTimestep = 1.0f / 60.0f;
const uint32_t kSceneMaxIterations = 8;
const uint32_t kSceneFlags = 0x40;
const uint32_t kSceneThreadPriority = 2;
const uint32_t kSceneStaticStructure = 4;
const float kSimulationMaxTimestep = 1.0f;
const Vector3f kSceneGravity(0.0f, -9.81f, 0.0f);
const int kMaxClothSceneSlots = 32;
const int kClothSlotsPerProcessor = 4;
/// Actor groups 0..2 by what their game objects handle: nothing, enter/exit, stay as well.
const uint32_t kActorGroupPairFlags[] = {0, NX_NOTIFY_ON_START_TOUCH | NX_NOTIFY_ON_END_TOUCH,
                                         NX_NOTIFY_ON_START_TOUCH | NX_NOTIFY_ON_END_TOUCH | NX_NOTIFY_ON_TOUCH};
const uint16_t kUncollidingGroup = 3;

// The SDK is given the addresses of this allocator and the error stream, so both must outlive it;
// as statics they do.
NovodexAllocator s_KitAllocator;
ErrorStream s_ErrorStream;
NxPhysicsSDK* s_Sdk = nullptr;
NxScene* s_MainScene = nullptr;
// Created once and kept when the main scene is re-created; only CleanupPhysics releases it.
NxScene* s_InactiveScene = nullptr;
// The length is the number of slots, set by CreatePhysicsScenes. A null entry is a free slot whose
// scene GetClothScene creates when it is needed.
std::vector<NxScene*> s_ClothScenes;
PhysicsModule* s_Module = nullptr;
PhysXRaycast* s_Raycast = nullptr;
PhysicsMeshCollisionCooker s_MeshCooker;
bool s_ForceSdkFailure = false;
// Zero or less means the hardware's own count is used.
int s_ProcessorCountOverride = 0;

/// One cloth scene's step: its scene and what the main thread worked out for it.
struct ClothSceneJob {
    NxScene* scene;
    /// Fixed time step over the smoothed frame time: the gravity and accelerations are scaled by it.
    float scale;
    // Unscaled; the job multiplies it by scale itself.
    Vector3f gravity;
    // The smoothed frame time, which the scene is stepped by.
    float time;
};
/// Reserved for every slot before the jobs are submitted, so the jobs' records stay put.
std::vector<ClothSceneJob> s_ClothJobs;

// The three reports exist together with a non-null owner, or not at all. They hold references to
// the owner's lists, so they must be removed before that manager is destroyed.
struct InstalledReports {
    TriggerMessage* trigger = nullptr;
    ContactMessage* contact = nullptr;
    BrokenJointMessage* joints = nullptr;
    PhysicsManager* owner = nullptr;
} s_Reports;

// Gravity starts at zero here. CreateSimulatedScene sets the real one afterwards, so the inactive
// scene, made straight from this description, stays without gravity.
NxSceneDesc MakeSceneDescription()
{
    NxSceneDesc desc;
    desc.gravity = Vector3f(0.0f, 0.0f, 0.0f);
    desc.maxTimestep = kSceneMaxTimestep;
    desc.maxIter = kSceneMaxIterations;
    desc.flags = kSceneFlags;
    desc.simThreadPriority = desc.workerThreadPriority = desc.backgroundThreadPriority = kSceneThreadPriority;
    desc.subdivisionLevel = 5;
    desc.staticStructure = kSceneStaticStructure;
    desc.dynamicTreeRebuildRateHint = 100;
    desc.trailingReal = -0.2f;
    desc.trailingWord = 0;
    desc.trailingCount = 32;
    return desc;
}

NxScene* CreateSimulatedScene()
{
    NxScene* scene = s_Sdk->createScene(MakeSceneDescription());
    if (scene == nullptr)
        return nullptr;
    scene->setGravity(kSceneGravity);
    // Replaces the description's timing: with a variable time step, simulate takes the time it is
    // given as one step instead of cutting it into 1/60 s pieces.
    scene->setTiming(kSimulationMaxTimestep, kSceneMaxIterations, NX_TIMESTEP_VARIABLE);
    return scene;
}

// Keeps the slots and only empties them, so the slot count is unchanged. The SDK must still exist
// if a slot is occupied.
void ReleaseClothScenes()
{
    for (NxScene*& scene : s_ClothScenes)
        if (scene != nullptr)
        {
            s_Sdk->releaseScene(*scene);
            scene = nullptr;
        }
}

struct SavedMaterial {
    PhysicMaterial* material;
    NxMaterialDesc desc;
};

// Has to run while the main scene exists, since the kit materials are released through it. A
// material that has no kit material still gets an entry, with a default description, so
// RecreateScene can give it one.
std::vector<SavedMaterial> SaveAndReleaseMaterials()
{
    std::vector<SavedMaterial> saved;
    dynamic_array<Object*> materials;
    Object::FindObjectsOfClass(PhysicMaterial::kClassID, &materials, true);
    for (Object* object : materials)
    {
        PhysicMaterial* material = static_cast<PhysicMaterial*>(object);
        SavedMaterial entry{material, NxMaterialDesc()};
        entry.desc.dirOfAnisotropy = Vector3f(1.0f, 0.0f, 0.0f);
        if (NxMaterial* kit = material->GetKitMaterial())
        {
            // The description must be read first; after the release the kit material is gone.
            kit->saveToDesc(entry.desc);
            if (s_MainScene != nullptr)
                s_MainScene->releaseMaterial(*kit);
        }
        material->DetachKitMaterial();
        saved.push_back(entry);
    }
    return saved;
}

// Every mesh's shared kit meshes go back to the SDK; the shapes that used them are gone.
void ReleaseMeshCollisionCaches()
{
    dynamic_array<Object*> meshes;
    Object::FindObjectsOfClass(Mesh::kClassID, &meshes, false);
    for (Object* mesh : meshes)
        static_cast<Mesh*>(mesh)->GetCollisionCache().Release();
}

// Like the other loop hooks below, looks the manager up at each call, so an installed hook does
// nothing while there is no manager.
void CallZeroTimeUpdate()
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->ZeroTimeUpdate();
}
void CallRestoreInterpolatedPoses()
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->RestoreInterpolatedPoses();
}
void CallFixedUpdate()
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->FixedUpdate();
}
void CallInterpolate()
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->Interpolate();
}
// The pointer must have been a SkinnedCloth* when it became void*, as the cast back is unchecked.
// Without a module the vertices are dropped.
void HandSkinnedVerticesToCloth(void* cloth, const void* positions, const void* normals, const void* tangents,
                                int stride)
{
    if (s_Module != nullptr && cloth != nullptr)
        s_Module->UpdateSkinnedCloth(*static_cast<SkinnedCloth*>(cloth), positions, normals, tangents, stride);
}

// Worker thread: touches only its scene and the scene's cloths.
int SimulateClothSceneJob(void* userData)
{
    const ClothSceneJob& job = *static_cast<const ClothSceneJob*>(userData);
    NxScene& scene = *job.scene;
    // With a fixed step of 0.02 and a smoothed frame time of 0.01 the scale is 2, so a gravity of
    // -9.81 is set as -19.62.
    scene.setGravity(job.gravity * job.scale);
    for (uint32_t c = 0; c < scene.getNbCloths(); ++c) {
        NxCloth& cloth = *scene.getCloths()[c];
        cloth.setExternalAcceleration(cloth.getExternalAcceleration() * job.scale);
    }
    scene.simulate(job.time);
    scene.flushStream();
    // Blocks until the step is finished; the write-back below needs the final particle positions.
    scene.fetchResults(NX_RIGID_BODY_FINISHED, true);
    for (uint32_t c = 0; c < scene.getNbCloths(); ++c) {
        // The void pointer is first cast to Cloth* and only then to its base Object*, because a
        // direct cast from void* would not adjust the address if the two differ. Cloths other than
        // skinned ones need no write-back here.
        Object* owner = static_cast<Object*>(static_cast<Cloth*>(scene.getCloths()[c]->userData));
        if (owner != nullptr && owner->GetClassID() == SkinnedCloth::kClassID)
            static_cast<SkinnedCloth*>(owner)->WriteBack();
    }
    return 0;
}

void CallClothUpdate()
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
    {
        // Begin and end run back to back, so the cloth jobs are finished before the hook returns
        // to the loop.
        manager->BeginClothUpdate();
        manager->EndClothUpdate();
    }
}
}  // namespace

NxPhysicsSDK* GetPhysicsSDK()
{
    return s_Sdk;
}

NxScene* GetMainScene()
{
    return s_MainScene;
}

NxScene* GetInactiveScene()
{
    return s_InactiveScene;
}

// 1 processor gives 1 slot, 4 give 16, and 12 would give 48 but are held to 32.
int ClothSceneSlotCountFor(int processorCount)
{
    if (processorCount <= 1)
        return 1;
    return std::min(kMaxClothSceneSlots, kClothSlotsPerProcessor * processorCount);
}

int GetClothSceneSlotCount()
{
    return int(s_ClothScenes.size());
}

// Slots are tried in order, and the first that is free or has no particles wins at once. Only when
// every slot is loaded does the smallest load decide: with loads of 300, 200 and 200 the second
// scene is returned. Null without an SDK or any slots.
NxScene* GetClothScene()
{
    if (s_Sdk == nullptr)
        return nullptr;
    NxScene* best = nullptr;
    uint32_t bestLoad = 0;
    for (NxScene*& scene : s_ClothScenes)
    {
        if (scene == nullptr)
        {
            scene = CreateSimulatedScene();
            // Null if the creation failed; the slot then stays free and the next call tries it
            // again.
            return scene;
        }
        // A scene's load is its cloths' particle count.
        uint32_t load = 0;
        for (uint32_t c = 0; c < scene->getNbCloths(); ++c)
            load += scene->getCloths()[c]->getNumberOfParticles();
        if (load == 0)
            return scene;
        if (best == nullptr || load < bestLoad)
        {
            best = scene;
            bestLoad = load;
        }
    }
    return best;
}

// Must be paired with EndClothUpdate, which waits for the jobs started here. Without a scheduler
// the scenes are stepped on the calling thread instead, one after another.
void PhysicsManager::BeginClothUpdate()
{
    float delta = GetPhysicsDeltaTime();
    // The first frame, or one after an average of zero, takes the delta as it is. Later each frame
    // weighs 1 percent: an average of 0.02 and a delta of 0.04 give 0.0202, so a single slow frame
    // barely changes the step.
    m_SmoothedClothFrameTime = m_SmoothedClothFrameTime == 0.0f ? delta : 0.01f * delta + 0.99f * m_SmoothedClothFrameTime;
    if (s_Sdk == nullptr || s_ClothScenes.empty())
        return;
    // Runs before any job is submitted, while no worker is using the cloth scenes. The list it
    // fills is used again by EndClothUpdate.
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(false, &m_SkinningList);
    // Without time there is no step to scale to.
    const float scale = m_SmoothedClothFrameTime > 0.0f ? GetPhysicsFixedDeltaTime() / m_SmoothedClothFrameTime : 1.0f;
    JobScheduler* scheduler = GetJobScheduler();
    // -1 marks that no group is open, which both the loop below and EndClothUpdate test.
    m_ClothJobGroup = scheduler != nullptr ? scheduler->BeginGroup(int(s_ClothScenes.size())) : -1;
    s_ClothJobs.clear();
    s_ClothJobs.reserve(s_ClothScenes.size());
    for (NxScene*& scene : s_ClothScenes) {
        if (scene == nullptr)
            continue;
        // A scene whose last cloth has gone is given back here, and its slot becomes free for
        // GetClothScene.
        if (scene->getNbCloths() == 0) {
            s_Sdk->releaseScene(*scene);
            scene = nullptr;
            continue;
        }
        s_ClothJobs.push_back(ClothSceneJob{scene, scale, m_Gravity, m_SmoothedClothFrameTime});
        if (m_ClothJobGroup >= 0)
            scheduler->SubmitJob(m_ClothJobGroup, SimulateClothSceneJob, &s_ClothJobs.back(), nullptr);
        else
            SimulateClothSceneJob(&s_ClothJobs.back());
    }
}

// The order matters: the workers read s_ClothJobs and write the cloths' vertices, so the records
// may be cleared and the vertices uploaded only after the wait.
void PhysicsManager::EndClothUpdate()
{
    if (m_ClothJobGroup >= 0) {
        if (JobScheduler* scheduler = GetJobScheduler())
            scheduler->WaitForGroup(m_ClothJobGroup);
        m_ClothJobGroup = -1;
    }
    s_ClothJobs.clear();
    SkinnedMeshRenderer::UploadClothSkinnedVertices(m_SkinningList);
    m_SkinningList.clear();
}

// Overwrites the main scene pointer and resets every cloth slot to null, so the caller must have
// released those scenes before. If the main scene cannot be created, the slots are left as they
// were.
void CreatePhysicsScenes()
{
    if (s_Sdk == nullptr)
        return;
    if (s_InactiveScene == nullptr)
        s_InactiveScene = s_Sdk->createScene(MakeSceneDescription());
    s_MainScene = CreateSimulatedScene();
    if (s_MainScene == nullptr)
        return;

    // hardware_concurrency may answer 0 when the count is unknown; that ends in a single slot.
    int processors = s_ProcessorCountOverride > 0 ? s_ProcessorCountOverride : int(std::thread::hardware_concurrency());
    s_ClothScenes.assign(size_t(ClothSceneSlotCountFor(processors)), nullptr);

    const int groupCount = int(sizeof(kActorGroupPairFlags) / sizeof(kActorGroupPairFlags[0]));
    // A pair gets whatever either side asks for: group 0 against group 2 reports start, end and
    // stay, while group 0 against itself reports nothing. Both orders of each pair are set.
    for (int i = 0; i < groupCount; ++i)
        for (int j = 0; j < groupCount; ++j)
            s_MainScene->setActorGroupPairFlags(uint16_t(i), uint16_t(j),
                                                kActorGroupPairFlags[i] | kActorGroupPairFlags[j]);
    // Shapes of this group do not collide with one another.
    s_MainScene->setGroupCollisionFlag(kUncollidingGroup, kUncollidingGroup, false);

    // Both extra materials are created before RecreateScene brings back the saved ones, so they
    // come first in each new main scene.
    NxMaterialDesc frictionless;
    frictionless.dirOfAnisotropy = Vector3f(1.0f, 0.0f, 0.0f);
    s_MainScene->createMaterial(frictionless);
    NxMaterialDesc frictionDisabled = frictionless;
    frictionDisabled.flags = NX_MF_DISABLE_FRICTION;
    s_MainScene->createMaterial(frictionDisabled);
}

// Does nothing without a main scene. Reports already installed, even for the same manager, are
// removed first, so just one set exists.
void InstallSceneReportsFor(PhysicsManager& manager)
{
    if (s_MainScene == nullptr)
        return;
    if (s_Reports.owner != nullptr)
        RemoveSceneReports();
    s_Reports.trigger = ORVEL_NEW(TriggerMessage, kMemPhysics)(manager.GetTriggerEvents());
    s_Reports.contact = ORVEL_NEW(ContactMessage, kMemPhysics)(manager.GetContactEvents());
    s_Reports.joints = ORVEL_NEW(BrokenJointMessage, kMemPhysics)(manager.GetBrokenJoints());
    s_Reports.owner = &manager;
    s_MainScene->setUserTriggerReport(s_Reports.trigger);
    s_MainScene->setUserContactReport(s_Reports.contact);
    s_MainScene->setUserNotify(s_Reports.joints);
}

void RemoveSceneReports()
{
    if (s_MainScene != nullptr)
    {
        // The scene must let go of the reports before they are deleted, or it would call into
        // freed memory.
        s_MainScene->setUserTriggerReport(nullptr);
        s_MainScene->setUserContactReport(nullptr);
        s_MainScene->setUserNotify(nullptr);
    }
    ORVEL_DELETE(s_Reports.trigger, kMemPhysics);
    ORVEL_DELETE(s_Reports.contact, kMemPhysics);
    ORVEL_DELETE(s_Reports.joints, kMemPhysics);
    s_Reports = InstalledReports();
}

PhysicsManager* GetInstalledReportsOwner()
{
    return s_Reports.owner;
}

// Runs after a level unload and replaces the scene only if nothing is left in it. Materials,
// reports and cloth scenes are detached first because they depend on the old scene or the slots
// that CreatePhysicsScenes resets.
void PhysicsManager::RecreateScene()
{
    if (s_MainScene == nullptr)
        return;
    // A cloth left in the main scene would go with it, so a scene still holding one is kept too.
    if (s_MainScene->getNbActors() != 0 || s_MainScene->getNbStaticShapes() != 0 || s_MainScene->getNbJoints() != 0 ||
        s_MainScene->getNbCloths() != 0)
        return;
    std::vector<SavedMaterial> saved = SaveAndReleaseMaterials();
    // Remembered here because RemoveSceneReports clears the owner.
    PhysicsManager* owner = s_Reports.owner;
    RemoveSceneReports();
    ReleaseClothScenes();
    s_Sdk->releaseScene(*s_MainScene);
    s_MainScene = nullptr;

    CreatePhysicsScenes();
    if (owner != nullptr)
        InstallSceneReportsFor(*owner);
    for (const SavedMaterial& entry : saved)
    {
        // If the new scene or the material could not be made, the component is attached to null
        // with index 0 and an error names it.
        NxMaterial* kit = s_MainScene != nullptr ? s_MainScene->createMaterial(entry.desc) : nullptr;
        if (kit != nullptr)
            entry.material->AttachKitMaterial(kit, kit->getMaterialIndex());
        else
        {
            ErrorString((std::string("Invalid physics material ") + entry.material->GetName()).c_str());
            entry.material->AttachKitMaterial(nullptr, 0);
        }
        entry.material->AwakeAfterLoad(kDefaultAwakeFromLoad);
    }
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->AwakeAfterLoad(kDefaultAwakeFromLoad);
}

// The module and raycast objects are published before the SDK is created, so the host has them
// even when that fails. Loop hooks, the unload callback and the scenes follow only with a working
// SDK; CleanupPhysics makes the same distinction.
void InitializePhysics()
{
    const PhysicsHost& host = GetPhysicsHost();
    s_Module = ORVEL_NEW(PhysicsModule, kMemPhysics)();
    if (host.publishPhysics != nullptr)
        host.publishPhysics(s_Module);
    SkinnedMeshRenderer::SetClothHandOff(HandSkinnedVerticesToCloth);
    s_Raycast = ORVEL_NEW(PhysXRaycast, kMemPhysics)();
    if (host.publishRaycast != nullptr)
        host.publishRaycast(s_Raycast);

    NxPhysicsSDKDesc desc;
    desc.hwPageSize = 65536;
    desc.hwPageMax = 256;
    desc.hwConvexMax = 2048;
    desc.cookerThreadMask = 0;
    desc.flags = 0x80000000u;
    desc.gpuHeapSize = 128;
    desc.meshCacheSize = -1;
    s_Sdk = s_ForceSdkFailure ? nullptr
                              : NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &s_KitAllocator, &s_ErrorStream, desc, nullptr);
    if (s_Sdk == nullptr)
    {
        ErrorString("Couldn't load physics");
        return;
    }
    // A failure here is only logged, and start-up goes on.
    if (!NxInitCooking(nullptr, &s_ErrorStream))
        ErrorString("Couldn't load physics ");
    s_Sdk->setParameter(NX_ADAPTIVE_FORCE, 0.0f);
    CreatePhysicsScenes();
    CreateControllerManager();
    SetMeshCollisionCooker(&s_MeshCooker);

    PhysicsLoopHooks hooks;
    hooks.zeroTimeUpdate = CallZeroTimeUpdate;
    hooks.beforeFixedSteps = CallRestoreInterpolatedPoses;
    hooks.fixedUpdate = CallFixedUpdate;
    hooks.afterFixedSteps = CallInterpolate;
    hooks.clothUpdate = CallClothUpdate;
    if (host.installLoopHooks != nullptr)
        host.installLoopHooks(hooks);
    GetGlobalCallbacks().arrays[GlobalCallbacks::kDidUnloadPreviousLevel].Register(PhysicsManager::RecreateScene);
}

namespace {
// Built on first use, so a listener can be added from another file's static initialiser, before
// this file's own statics are ready.
std::vector<PhysicsShutdownListener>& ShutdownListeners()
{
    static std::vector<PhysicsShutdownListener> listeners;
    return listeners;
}
}  // namespace

// Null and already listed functions are ignored, so adding one twice still calls it once.
void AddPhysicsShutdownListener(PhysicsShutdownListener listener)
{
    std::vector<PhysicsShutdownListener>& listeners = ShutdownListeners();
    if (listener != nullptr && std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

void CleanupPhysics()
{
    const PhysicsHost& host = GetPhysicsHost();
    // The host loses each pointer before the object behind it is deleted.
    if (host.publishPhysics != nullptr)
        host.publishPhysics(nullptr);
    SkinnedMeshRenderer::SetClothHandOff(nullptr);
    ORVEL_DELETE(s_Module, kMemPhysics);
    s_Module = nullptr;
    if (host.publishRaycast != nullptr)
        host.publishRaycast(nullptr);
    ORVEL_DELETE(s_Raycast, kMemPhysics);
    s_Raycast = nullptr;
    // After a failed start-up there are no hooks, scenes or callbacks to undo.
    if (s_Sdk == nullptr)
        return;
    if (host.installLoopHooks != nullptr)
        host.installLoopHooks(PhysicsLoopHooks());
    GetGlobalCallbacks().arrays[GlobalCallbacks::kDidUnloadPreviousLevel].Unregister(PhysicsManager::RecreateScene);
    Collider::ForgetAllShapes();
    // Walks a copy, so a listener that adds another one cannot invalidate the loop. The scenes and
    // the SDK still exist at this point.
    for (PhysicsShutdownListener listener : std::vector<PhysicsShutdownListener>(ShutdownListeners()))
        listener();
    // Components forget actors, joints and cloths now, because releasing the scenes destroys them
    // and would leave dangling pointers.
    Rigidbody::ForgetAllActors();
    Joint::ForgetAllKitJoints();
    Cloth::ForgetAllCloths();
    ReleaseControllerManager();
    // Called for the release alone; the saved descriptions are discarded.
    SaveAndReleaseMaterials();
    RemoveSceneReports();
    ReleaseClothScenes();
    s_ClothScenes.clear();
    if (s_MainScene != nullptr)
        s_Sdk->releaseScene(*s_MainScene);
    if (s_InactiveScene != nullptr)
        s_Sdk->releaseScene(*s_InactiveScene);
    s_MainScene = s_InactiveScene = nullptr;
    // Comes after the scenes, whose shapes used these meshes, and before the SDK that takes them
    // back is released.
    ReleaseMeshCollisionCaches();
    SetMeshCollisionCooker(nullptr);
    s_Sdk->release();
    s_Sdk = nullptr;
    NxCloseCooking();
}

void ForcePhysicsSDKFailureForTests(bool fail)
{
    s_ForceSdkFailure = fail;
}

// Takes effect when the scenes are next created; existing slots keep their number.
void SetPhysicsProcessorCountForTests(int count)
{
    s_ProcessorCountOverride = count;
}
