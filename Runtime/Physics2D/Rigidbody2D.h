// The 2D rigidbody component (class 50): one library body made from its settings and the
// transform's pose, kept in step with the transform both ways (the fixed step writes the body into
// the transform; moving the transform otherwise teleports the body). Colliders on its game object
// and below attach their fixtures to it. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/Component.h"

class Transform;
class b2Body;

enum Rigidbody2DInterpolation { kRigidbody2DNoInterpolation = 0, kRigidbody2DInterpolate = 1, kRigidbody2DExtrapolate = 2 };
enum Rigidbody2DSleepingMode { kRigidbody2DNeverSleep = 0, kRigidbody2DStartAwake = 1, kRigidbody2DStartAsleep = 2 };
enum Rigidbody2DCollisionDetection { kRigidbody2DDiscrete = 0, kRigidbody2DContinuous = 1 };

struct AnimatorMoveRecord;

class Rigidbody2D : public Component {
public:
    typedef Component Super;
    enum { kClassID = kRigidbody2DClassID };

    explicit Rigidbody2D(MemoryLabel label);
    /// Leaves the manager's lists.
    ~Rigidbody2D() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    /// Creates the body on an active game object; applies the settings unless the mode has bit 0
    /// or bit 2; with bit 2 (made from code) rebuilds the colliders below.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// The settings kept in their ranges.
    void CheckConsistency() override;
    void Reset() override;
    /// Destroys the body.
    void Deactivate(int mode) override;
    void WillBeDestroyed() override;

    /// "m_Mass", "m_LinearDrag", "m_AngularDrag", "m_GravityScale", "m_FixedAngle",
    /// "m_IsKinematic", "m_Interpolate", "m_SleepingMode", "m_CollisionDetection".
    DECLARE_OBJECT_SERIALIZE()

    /// The existing body, or a new one at the transform's pose (the origin when inactive).
    b2Body* CreateBody();
    /// Moves the colliders to another body (active game object) or drops their fixtures, then
    /// destroys the body.
    void DestroyBody();
    /// The world went away: the body pointer is dropped and the manager's lists left.
    void ForgetBody();
    b2Body* GetBody() const { return m_Body; }

    float GetMass() const { return m_Mass; }
    void SetMass(float mass);
    float GetLinearDrag() const { return m_LinearDrag; }
    void SetLinearDrag(float drag);
    float GetAngularDrag() const { return m_AngularDrag; }
    void SetAngularDrag(float drag);
    float GetGravityScale() const { return m_GravityScale; }
    void SetGravityScale(float scale);
    bool GetFixedAngle() const { return m_FixedAngle; }
    void SetFixedAngle(bool fixedAngle);
    bool GetIsKinematic() const { return m_IsKinematic; }
    void SetIsKinematic(bool kinematic);
    int GetInterpolate() const { return m_Interpolate; }
    void SetInterpolate(int mode);
    int GetSleepingMode() const { return m_SleepingMode; }
    void SetSleepingMode(int mode);
    int GetCollisionDetection() const { return m_CollisionDetection; }
    /// Rebuilds every enabled collider on the game object and on its active descendants.
    void RecreateColliders();

    /// Turns the body toward the angle (radians) over the next fixed step with a one-step angular
    /// velocity; the step after restores the saved velocity and damping.
    void MoveRotation(float angle);
    /// Ends a one-step angular velocity override.
    void ApplyVelocityOverrides();
    /// A body whose pose became non-finite goes back to the origin at rest.
    void ResetInvalidBody();

    // The manager's view.
    bool IsBodyActive() const;
    bool IsBodyAwake() const;
    /// Zero without a body.
    Vector2f GetLinearVelocity() const;
    bool IsBodyDynamic() const;
    /// The body's position with the transform's current world z, and the rotation about z by its angle.
    Vector3f GetBodyPosition() const;
    Quaternionf GetBodyRotation() const;
    bool HasPreviousPose() const { return m_PreviousPoseValid; }
    void ClearPreviousPose() { m_PreviousPoseValid = false; }
    void RecordPreviousPose();
    const Vector3f& GetPreviousPosition() const { return m_PreviousPosition; }
    const Quaternionf& GetPreviousRotation() const { return m_PreviousRotation; }
    /// Writes the pose into the transform with the own-write flag set.
    void WriteTransform(const Vector3f& position, const Quaternionf& rotation);
    const Vector3f& GetLastWrittenPosition() const { return m_LastWrittenPosition; }
    ListNode<Rigidbody2D>& GetDepthNode() { return m_DepthNode; }
    ListNode<Rigidbody2D>& GetInterpolationNode() { return m_InterpolationNode; }

    /// "OnTransformChanged" handler: teleports the body to a transform moved from outside.
    void OnTransformChanged(int flags);
    /// "OnAnimatorMoveBuiltin" handler: moves the body by the animator's root motion and marks
    /// the record handled; nothing without a body or for a record already handled.
    void OnAnimatorMoveBuiltin(AnimatorMoveRecord* record);

private:
    Transform* GetTransformPtr() const;
    void ApplySettingsToBody();

    float m_Mass;
    float m_LinearDrag;
    float m_AngularDrag;
    float m_GravityScale;
    bool m_FixedAngle;
    bool m_IsKinematic;
    uint8_t m_Interpolate;
    uint8_t m_SleepingMode;
    uint8_t m_CollisionDetection;

    b2Body* m_Body;
    ListNode<Rigidbody2D> m_DepthNode;
    ListNode<Rigidbody2D> m_InterpolationNode;
    Vector3f m_PreviousPosition;
    Quaternionf m_PreviousRotation;
    bool m_PreviousPoseValid;
    Vector3f m_LastWrittenPosition;
    bool m_OwnWrite;
    float m_SavedAngularVelocity;
    bool m_AngularOverride;
};

/// The rigidbody that owns the library body, or null (the ground body).
Rigidbody2D* GetBodyRigidbody(const b2Body& body);

void RegisterClass_Rigidbody2D();
/// The start function of class 50's hook: the "OnTransformChanged" and "OnAnimatorMoveBuiltin" handlers.
void InitializeClass_Rigidbody2D();
