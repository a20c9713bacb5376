// The joint base (class 57, abstract): links the rigidbody of its game object to an optional
// connected rigidbody (or to the world) through one kit joint in the main scene. It owns the
// shared settings (anchor and axis in the own body's local space, the automatic connected
// anchor, break force and torque, collision between the two bodies), the life of the kit joint
// and the common part of every joint description; each concrete joint fills its own description
// type. When the kit breaks the joint, the physics manager's report delivery sends
// "OnJointBreak" and destroys the component. Main thread only.
#pragma once

#include <cmath>

#include "Platform/PhysX/NxJoint.h"
#include "Platform/PhysX/NxScene.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsSerialization.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Transfer/TransferFlags.h"

class Transform;

/// Mask bits of Joint::ApplyAxes and Joint::SetupAxes: normals and axes, anchors.
enum { kJointAxes = 1, kJointAnchors = 2, kJointAxesAndAnchors = 3 };

class Joint : public Component {
public:
    typedef Component Super;
    /// The engine-wide class table names only the classes other subsystems refer to.
    enum { kClassID = 57 };

    explicit Joint(MemoryLabel label);
    /// Releases the kit joint.
    ~Joint() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    /// Creates the kit joint when the game object is active, else releases it.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// A connected body that is the own game object's first rigidbody is cleared.
    void CheckConsistency() override;
    /// The anchor at the top of the renderer's local bounds (else the origin), connected anchor
    /// (0, 0, 0) set automatically, axis (1, 0, 0).
    void Reset() override;
    void Deactivate(int mode) override;

    /// Each stores the value, then re-applies axes (SetAxis) or anchors to a live kit joint; while
    /// the game object is inactive the value only waits for the next creation.
    virtual void SetAxis(const Vector3f& axis);
    virtual void SetAnchor(const Vector3f& anchor);
    virtual void SetConnectedAnchor(const Vector3f& anchor);
    virtual void SetAutoConfigureConnectedAnchor(bool automatic);
    /// Concrete joints first rewrite the collision bit of the live kit joint.
    virtual void SetEnableCollision(bool enable);
    /// World anchor, axis and normal: the axis (local x when shorter than sqrt(1e-5)) and
    /// axis × anchor made orthonormal, both turned into world space.
    virtual void CalculateGlobalJointFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const;
    /// Builds the concrete description and creates or reloads the kit joint.
    virtual void Create() = 0;
    /// Recomputes axes (mask bit 0) and/or anchors (bit 1) of a live kit joint.
    virtual void ApplyAxes(int mask) = 0;

    /// The world position of the connected anchor; with automatic set, m_ConnectedAnchor is first
    /// recomputed from the anchor.
    Vector3f GetGlobalConnectedAnchor(bool automatic);

    const Vector3f& GetAxis() const { return m_Axis; }
    const Vector3f& GetAnchor() const { return m_Anchor; }
    const Vector3f& GetConnectedAnchor() const { return m_ConnectedAnchor; }
    bool GetAutoConfigureConnectedAnchor() const { return m_AutoConfigureConnectedAnchor; }
    bool GetEnableCollision() const { return m_EnableCollision; }
    float GetBreakForce() const { return m_BreakForce; }
    float GetBreakTorque() const { return m_BreakTorque; }
    /// The break limits reach the kit at the next creation.
    void SetBreakForce(float force) { m_BreakForce = force; }
    void SetBreakTorque(float torque) { m_BreakTorque = torque; }
    PPtr<Rigidbody> GetConnectedBody() const { return m_ConnectedBody; }
    /// Stores the body; it becomes the joint's partner at the next creation.
    void SetConnectedBody(PPtr<Rigidbody> body) { m_ConnectedBody = body; }

