// The distance joint: a rigid distance, or a rope that only keeps the anchors from parting further.
#include "Runtime/Physics2D/DistanceJoint2D.h"

#include <box2d/b2_distance_joint.h>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Physics2D/Joint2DValues.h"

DistanceJoint2D::DistanceJoint2D(MemoryLabel label)
    : AnchoredJoint2D(label),
      m_Distance(kJoint2DDefaultDistance),
      m_MaxDistanceOnly(false)
{
}

IMPLEMENT_OBJECT_SERIALIZE(DistanceJoint2D)

void DistanceJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Distance = ClampFinite(m_Distance, kJoint2DMinimumDistance, kPhysics2DMaxValue);
}

void DistanceJoint2D::Reset()
{
    Super::Reset();
    m_Distance = kJoint2DDefaultDistance;
    m_MaxDistanceOnly = false;
}

void DistanceJoint2D::Create()
{
    b2DistanceJointDef def;
    b2Body* body = nullptr;
    b2Body* connected = nullptr;
    if (!BeginDefinition(body, connected, def.localAnchorA, def.localAnchorB))
        return;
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
