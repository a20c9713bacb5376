// The kit's capsule controller: its kinematic actor with one capsule shape, and the moves, which
// sweep the capsule grown by the skin width against the scene's shapes.
#pragma once

#include "Platform/PhysX/CapsuleSweep.h"
#include "Platform/PhysX/NxController.h"
#include "Platform/PhysX/NxKitServices.h"

class NxControllerManager;
class NxScene;

class NxCapsuleControllerImpl final : public NxCapsuleController {
public:
    /// Makes the actor; getActor() is null when the scene refused it.
    NxCapsuleControllerImpl(NxControllerManager& manager, NxScene& scene, const NxCapsuleControllerDesc& desc);
    /// Releases the actor.
    ~NxCapsuleControllerImpl() override;

    NxControllerType getType() const override { return NX_CONTROLLER_CAPSULE; }
    void move(const Vector3f& disp, uint32_t activeGroups, float minDist, uint32_t& collisionFlags,
              float sharpness = 1.0f, const void* groupsMask = nullptr) override;
    bool setPosition(const NxExtendedVec3& position) override;
    const NxExtendedVec3& getPosition() const override { return m_Position; }
    const NxExtendedVec3& getDebugPosition() const override { return m_Position; }
    NxActor* getActor() const override { return m_Actor; }
    void setCollision(bool enabled) override { m_Collision = enabled; }
    bool getCollision() const override { return m_Collision; }
    float getSlopeLimit() const override { return m_SlopeLimit; }
    float getSkinWidth() const override { return m_SkinWidth; }
    float getStepOffset() const override { return m_StepOffset; }
    void setInteraction(NxCCTInteractionFlag flag) override { m_Interaction = flag; }
    NxCCTInteractionFlag getInteraction() const override { return m_Interaction; }
    void reportSceneChanged() override {}
    void* getUserData() const override { return m_UserData; }

    bool setRadius(float radius) override;
    float getRadius() const override { return m_Radius; }
    bool setHeight(float height) override;
    float getHeight() const override { return m_Height; }
    NxCapsuleClimbingMode getClimbingMode() const override { return m_ClimbingMode; }
    bool setClimbingMode(NxCapsuleClimbingMode mode) override;

private:
    struct SweepHit {
        NxShape* shape = nullptr;
        NxController* controller = nullptr;
        nxkit::SweepContact contact;
    };
    /// A touched shape, reported when the move is over.
    struct PendingHit {
        NxShape* shape;
        NxController* controller;
        nxkit::SweepContact contact;
        nxkit::Vec3d dir;
    };
    /// What one attempt at a move did.
    struct Walk {
        nxkit::Vec3d position;
        uint32_t flags = 0;
        /// The step offset lifted it and the way down ended on a slope steeper than the limit or,
        /// in the constrained mode, higher above its starting bottom than the step offset.
        bool stepRefused = false;
    };

    nxkit::Vec3d Up() const;
    /// The capsule grown by the skin width with its centre there.
    nxkit::SweptCapsule CapsuleAt(const nxkit::Vec3d& centre) const;
    /// The nearest shape of the active groups the grown capsule meets moving from centre.
    bool SweepScene(const nxkit::Vec3d& centre, const nxkit::Vec3d& dir, double length, uint32_t activeGroups,
                    SweepHit& hit) const;
    /// One straight sweep up or down, as far as the first shape it meets; true when it met one.
    bool MoveStraight(nxkit::Vec3d& position, const nxkit::Vec3d& dir, double length, uint32_t activeGroups,
                      SweepHit& hit);
    /// Slides sideways toward position + side; true when it met something.
    bool Slide(nxkit::Vec3d& position, const nxkit::Vec3d& side, double bottomHeight, double threshold,
               uint32_t activeGroups);
    Walk Attempt(const nxkit::Vec3d& disp, double stepOffset, double threshold, uint32_t activeGroups);
    void Record(const SweepHit& hit, const nxkit::Vec3d& dir);
    void PlaceActor();

    NxControllerManager& m_Manager;
    NxScene& m_Scene;
    NxActor* m_Actor = nullptr;
    NxExtendedVec3 m_Position;
    NxHeightFieldAxis m_Up;
    float m_SlopeLimit;
    float m_SkinWidth;
    float m_StepOffset;
    float m_Radius;
    float m_Height;
    NxCapsuleClimbingMode m_ClimbingMode;
    NxUserControllerHitReport* m_Callback;
    NxCCTInteractionFlag m_Interaction;
    void* m_UserData;
    bool m_Collision = true;
    nxkit::Array<PendingHit> m_Hits;
    /// The broad phase's answer of the current sweep.
    mutable nxkit::Array<NxShape*> m_Nearby;
};
