// The 3D world's settings manager (class 55, manager-context slot 9) and the process-wide kit
// state: the SDK, the simulated main scene, the never-simulated inactive scene, the cloth scene
// slots, start-up and shut-down, the fixed-step hooks the player loop calls, the scene re-creation
// after a level unload, the depth-ordered rigidbody write-back and the report lists. Without an
// SDK every operation here does nothing. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Physics/PhysicsBody.h"
#include "Runtime/Physics/PhysicsReports.h"

class NxPhysicsSDK;
class NxScene;
class PhysicMaterial;
class SkinnedMeshRenderer;
struct NxRay;
struct RaycastHit;

enum {
    kPhysicsManagerClassID = 55,
    /// Bucket count of the rigidbody ordering; depths from the last bucket on share it.
    kRigidbodyDepthBuckets = 64
};

class PhysicsManager : public GlobalGameManager {
public:
    typedef GlobalGameManager Super;
    enum { kClassID = kPhysicsManagerClassID };

    explicit PhysicsManager(MemoryLabel label);
    ~PhysicsManager() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override;

    /// "m_Gravity", "m_DefaultMaterial", the five SDK-held settings, "m_SolverIterationCount",
    /// "m_RaycastsHitTriggers", "m_LayerCollisionMatrix".
    DECLARE_OBJECT_SERIALIZE()

    const Vector3f& GetGravity() const { return m_Gravity; }
    void SetGravity(const Vector3f& gravity);
    bool GetRaycastsHitTriggers() const { return m_RaycastsHitTriggers; }
    /// Shapes made from now on follow it; existing trigger shapes keep their raycast exclusion.
    void SetRaycastsHitTriggers(bool hit) { m_RaycastsHitTriggers = hit; }
    int GetSolverIterationCount() const { return m_SolverIterationCount; }
    void SetSolverIterationCount(int count);
    PPtr<PhysicMaterial> GetDefaultMaterialReference() const { return m_DefaultMaterial; }
    void SetDefaultMaterial(PPtr<PhysicMaterial> material);
    /// The resolved default material, or null.
    PhysicMaterial* GetCachedDefaultMaterial() const { return m_CachedDefaultMaterial; }
    uint32_t GetLayerCollisionMask(int layer) const { return m_LayerCollisionMatrix[layer]; }
    /// Layers i and j collide when bit j of entry i is set (i <= j).
    void SetLayerCollisionMask(int layer, uint32_t mask);

    /// Resolves m_DefaultMaterial; that material mirrors itself into scene material 0, else
    /// material 0 gets friction 0.6 and no restitution.
    void ApplyDefaultMaterial();
    /// Group flag (i, j) for every i <= j from bit j of entry i.
    void ApplyLayerCollisionMatrix();

    /// The fixed step: previous poses, simulate one fixed time step, write the awake bodies back
    /// parents first, then the reports.
    void FixedUpdate();
    /// A 0 s step, so contacts are reported while time stands still.
    void ZeroTimeUpdate();
    /// Before the first fixed step: the interpolated bodies go back to their simulated poses.
    void RestoreInterpolatedPoses();
    /// After the fixed steps: interpolated and extrapolated poses for the frame's time.
    void Interpolate();
    /// The cloth pass of the skinning (the skinned cloths get their vertices), then one job per
    /// cloth scene on the job scheduler; scenes without cloths are released.
    void BeginClothUpdate();
    /// Waits for the cloth jobs, then the written-back vertices go to the renderers' buffers.
    void EndClothUpdate();
    /// Delivers and empties the report lists.
    void ProcessReports();
    /// After a level's objects were destroyed: when the main scene is empty it is rebuilt, and
    /// every physic material gets a new kit material.
    static void RecreateScene();

    /// The closest hit of the ray (unit direction) over all shapes whose layer bit is in the mask;
    /// +infinity stands for the largest finite distance.
    bool Raycast(const NxRay& ray, float maxDistance, RaycastHit& hit, uint32_t layerMask) const;
    /// Every hit in the kit's order (not by distance), in a process-wide list that the next call
    /// overwrites.
    const std::vector<RaycastHit>& RaycastAll(const NxRay& ray, float maxDistance, uint32_t layerMask) const;

