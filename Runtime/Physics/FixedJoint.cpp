// The fixed joint's locked six-degree-of-freedom description.
#include "Runtime/Physics/FixedJoint.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TransferFunctions.h"

// Describes a joint with no freedom left and hands it to the base class's shared creation steps.
// The description type passed to the templates in ApplyAxes and SetEnableCollision is the one
// Create fills, and the three have to agree.
IMPLEMENT_OBJECT_SERIALIZE(FixedJoint)

void FixedJoint::Create()
{
    NxD6JointDesc desc;
    desc.xMotion = desc.yMotion = desc.zMotion = NX_D6JOINT_MOTION_LOCKED;
    desc.twistMotion = desc.swing1Motion = desc.swing2Motion = NX_D6JOINT_MOTION_LOCKED;
    ReadKitJoint(desc);
    FinishJointDesc(desc, 0);
    LoadOrCreateKitJoint(desc);
}

void FixedJoint::ApplyAxes(int mask)
{
    ApplyAxesTo<NxD6JointDesc>(mask);
}

void FixedJoint::SetEnableCollision(bool enable)
{
    SetEnableCollisionTo<NxD6JointDesc>(enable);
}

void RegisterClass_FixedJoint()
{
    // The base class is registered first because the registration below names it as parent.
    if (!Object::IsClassIDRegistered(Joint::kClassID))
        RegisterClass_Joint();
    Object::RegisterClass(FixedJoint::kClassID, Joint::kClassID, "FixedJoint", sizeof(FixedJoint),
                          CreateObjectOfClass<FixedJoint>, false);
}
