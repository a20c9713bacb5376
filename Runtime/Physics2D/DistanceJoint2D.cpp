// The distance joint: a rigid distance, or a rope that only keeps the anchors from parting further.
#include "Runtime/Physics2D/DistanceJoint2D.h"

#include <box2d/b2_distance_joint.h>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Physics2D/Physics2DLimits.h"

namespace {
const float kDefaultDistance = 1.0f;
/// The shortest distance a joint keeps.
const float kMinimumDistance = 0.005f;
}  // namespace

DistanceJoint2D::DistanceJoint2D(MemoryLabel label)
    : AnchoredJoint2D(label),
      m_Distance(kDefaultDistance),
      m_MaxDistanceOnly(false)
{
}

IMPLEMENT_OBJECT_SERIALIZE(DistanceJoint2D)

void DistanceJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Distance = ClampFinite(m_Distance, kMinimumDistance, kPhysics2DMaxValue);
}

void DistanceJoint2D::Reset()
{
    Super::Reset();
    m_Distance = kDefaultDistance;
    m_MaxDistanceOnly = false;
}

void DistanceJoint2D::Create()
{
    if (!CanCreate())
        return;
    b2DistanceJointDef def;
    const Vector2f anchor = GetScaledAnchor();
    const Vector2f connectedAnchor = GetScaledConnectedAnchor();
    def.localAnchorA.Set(anchor.x, anchor.y);
    def.localAnchorB.Set(connectedAnchor.x, connectedAnchor.y);
    def.length = m_Distance;
    // A rope lets the anchors come closer but not part further; otherwise the distance is rigid
    // (no spring: stiffness 0 between equal limits).
    def.minLength = m_MaxDistanceOnly ? 0.0f : m_Distance;
    def.maxLength = m_Distance;
    def.stiffness = 0.0f;
    def.damping = 0.0f;
    CreateJoint(def);
}

void RegisterClass_DistanceJoint2D()
{
    if (!Object::IsClassIDRegistered(AnchoredJoint2D::kClassID))
        RegisterClass_AnchoredJoint2D();
    Object::RegisterClass(DistanceJoint2D::kClassID, AnchoredJoint2D::kClassID, "DistanceJoint2D",
                          sizeof(DistanceJoint2D), CreateObjectOfClass<DistanceJoint2D>, false);
}
