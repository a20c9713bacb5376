// The base of the 2D joints with an anchor on each body (class 229, abstract). The anchors are in
// the local space of each end's transform and scale with its lossy world scale.
#pragma once

#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Physics2D/Joint2D.h"

class b2Body;
struct b2Vec2;

enum { kAnchoredJoint2DClassID = 229 };

class AnchoredJoint2D : public Joint2D {
public:
    typedef Joint2D Super;
    enum { kClassID = kAnchoredJoint2DClassID };

    explicit AnchoredJoint2D(MemoryLabel label);

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    /// A non-finite anchor becomes (0, 0).
    void CheckConsistency() override;
    void Reset() override;

    /// "m_Anchor", "m_ConnectedAnchor".
    DECLARE_OBJECT_SERIALIZE()

    /// Store the anchor and rebuild an existing joint.
    virtual void SetAnchor(const Vector2f& anchor);
    virtual void SetConnectedAnchor(const Vector2f& anchor);
    const Vector2f& GetAnchor() const { return m_Anchor; }
    const Vector2f& GetConnectedAnchor() const { return m_ConnectedAnchor; }

protected:
    /// The anchor scaled by the joint transform's lossy world scale.
    Vector2f GetScaledAnchor() const;
    /// The connected anchor scaled by the connected rigidbody transform's lossy world scale, or
    /// unchanged without a connected rigidbody.
    Vector2f GetScaledConnectedAnchor() const;
    /// The two ends' bodies (created on demand) and the scaled anchors as the definition's local
    /// anchors; false when the joint may not be made now or an end has no body.
    bool BeginDefinition(b2Body*& body, b2Body*& connected, b2Vec2& localAnchorA, b2Vec2& localAnchorB) const;

private:
    Vector2f m_Anchor;
    Vector2f m_ConnectedAnchor;
};

template <class TransferFunction>
void AnchoredJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Anchor, "m_Anchor");
    transfer.Transfer(m_ConnectedAnchor, "m_ConnectedAnchor");
}

/// The reference angle the hinge and slider joints keep across rebuilds, so that their limits stay
/// relative to the pose of the first build.
class RememberedReferenceAngle2D {
public:
    /// On dropping the library joint: keeps its reference angle when asked and there is one, else
    /// forgets the angle.
    template <class LibraryJoint>
    void Remember(bool remember, const LibraryJoint* joint)
    {
        m_Remembered = remember && joint != nullptr;
        if (m_Remembered)
            m_Angle = joint->GetReferenceAngle();
    }
    /// The remembered angle, else the bodies' angle difference now.
    float ReferenceAngle(const b2Body& body, const b2Body& connected) const;

private:
    float m_Angle = 0.0f;
    bool m_Remembered = false;
};

/// Registers class 229 (abstract), Joint2D first when needed.
void RegisterClass_AnchoredJoint2D();
