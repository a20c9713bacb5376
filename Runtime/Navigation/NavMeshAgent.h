// The component that puts a game object into the crowd (class 195). It maps its settings onto a
// crowd member, keeps member and transform in step both ways, turns the object toward its
// velocity, stops it within its stopping distance and repaths by itself when its path becomes
// unusable. Only in play mode is it a crowd member. Main thread only.
#pragma once

#include <cstdint>
#include <limits>

#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Navigation/Core/CrowdMember.h"
#include "Runtime/Objects/Behaviour.h"

enum { kNavMeshAgentClassID = 195 };

class Transform;

class NavMeshAgent : public Behaviour {
public:
    typedef Behaviour Super;
    enum { kClassID = kNavMeshAgentClassID };
    /// Bits of the state flags.
    enum {
        kMovesTransform = 1,
        kTurnsTransform = 2,
        kWithinStoppingDistance = 4,
        kDestinationRequested = 32
    };

    explicit NavMeshAgent(MemoryLabel label);
    /// Leaves the crowd and the manager's list if it is still in them.
    ~NavMeshAgent() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    /// Behaviour's wake, then the settings to the crowd.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// Clamps the priority, speeds, distances and sizes.
    void CheckConsistency() override;
    /// The defaults; keeps the within-stopping-distance and destination-requested bits.
    void Reset() override;
    /// Radius, height and base offset from the renderer's local bounds when there are any.
    void ResetToDefaults() override;
    /// Registers with the manager, then joins the crowd.
    void AddToManager() override;
    /// Leaves the crowd, then unregisters.
    void RemoveFromManager() override;

    /// "m_Radius", "m_Speed", "m_Acceleration", "avoidancePriority", "m_AngularSpeed",
    /// "m_StoppingDistance", the three bools, aligned, "m_Height", "m_BaseOffset",
    /// "m_WalkableMask", "m_ObstacleAvoidanceType".
    DECLARE_OBJECT_SERIALIZE()

    /// Asks the crowd for a path to the mesh point nearest the point; false without a member or a
    /// polygon near it.
    bool SetDestination(const Vector3f& point);
    /// +inf, with an error, without a member.
    float GetRemainingDistance() const;

    void JoinCrowd();
    void LeaveCrowd();
    /// After a new mesh (or carving): joins, or relocates and repaths.
    void RefreshAfterMeshChange();
    /// CheckConsistency, then the member's settings.
    void PushParametersToCrowd();
    CrowdMemberSettings MakeCrowdAgentParams() const;
    /// The manager's steps after each crowd update.
    void AfterCrowdStep();
    void ApplyToTransform(float dt);
    void TurnTowardsVelocity(float dt);

    void SetBaseOffset(float value);
    void SetMovesTransform(bool moves);
    void SetTurnsTransform(bool turns);

    bool IsOnLink() const;
    bool HasPath() const;
    bool IsPathValid() const;
    bool IsPathPartial() const;
    bool IsPathStale() const;
    /// The link the member is crossing, 0 without a member.
    NavPolyRef CurrentLinkRef() const;
    void SetCurrentLinkRef(NavPolyRef ref);

    /// The handler of the transform's change message.
    void OnTransformChanged(int changeMask);

    void SetManagerIndex(int index) { m_ManagerIndex = index; }
    int GetManagerIndex() const { return m_ManagerIndex; }
    int GetMemberHandle() const { return m_MemberHandle; }
    int GetTargetPolygon() const { return m_TargetPolygon; }
    const Vector3f& GetDestination() const { return m_Destination; }
    const Vector3f& GetRequestedDestination() const { return m_RequestedDestination; }
    uint8_t GetStateFlags() const { return m_StateFlags; }
    float GetYaw() const { return m_Yaw; }