    NxJoint* GetKitJoint() const { return m_Joint; }
    /// The kit broke the joint and releases it itself.
    void ForgetBrokenKitJoint() { m_Joint = nullptr; }
    /// Physics shut-down: the kit objects are gone, the joints forget theirs.
    static void ForgetAllKitJoints();

protected:
    void ReleaseKitJoint();
    /// The common part of the description with the own actor in slot ownIndex: break limits
    /// (+infinity as the largest float), user data, the collision bit, both actors, and the frames
    /// when they were never set up or there is no kit joint. Releases the kit joint when the
    /// actors changed. True when it set the frames up afresh.
    bool FinishJointDesc(NxJointDesc& desc, int ownIndex);
    /// The own frame from the own transform into slot ownIndex, the connected body's (or world
    /// space) into the other, so that each frame stays with its actor.
    void SetupAxes(NxJointDesc& desc, int mask, int ownIndex = 0);
    /// The slot of the own body's actor in the description: 1 when only slot 1 holds it (a joint
    /// with swapped bodies), else 0.
    int OwnActorIndex(const NxJointDesc& desc) const;
    bool IsActive() const;
    /// m_Axis, or local x when it is shorter than sqrt(0.00001).
    Vector3f UsableAxis() const;
    /// The own game object's transform, or null.
    Transform* OwnTransform() const;
    /// The anchor (m_Anchor) and the directions, given in the own transform's space, in world
    /// space; returns that transform, or null when there is none (the values then stay local).
    Transform* LocalFrameToWorld(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const;

    /// The live kit joint's description when it simulates; false otherwise.
    template <class Desc>
    bool ReadKitJoint(Desc& desc) const;
    /// loadFromDesc on the kit joint, else createJoint on the main scene.
    template <class Desc>
    void LoadOrCreateKitJoint(const Desc& desc);
    /// The pattern of ApplyAxes with the concrete description type; edit (when given) changes the
    /// read-back description first.
    template <class Desc>
    void ApplyAxesTo(int mask, void (*edit)(Desc&) = nullptr);
    /// The pattern of SetEnableCollision with the concrete description type and the same edit.
    template <class Desc>
    void SetEnableCollisionTo(bool enable, void (*edit)(Desc&) = nullptr);

    /// Members 2 to 6 of the shared serialized form: the connected body, then (unless a fixed
    /// joint) the anchor, the axis (unless left out), the automatic flag with alignment and the
    /// connected anchor.
    template <class TransferFunction>
    void TransferJointHead(TransferFunction& transfer, bool anchors, bool axis);
    /// Member 8: break force, break torque, collision.
    template <class TransferFunction>
    void TransferJointTail(TransferFunction& transfer);

    NxJoint* m_Joint;
    bool m_AutoConfigureConnectedAnchor;
    Vector3f m_Anchor;
    Vector3f m_ConnectedAnchor;
    Vector3f m_Axis;
    bool m_DidSetupAxes;
    float m_BreakForce;
    float m_BreakTorque;
    bool m_EnableCollision;
    PPtr<Rigidbody> m_ConnectedBody;

private:
    /// The connected rigidbody when it exists and its game object is active.
    Rigidbody* ActiveConnectedBody() const;
};

template <class Desc>
bool Joint::ReadKitJoint(Desc& desc) const
{
    if (m_Joint == nullptr || m_Joint->getState() != NX_JS_SIMULATING || m_Joint->getType() != desc.getType())
        return false;
    static_cast<const NxJointOf<Desc>*>(m_Joint)->saveToDesc(desc);
    return true;
}

template <class Desc>
void Joint::LoadOrCreateKitJoint(const Desc& desc)
{
    if (m_Joint != nullptr && m_Joint->getType() == desc.getType())
    {
        // The kit's answer is not examined: a refused description leaves the joint as it was.
        static_cast<NxJointOf<Desc>*>(m_Joint)->loadFromDesc(desc);
        return;
    }
    ReleaseKitJoint();
    if (NxScene* scene = GetMainScene())
        m_Joint = scene->createJoint(desc);
}

// A kit joint that does not simulate (unbound by a released actor) has no description to edit:
// loading a default one would only be refused, so both wait for the next creation.
template <class Desc>
void Joint::ApplyAxesTo(int mask, void (*edit)(Desc&))
{
    Desc desc;
    if (!IsActive() || !ReadKitJoint(desc))
        return;
    if (edit != nullptr)
        edit(desc);
    SetupAxes(desc, mask, OwnActorIndex(desc));
    static_cast<NxJointOf<Desc>*>(m_Joint)->loadFromDesc(desc);
}

template <class Desc>
void Joint::SetEnableCollisionTo(bool enable, void (*edit)(Desc&))
{
    Desc desc;
    if (ReadKitJoint(desc))
    {
        if (edit != nullptr)
            edit(desc);
        desc.jointFlags = enable ? desc.jointFlags | NX_JF_COLLISION_ENABLED : desc.jointFlags & ~uint32_t(NX_JF_COLLISION_ENABLED);
        static_cast<NxJointOf<Desc>*>(m_Joint)->loadFromDesc(desc);
    }
    m_EnableCollision = enable;
}

template <class TransferFunction>
void Joint::TransferJointHead(TransferFunction& transfer, bool anchors, bool axis)
{
    transfer.Transfer(m_ConnectedBody, "m_ConnectedBody", kMetaSimpleEditorField);
    if (!anchors)
        return;
    transfer.Transfer(m_Anchor, "m_Anchor", kMetaSimpleEditorField);
    if (axis)
        transfer.Transfer(m_Axis, "m_Axis", kMetaSimpleEditorField);
    transfer.Transfer(m_AutoConfigureConnectedAnchor, "m_AutoConfigureConnectedAnchor", kMetaSimpleEditorField);
    transfer.Align();
    transfer.Transfer(m_ConnectedAnchor, "m_ConnectedAnchor", kMetaSimpleEditorField);
}

template <class TransferFunction>
void Joint::TransferJointTail(TransferFunction& transfer)
{
    transfer.Transfer(m_BreakForce, "m_BreakForce");
    transfer.Transfer(m_BreakTorque, "m_BreakTorque");
    transfer.Transfer(m_EnableCollision, "m_EnableCollision");
}

void RegisterClass_Joint();