    /// Appends the body to the bucket of its depth; a depth from the last bucket on logs an error
    /// and uses the last bucket.
    void AddToRigidbodyOrdering(int depth, ListNode<PhysicsBody>& node);
    const List<PhysicsBody>& GetRigidbodyBucket(int bucket) const { return m_DepthBuckets[bucket]; }
    /// A new interpolation node goes to the front of the list.
    void AddToInterpolation(ListNode<RigidbodyInterpolationNode>& node) { m_InterpolationList.PushFront(node); }
    const List<RigidbodyInterpolationNode>& GetInterpolationList() const { return m_InterpolationList; }
    /// Off while physics writes transforms itself, so the components ignore their own write-back.
    void SetTransformMessagesEnabled(bool enabled);
    bool GetTransformMessagesEnabled() const { return m_TransformWriteThrough; }
    float GetSmoothedClothFrameTime() const { return m_SmoothedClothFrameTime; }

    TriggerEventList& GetTriggerEvents() { return m_TriggerEvents; }
    ContactEventList& GetContactEvents() { return m_ContactEvents; }
    BrokenJointEventList& GetBrokenJoints() { return m_BrokenJoints; }
    /// The collider classes whose transform messages are muted during the write-back.
    const std::vector<int>& GetColliderClasses() const { return m_ColliderClasses; }

private:
    Vector3f m_Gravity;
    bool m_RaycastsHitTriggers;
    bool m_TransformWriteThrough;
    PPtr<PhysicMaterial> m_DefaultMaterial;
    PhysicMaterial* m_CachedDefaultMaterial;
    TriggerEventList m_TriggerEvents;
    ContactEventList m_ContactEvents;
    BrokenJointEventList m_BrokenJoints;
    int m_SolverIterationCount;
    std::vector<int> m_ColliderClasses;
    List<RigidbodyInterpolationNode> m_InterpolationList;
    float m_SmoothedClothFrameTime;
    int m_ClothJobGroup = -1;
    /// The renderers the cloth pass of the skinning deformed, uploaded once the cloths ran.
    dynamic_array<SkinnedMeshRenderer*> m_SkinningList{kMemDynamicArray};
    List<PhysicsBody> m_DepthBuckets[kRigidbodyDepthBuckets];
    uint32_t m_LayerCollisionMatrix[kLayerCount];
};

/// The manager in slot 9, or null.
PhysicsManager* GetPhysicsManagerPtr();
PhysicsManager& GetPhysicsManager();

/// The process-wide kit objects; null while physics is off.
NxPhysicsSDK* GetPhysicsSDK();
NxScene* GetMainScene();
NxScene* GetInactiveScene();
/// The scene a new cloth goes into: an empty slot gets a new scene; otherwise the first scene
/// without load, else the least loaded one. Null without an SDK or slots.
NxScene* GetClothScene();
int GetClothSceneSlotCount();
/// 1 on a single processor, otherwise four per processor, at most 32.
int ClothSceneSlotCountFor(int processorCount);

/// Start and end functions of class 55's registration hook.
void InitializePhysics();
void CleanupPhysics();

/// Called by CleanupPhysics right after the colliders forgot their shapes, before the kit goes:
/// code above physics that keeps kit objects of its own (the terrain's height fields and tree
/// actors) forgets them. Each listener is listed once and stays for the process.
typedef void (*PhysicsShutdownListener)();
void AddPhysicsShutdownListener(PhysicsShutdownListener listener);

/// Tests only: the next InitializePhysics behaves as if the SDK could not be created.
void ForcePhysicsSDKFailureForTests(bool fail);
/// Tests only: the processor count the cloth slots are sized for (0 = the machine's).
void SetPhysicsProcessorCountForTests(int count);

void RegisterClass_PhysicsManager();
