// The rigidbody (class 54): makes its game object a dynamic body. It owns one kit actor with a
// body; the colliders of its game object and of children without a rigidbody of their own put
// their shapes on it, and after each fixed step the physics manager writes the actor's pose back
// into the transform (parents first). A body of an inactive game object keeps its actor in the
// never-simulated inactive scene. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Matrix3x3f.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Physics/PhysicsBody.h"
#include "Runtime/Physics/PhysicsSerialization.h"
#include "Runtime/Transfer/TransferFlags.h"

class NxActor;
struct AnimatorMoveRecord;

/// The kit's force modes as scripts pass them (force, impulse, velocity change, acceleration...).
enum { kForceModeForce = 0 };
/// The smallest mass a rigidbody hands the kit.
inline constexpr float kMinimumRigidbodyMass = 1e-7f;
/// Constraint bits: frozen position x, y, z (2, 4, 8) and rotation x, y, z (16, 32, 64).
enum { kRigidbodyConstraintMask = 0x7E };

class Rigidbody : public Component {
public:
    typedef Component Super;
    enum { kClassID = kRigidbodyClassID };

    explicit Rigidbody(MemoryLabel label);
    /// Releases the actor without re-creating its colliders.
    ~Rigidbody() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    /// "m_Mass", "m_Drag", "m_AngularDrag", "m_UseGravity", "m_IsKinematic", "m_Interpolate",
    /// "m_Constraints", "m_CollisionDetection" (type-tree version 2).
    DECLARE_OBJECT_SERIALIZE()

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// A mass not above 1e-7 (NaN too) becomes 1e-7.
    void CheckConsistency() override;
    void Reset() override;
    /// The actor's group follows what the game object's scripts handle.
    void SupportedMessagesChanged(int mask) override;
    /// Unless mode 3: the actor moves to the inactive scene; the body leaves the ordering.
    void Deactivate(int mode) override;

    /// Creates the actor in the main scene (active) or the inactive one; an actor in the other
    /// scene is replaced, its body kept and its colliders made again.
    void CreateActor(bool active);
    /// Releases the actor; with recreate its colliders make their shapes again without this body.
    void ReleaseActor(bool recreateColliders);
    /// Mass, centre and inertia from the solid shapes with the total m_Mass; without any solid
    /// shape m_Mass at the body's origin with unit inertia.
    void UpdateMassDistribution();

    NxActor* GetActor() const { return m_Body.actor; }
    PhysicsBody& GetPhysicsBody() { return m_Body; }
    bool IsInMainScene() const { return m_InMainScene; }

    float GetMass() const { return m_Mass; }
    void SetMass(float mass);
    float GetDrag() const { return m_Drag; }
    void SetDrag(float drag);
    float GetAngularDrag() const { return m_AngularDrag; }
    void SetAngularDrag(float drag);
    bool GetUseGravity() const { return m_UseGravity; }
    void SetUseGravity(bool use);
    bool GetIsKinematic() const { return m_IsKinematic; }
    void SetIsKinematic(bool kinematic);
    int GetConstraints() const { return m_Constraints; }
    void SetConstraints(int constraints);
    int GetCollisionDetectionMode() const { return m_CollisionDetection; }
    void SetCollisionDetectionMode(int mode);
    int GetInterpolation() const { return m_Interpolate; }
    void SetInterpolation(int interpolation);
    bool IsSleeping() const;

    void SetPosition(const Vector3f& position);
    void SetRotation(const Quaternionf& rotation);
    /// As SetRotation, with the rotation given as a matrix.
    void SetRotationMatrix(const Matrix3x3f& rotation);
    Vector3f GetVelocity() const;
    void SetVelocity(const Vector3f& velocity);
    Vector3f GetAngularVelocity() const;
    void SetAngularVelocity(const Vector3f& velocity);

    /// Nothing on a kinematic body; otherwise the kit's world or local force or torque, waking it.
    void AddForce(const Vector3f& force, int mode = kForceModeForce);
    void AddRelativeForce(const Vector3f& force, int mode = kForceModeForce);
    void AddTorque(const Vector3f& torque, int mode = kForceModeForce);
    void AddRelativeTorque(const Vector3f& torque, int mode = kForceModeForce);

    /// Interpolation node present while interpolating and in the main scene.
    void UpdateInterpolationNode();
    /// The depth bucket of the manager's write-back while in the main scene.
    void UpdateOrdering();

    /// Physics shut-down: the kit objects are gone, the bodies forget their actors.
    static void ForgetAllActors();

    /// The actor's pose becomes the transform's; a kinematic actor is also moved there.
    void SyncActorFromTransform();

    // Message handlers.
    void TransformChanged(int flags);
    void ApplyAnimatorMotion(AnimatorMoveRecord* record);

private:
    void ApplyBodyFlag(int flag, bool set);

    PhysicsBody m_Body;
    float m_Mass;
    float m_Drag;
    float m_AngularDrag;
    bool m_InMainScene;
    bool m_UseGravity;
    bool m_IsKinematic;
    int m_Constraints;
    int m_CollisionDetection;
    int m_AppliedCollisionDetection;
    uint8_t m_Interpolate;
};

template <class TransferFunction>
void Rigidbody::Transfer(TransferFunction& transfer)
{
    // The constraints are a bit field of the file format.
    const int kMetaBitField = 0x400000 | kMetaFileIdentity;
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Mass, "m_Mass", kMetaSimpleEditorField);
    transfer.Transfer(m_Drag, "m_Drag", kMetaSimpleEditorField);
    transfer.Transfer(m_AngularDrag, "m_AngularDrag", kMetaSimpleEditorField);
    transfer.Transfer(m_UseGravity, "m_UseGravity", kMetaSimpleEditorField);
    transfer.Transfer(m_IsKinematic, "m_IsKinematic");
    transfer.Transfer(m_Interpolate, "m_Interpolate");
    transfer.Align();
    transfer.Transfer(m_Constraints, "m_Constraints", kMetaBitField);
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
}

void RegisterClass_Rigidbody();
/// The start function of class 54's hook: its transform and root-motion handlers.
void RegisterRigidbodyMessages();
