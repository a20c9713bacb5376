// The two anchors of the anchored 2D joints and their scaling.
#include "Runtime/Physics2D/AnchoredJoint2D.h"

#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_math.h>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/Physics2DVectorMath.h"

namespace {

// Scales each axis on its own and ignores Z: an anchor of (1, 2) under a scale of (3, 0.5, 1)
// becomes (3, 1). No rotation or position is applied, because the result stays in the body's local
// space.
Vector2f ScaledBy(const Vector2f& anchor, const Component& component)
{
    GameObject* gameObject = component.GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    if (transform == nullptr)
        return anchor;
    const Vector3f scale = transform->GetWorldScaleLossy();
    return Vector2f(anchor.x * scale.x, anchor.y * scale.y);
}

}  // namespace

AnchoredJoint2D::AnchoredJoint2D(MemoryLabel label)
    : Joint2D(label),
      m_Anchor(0.0f, 0.0f),
      m_ConnectedAnchor(0.0f, 0.0f)
{
}

IMPLEMENT_OBJECT_SERIALIZE(AnchoredJoint2D)

void AnchoredJoint2D::CheckConsistency()
{
    // The anchors are checked separately, so a bad one does not cost the other its value.
    Super::CheckConsistency();
    if (!IsFinite(m_Anchor))
        m_Anchor = Vector2f(0.0f, 0.0f);
    if (!IsFinite(m_ConnectedAnchor))
        m_ConnectedAnchor = Vector2f(0.0f, 0.0f);
}

void AnchoredJoint2D::Reset()
{
    Super::Reset();
    m_Anchor = Vector2f(0.0f, 0.0f);
    m_ConnectedAnchor = Vector2f(0.0f, 0.0f);
}

void AnchoredJoint2D::SetAnchor(const Vector2f& anchor)
{
    m_Anchor = anchor;
    // The library joint takes its anchors when it is built, hence the rebuild. Without a joint the
    // value just waits for the next BeginDefinition.
    if (GetJoint() != nullptr)
        Recreate();
}

void AnchoredJoint2D::SetConnectedAnchor(const Vector2f& anchor)
{
    m_ConnectedAnchor = anchor;
    if (GetJoint() != nullptr)
        Recreate();
}

Vector2f AnchoredJoint2D::GetScaledAnchor() const
{
    return ScaledBy(m_Anchor, *this);
}

Vector2f AnchoredJoint2D::GetScaledConnectedAnchor() const
{
    const Rigidbody2D* connected = GetConnectedRigidbody();
    return connected != nullptr ? ScaledBy(m_ConnectedAnchor, *connected) : m_ConnectedAnchor;
}

// On false the anchors are left unwritten, but the body pointers may already have been set, one of
// them perhaps to null, so use none of the outputs then.
bool AnchoredJoint2D::BeginDefinition(b2Body*& body, b2Body*& connected, b2Vec2& localAnchorA,
                                      b2Vec2& localAnchorB) const
{
    if (!CanCreate())
        return false;
    body = GetBody();
    connected = GetConnectedBody();
    if (body == nullptr || connected == nullptr)
        return false;
    const Vector2f anchor = GetScaledAnchor();
    const Vector2f connectedAnchor = GetScaledConnectedAnchor();
    localAnchorA.Set(anchor.x, anchor.y);
    localAnchorB.Set(connectedAnchor.x, connectedAnchor.y);
    return true;
}

float RememberedReferenceAngle2D::ReferenceAngle(const b2Body& body, const b2Body& connected) const
{
    // Connected minus own, the order of Box2D's reference angle: bodies at 0.2 and 0.5 give 0.3.
    // Once remembered, 0.3 stays in use however far the bodies have turned since.
    return m_Remembered ? m_Angle : connected.GetAngle() - body.GetAngle();
}

void RegisterClass_AnchoredJoint2D()
{
    // The base has to be known before a class can name it as its parent, and the check keeps it
    // from being registered twice.
    if (!Object::IsClassIDRegistered(Joint2D::kClassID))
        RegisterClass_Joint2D();
    Object::RegisterClass(AnchoredJoint2D::kClassID, Joint2D::kClassID, "AnchoredJoint2D", sizeof(AnchoredJoint2D),
                          nullptr, true);
}
