// A scene: actors, materials, collision groups and pair flags, reports, and the ray and overlap
// queries over its shapes. Main thread only; queries may run from other threads while nothing
// changes the scene.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "Platform/PhysX/BoundsTree.h"
#include "Platform/PhysX/NxActorDesc.h"
#include "Platform/PhysX/NxClothDesc.h"
#include "Platform/PhysX/NxJointDesc.h"
#include "Platform/PhysX/NxKitServices.h"
#include "Platform/PhysX/NxMaterial.h"
#include "Platform/PhysX/NxMath.h"
#include "Platform/PhysX/NxRaycastHit.h"

class NxActor;
class NxCloth;
class NxJoint;
class NxPhysicsSDK;
class NxSceneDynamics;
class NxShape;
class NxUserContactReport;
class NxUserNotify;
class NxUserTriggerReport;

enum NxTimeStepMethod { NX_TIMESTEP_FIXED = 0, NX_TIMESTEP_VARIABLE = 1 };
enum NxSimulationStatus { NX_RIGID_BODY_FINISHED = 1 << 0, NX_ALL_FINISHED = 0xFFFFFFFF };

struct NxSceneDesc {
    Vector3f gravity;
    float maxTimestep = 1.0f / 60.0f;
    uint32_t maxIter = 8;
    uint32_t timeStepMethod = NX_TIMESTEP_FIXED;
    uint32_t flags = 0;
    uint32_t simThreadPriority = 0;
    uint32_t workerThreadPriority = 0;
    uint32_t backgroundThreadPriority = 0;
    uint32_t subdivisionLevel = 5;
    uint32_t staticStructure = 0;
    uint32_t dynamicTreeRebuildRateHint = 100;
    /// The three settings that end the descriptor; the stand-in keeps them without using them.
    float trailingReal = 0.0f;
    uint32_t trailingWord = 0;
    uint32_t trailingCount = 0;
    NxUserTriggerReport* userTriggerReport = nullptr;
    NxUserContactReport* userContactReport = nullptr;
    NxUserNotify* userNotify = nullptr;

    void setToDefault() { *this = NxSceneDesc(); }
    /// Finite gravity, a positive time step and at least one iteration for the fixed method.
    bool isValid() const;
};

class NxScene {
public:
    NxScene(NxPhysicsSDK& sdk, const NxSceneDesc& desc, NxUserAllocator& allocator);
    ~NxScene();
    NxScene(const NxScene&) = delete;
    NxScene& operator=(const NxScene&) = delete;

    NxPhysicsSDK& getPhysicsSDK() const { return m_Sdk; }

    void setGravity(const Vector3f& gravity);
    Vector3f getGravity() const { return m_Desc.gravity; }
    void setTiming(float maxTimestep = 1.0f / 60.0f, uint32_t maxIter = 8, NxTimeStepMethod method = NX_TIMESTEP_FIXED);
    void getTiming(float& maxTimestep, uint32_t& maxIter, NxTimeStepMethod& method) const;

    /// Steps the scene's dynamics by elapsedTime seconds; 0 s only detects contacts and overlaps.
    void simulate(float elapsedTime);
    void flushStream() {}
    /// True when a step was started since the last fetch; the step's results are then in place and
    /// its trigger and contact reports, then its broken joints, are delivered here, on the calling
    /// thread. A broken joint whose notification answers true is released.
    bool fetchResults(NxSimulationStatus status, bool block = false);
    bool checkResults(NxSimulationStatus status, bool block = false) const;
    void flushCaches() {}

    /// Null (nothing created) for an invalid description.
    NxActor* createActor(const NxActorDesc& desc);
    void releaseActor(NxActor& actor);
    uint32_t getNbActors() const { return uint32_t(m_Actors.size()); }
    NxActor** getActors() { return m_Actors.data(); }
    uint32_t getNbStaticShapes() const;
    uint32_t getNbDynamicShapes() const;
    /// A revolute, distance or six-degree-of-freedom joint; null (nothing created) for an invalid
    /// description or actors of another scene.
    NxJoint* createJoint(const NxJointDesc& desc);
    void releaseJoint(NxJoint& joint);
    uint32_t getNbJoints() const { return uint32_t(m_Joints.size()); }
    NxJoint** getJoints() { return m_Joints.data(); }
    /// Null (nothing created) for an invalid description. Cloths step after the bodies in simulate.
    NxCloth* createCloth(const NxClothDesc& desc);
    void releaseCloth(NxCloth& cloth);
    uint32_t getNbCloths() const { return uint32_t(m_Cloths.size()); }
    NxCloth** getCloths() { return m_Cloths.data(); }

    /// Null for an invalid description or when every index is in use.
    NxMaterial* createMaterial(const NxMaterialDesc& desc);
    /// The default material (index 0) cannot be released.
    void releaseMaterial(NxMaterial& material);
    /// Null for an index without a material.
    NxMaterial* getMaterialFromIndex(uint16_t index) const;
    uint32_t getNbMaterials() const;
    uint16_t getHighestMaterialIndex() const;

    void setGroupCollisionFlag(uint16_t group1, uint16_t group2, bool enable);
    bool getGroupCollisionFlag(uint16_t group1, uint16_t group2) const;
    void setActorGroupPairFlags(uint16_t group1, uint16_t group2, uint32_t flags);
    uint32_t getActorGroupPairFlags(uint16_t group1, uint16_t group2) const;

