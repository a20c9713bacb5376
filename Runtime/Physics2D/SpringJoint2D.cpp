// The spring joint: a distance joint whose frequency and damping ratio become the library's
// stiffness and damping for the two bodies' masses.
#include "Runtime/Physics2D/SpringJoint2D.h"

#include <box2d/b2_distance_joint.h>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Physics2D/Joint2DValues.h"

namespace {
const float kDefaultFrequency = 1.0f;
}  // namespace

SpringJoint2D::SpringJoint2D(MemoryLabel label)
    : AnchoredJoint2D(label),
      m_Distance(kJoint2DDefaultDistance),
      m_DampingRatio(0.0f),
      m_Frequency(kDefaultFrequency)
{
}

IMPLEMENT_OBJECT_SERIALIZE(SpringJoint2D)

void SpringJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Distance = ClampFinite(m_Distance, kJoint2DMinimumDistance, kPhysics2DMaxValue);
    m_Frequency = ClampFinite(m_Frequency, 0.0f, kPhysics2DMaxValue);
    m_DampingRatio = ClampFinite(m_DampingRatio, 0.0f, 1.0f);
}

void SpringJoint2D::Reset()
{
    Super::Reset();
    m_Distance = kJoint2DDefaultDistance;
    m_DampingRatio = 0.0f;
    m_Frequency = kDefaultFrequency;
}

void SpringJoint2D::Create()
{
    b2DistanceJointDef def;
    b2Body* body = nullptr;
    b2Body* connected = nullptr;
    if (!BeginDefinition(body, connected, def.localAnchorA, def.localAnchorB))
        return;
    def.length = m_Distance;
    if (m_Frequency > 0.0f)
    {
        // A soft joint: the spring alone, without limits.
        b2LinearStiffness(def.stiffness, def.damping, m_Frequency, m_DampingRatio, body, connected);
    }
    else
    {
        def.minLength = def.maxLength = m_Distance;
        def.stiffness = def.damping = 0.0f;
    }
    CreateJoint(def);
}

void RegisterClass_SpringJoint2D()
{
    if (!Object::IsClassIDRegistered(AnchoredJoint2D::kClassID))
        RegisterClass_AnchoredJoint2D();
    Object::RegisterClass(SpringJoint2D::kClassID, AnchoredJoint2D::kClassID, "SpringJoint2D", sizeof(SpringJoint2D),
                          CreateObjectOfClass<SpringJoint2D>, false);
}
