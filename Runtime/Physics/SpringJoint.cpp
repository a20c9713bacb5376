// The spring joint's distance description: the ordered range, the spring and its flags.
#include "Runtime/Physics/SpringJoint.h"

#include <algorithm>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TransferFunctions.h"

// Turns a stored distance range, spring and damper into the kit's distance joint. Create fills a
// descriptor from ReadKitJoint, writes the stored values over it and passes it through
// FinishJointDesc to LoadOrCreateKitJoint. The other overrides forward to the base class's
// templates with the distance descriptor as type.
SpringJoint::SpringJoint(MemoryLabel label)
    : Joint(label), m_MinDistance(0.0f), m_MaxDistance(0.0f), m_Spring(0.0f), m_Damper(0.0f)
{
}

IMPLEMENT_OBJECT_SERIALIZE(SpringJoint)

void SpringJoint::Reset()
{
    Super::Reset();
    m_MinDistance = 0.0f;
    m_MaxDistance = 0.5f;
    m_Spring = 2.0f;
    m_Damper = 0.2f;
}

void SpringJoint::Create()
{
    NxDistanceJointDesc desc;
    ReadKitJoint(desc);
    desc.spring.spring = m_Spring;
    desc.spring.damper = m_Damper;
    // A reversed range is put in order here only: stored 2 and 0.5 give the kit 0.5 to 2, while
    // the fields keep what was set.
    desc.minDistance = std::min(m_MinDistance, m_MaxDistance);
    desc.maxDistance = std::max(m_MinDistance, m_MaxDistance);
    // Added with OR, so flags already in the descriptor stay set.
    desc.flags |= NX_DJF_MAX_DISTANCE_ENABLED | NX_DJF_MIN_DISTANCE_ENABLED | NX_DJF_SPRING_ENABLED;
    FinishJointDesc(desc, 0);
    LoadOrCreateKitJoint(desc);
}

void SpringJoint::ApplyAxes(int mask)
{
    ApplyAxesTo<NxDistanceJointDesc>(mask);
}

void SpringJoint::SetEnableCollision(bool enable)
{
    SetEnableCollisionTo<NxDistanceJointDesc>(enable);
}

void RegisterClass_SpringJoint()
{
    if (!Object::IsClassIDRegistered(Joint::kClassID))
        RegisterClass_Joint();
    Object::RegisterClass(SpringJoint::kClassID, Joint::kClassID, "SpringJoint", sizeof(SpringJoint),
                          CreateObjectOfClass<SpringJoint>, false);
}