    float GetRadius() const { return m_Radius; }
    void SetRadius(float value) { m_Radius = value; PushParametersToCrowd(); }
    float GetHeight() const { return m_Height; }
    void SetHeight(float value) { m_Height = value; PushParametersToCrowd(); }
    float GetBaseOffset() const { return m_BaseOffset; }
    float GetSpeed() const { return m_Speed; }
    void SetSpeed(float value) { m_Speed = value; PushParametersToCrowd(); }
    float GetAngularSpeed() const { return m_AngularSpeed; }
    void SetAngularSpeed(float value) { m_AngularSpeed = value; }
    float GetAcceleration() const { return m_Acceleration; }
    void SetAcceleration(float value) { m_Acceleration = value; PushParametersToCrowd(); }
    float GetStoppingDistance() const { return m_StoppingDistance; }
    void SetStoppingDistance(float value) { m_StoppingDistance = value; }
    int GetObstacleAvoidanceType() const { return m_ObstacleAvoidanceType; }
    void SetObstacleAvoidanceType(int value) { m_ObstacleAvoidanceType = value; PushParametersToCrowd(); }
    uint32_t GetWalkableMask() const { return m_WalkableMask; }
    void SetWalkableMask(uint32_t mask) { m_WalkableMask = mask; PushParametersToCrowd(); }
    int GetAvoidancePriority() const { return m_AvoidancePriority; }
    void SetAvoidancePriority(int value) { m_AvoidancePriority = value; PushParametersToCrowd(); }
    bool GetAutoTraverseOffMeshLink() const { return m_AutoTraverseOffMeshLink; }
    void SetAutoTraverseOffMeshLink(bool value) { m_AutoTraverseOffMeshLink = value; PushParametersToCrowd(); }
    bool GetAutoBraking() const { return m_AutoBraking; }
    void SetAutoBraking(bool value) { m_AutoBraking = value; PushParametersToCrowd(); }
    bool GetAutoRepath() const { return m_AutoRepath; }
    void SetAutoRepath(bool value) { m_AutoRepath = value; }

private:
    /// The crowd member, null without one.
    const CrowdMember* GetMember() const;
    Transform* GetTransformPtr() const;
    /// The transform's point (0, -base offset, 0) in world space.
    Vector3f GroundPoint(const Transform& transform) const;

    Vector3f m_Destination;
    Vector3f m_RequestedDestination;
    float m_Radius;
    float m_Height;
    float m_BaseOffset;
    float m_Speed;
    float m_AngularSpeed;
    float m_Yaw;
    float m_Acceleration;
    float m_StoppingDistance;
    int m_MemberHandle;
    int m_ManagerIndex;
    int m_TargetPolygon;
    int m_ObstacleAvoidanceType;
    uint32_t m_WalkableMask;
    int m_AvoidancePriority;
    bool m_AutoTraverseOffMeshLink;
    bool m_AutoBraking;
    bool m_AutoRepath;
    uint8_t m_StateFlags;
};

template <class TransferFunction>
void NavMeshAgent::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Speed, "m_Speed");
    transfer.Transfer(m_Acceleration, "m_Acceleration");
    transfer.Transfer(m_AvoidancePriority, "avoidancePriority");
    transfer.Transfer(m_AngularSpeed, "m_AngularSpeed");
    transfer.Transfer(m_StoppingDistance, "m_StoppingDistance");
    transfer.Transfer(m_AutoTraverseOffMeshLink, "m_AutoTraverseOffMeshLink");
    transfer.Transfer(m_AutoBraking, "m_AutoBraking");
    transfer.Transfer(m_AutoRepath, "m_AutoRepath");
    transfer.Align();
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_BaseOffset, "m_BaseOffset");
    transfer.TransferWithTypeString(m_WalkableMask, "m_WalkableMask", "unsigned int");
    transfer.Transfer(m_ObstacleAvoidanceType, "m_ObstacleAvoidanceType");
}

void RegisterClass_NavMeshAgent();
/// The class's start-up: the transform-change handler.
void InitializeClass_NavMeshAgent();
