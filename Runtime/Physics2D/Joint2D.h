// The base of the 2D joints (class 230, abstract): constrains the body of the Rigidbody2D on its
// game object to the connected Rigidbody2D's body, or to the static ground body when none is
// set. The library joint is rebuilt from the fields whenever the joint is enabled, loaded, or one
// of its bodies is moved, scaled or reset. Main thread only.
#pragma once

#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Transfer/TransferFlags.h"

class b2Body;
class b2Joint;
struct b2JointDef;

enum { kJoint2DClassID = 230 };

class Joint2D : public Behaviour {
public:
    typedef Behaviour Super;
    enum { kClassID = kJoint2DClassID };

    explicit Joint2D(MemoryLabel label);
    ~Joint2D() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    /// After the behaviour's wake, mode 0 rebuilds the joint.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// No joint, no connected body, no collision between the bodies.
    void Reset() override;
    void Deactivate(int mode) override;
    void WillBeDestroyed() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    /// "m_CollideConnected", aligned, "m_ConnectedRigidBody".
    DECLARE_OBJECT_SERIALIZE()

    /// Builds the class's library joint. Nothing unless the game object (and the connected
    /// rigidbody's, when one is set) is active.
    virtual void Create() = 0;
    /// Drops the joint (remembering the reference angle where the class keeps one) and, when
    /// enabled on an active game object, builds it again.
    void Recreate();
    /// Drops the library joint; hinge and slider joints remember its reference angle when asked.
    virtual void DestroyJoint(bool rememberAngle);
    /// The body went away with its joints: the pointer is dropped without touching the library.
    void ForgetJoint() { m_Joint = nullptr; }

    /// The body of the game object's Rigidbody2D, created on demand; null without one.
    b2Body* GetBody() const;
    /// The connected rigidbody's body, created on demand, or the ground body.
    b2Body* GetConnectedBody() const;

    b2Joint* GetJoint() const { return m_Joint; }
    bool GetCollideConnected() const { return m_CollideConnected; }
    void SetCollideConnected(bool collide) { m_CollideConnected = collide; }
    PPtr<Rigidbody2D> GetConnectedRigidbody() const { return m_ConnectedRigidBody; }
    void SetConnectedRigidbody(PPtr<Rigidbody2D> rigidbody) { m_ConnectedRigidBody = rigidbody; }

protected:
    /// Whether the joint's game object is active and, with a connected rigidbody, its game object too.
    bool CanCreate() const;
    /// Fills the bodies, collideConnected and the user data and makes the joint; two ends on one
    /// body log a warning and make nothing.
    void CreateJoint(b2JointDef& def);

private:
    bool m_CollideConnected;
    PPtr<Rigidbody2D> m_ConnectedRigidBody;
    b2Joint* m_Joint;
};

template <class TransferFunction>
void Joint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_CollideConnected, "m_CollideConnected");
    transfer.Align();
    transfer.Transfer(m_ConnectedRigidBody, "m_ConnectedRigidBody");
}

/// The joint component a library joint belongs to, or null.
Joint2D* GetJointComponent(const b2Joint& joint);
/// Drops (remembering nothing) or rebuilds every joint attached to the body.
void DestroyJointsOfBody(b2Body& body);
void RecreateJointsOfBody(b2Body& body);

/// Registers class 230 (abstract), Behaviour first when needed.
void RegisterClass_Joint2D();