    void setUserTriggerReport(NxUserTriggerReport* report) { m_Desc.userTriggerReport = report; }
    NxUserTriggerReport* getUserTriggerReport() const { return m_Desc.userTriggerReport; }
    void setUserContactReport(NxUserContactReport* report) { m_Desc.userContactReport = report; }
    NxUserContactReport* getUserContactReport() const { return m_Desc.userContactReport; }
    void setUserNotify(NxUserNotify* notify) { m_Desc.userNotify = notify; }
    NxUserNotify* getUserNotify() const { return m_Desc.userNotify; }

    /// The nearest shape the ray hits: shapes of the given kind whose group bit is in groups and
    /// that take part in ray queries, within maxDistance. Ties go to the older shape.
    NxShape* raycastClosestShape(const NxRay& worldRay, NxShapesType shapeType, NxRaycastHit& hit,
                                 uint32_t groups = 0xFFFFFFFF, float maxDistance = 3.40282347e38f,
                                 uint32_t hintFlags = 0xFFFFFFFF, const void* groupsMask = nullptr,
                                 NxShape** cache = nullptr) const;
    /// Reports every hit shape, oldest shape first (not by distance), until the report says stop;
    /// answers the number of hits reported.
    uint32_t raycastAllShapes(const NxRay& worldRay, NxUserRaycastReport& report, NxShapesType shapeType,
                              uint32_t groups = 0xFFFFFFFF, float maxDistance = 3.40282347e38f,
                              uint32_t hintFlags = 0xFFFFFFFF, const void* groupsMask = nullptr) const;
    /// Shapes whose world bounds overlap the box. Writes at most capacity of them and answers how
    /// many there are in all, so a caller whose buffer was too small can tell.
    uint32_t overlapAABBShapes(const MinMaxAABB& worldBounds, NxShapesType shapeType, uint32_t capacity,
                               NxShape** shapes, NxUserEntityReport* report = nullptr, uint32_t activeGroups = 0xFFFFFFFF,
                               const void* groupsMask = nullptr, bool accurateCollision = false) const;
    /// Shapes the sphere touches, tested exactly; capacity and answer as overlapAABBShapes.
    uint32_t overlapSphereShapes(const Vector3f& centre, float radius, NxShapesType shapeType, uint32_t capacity,
                                 NxShape** shapes, NxUserEntityReport* report = nullptr,
                                 uint32_t activeGroups = 0xFFFFFFFF, const void* groupsMask = nullptr,
                                 bool accurateCollision = false) const;

    /// Kit-internal: the shapes whose world bounds touch the box, oldest first, in place of what
    /// the array held: static shapes through a tree of their bounds, the shapes of dynamic actors
    /// by their own. Triggers and every group are included; the callers filter. Safe beside other
    /// queries while nothing changes the scene.
    void CollectShapesNear(const MinMaxAABB& worldBox, nxkit::Array<NxShape*>& shapes) const;
    /// Kit-internal: a shape of a static actor was added, removed, moved or resized.
    void StaticShapesChanged() { m_StaticTreeDirty.store(true, std::memory_order_release); }

    /// Kit-internal: the next creation number of an actor or shape; a shape going away.
    uint32_t NextSerial() { return ++m_LastSerial; }
    void ShapeReleased(NxShape& shape);
    /// Kit-internal: the dynamics broke the joint in this step with the impulse.
    void JointBroke(NxJoint& joint, float impulse);

private:
    bool IsQueried(const NxShape& shape, NxShapesType shapeType, uint32_t groups) const;
    template <class Visitor>
    void ForEachShape(NxShapesType shapeType, uint32_t groups, Visitor visitor) const;
    void DeliverJointBreaks();
    /// Brings the tree of the static shapes' bounds up to date.
    void UpdateStaticTree() const;

    NxPhysicsSDK& m_Sdk;
    NxUserAllocator& m_Allocator;
    NxSceneDesc m_Desc;
    bool m_StepPending = false;
    uint32_t m_LastSerial = 0;
    /// Made at the first step, so that scenes never simulated (the inactive scene) carry none.
    NxSceneDynamics* m_Dynamics = nullptr;
    nxkit::Array<NxActor*> m_Actors;
    nxkit::Array<NxActor*> m_DynamicActors;
    /// The static shapes, the tree over their world bounds (item i is shape i), and whether a
    /// change or a reload of a height field since it was built calls for a new one.
    mutable std::mutex m_StaticTreeLock;
    mutable nxkit::Array<NxShape*> m_StaticShapes;
    mutable nxkit::BoundsTree m_StaticTree;
    mutable std::atomic<bool> m_StaticTreeDirty{true};
    mutable uint32_t m_StaticTreeFieldGeneration = 0;
    nxkit::Array<NxMaterial*> m_Materials;
    nxkit::Array<NxJoint*> m_Joints;
    nxkit::Array<NxCloth*> m_Cloths;
    struct BrokenJoint {
        NxJoint* joint;
        float impulse;
    };
    nxkit::Array<BrokenJoint> m_BrokenJoints;
    /// Bit j of entry i: groups i and j collide.
    uint32_t m_GroupCollision[32];
    struct GroupPairFlags {
        uint16_t group1, group2;
        uint32_t flags;
    };
    nxkit::Array<GroupPairFlags> m_GroupPairFlags;
};
