// The joint base: when the library joint is built and dropped, and the two bodies it connects.
#include "Runtime/Physics2D/Joint2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_world.h>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Physics2D/Physics2DModule.h"

namespace {

bool IsGameObjectActive(const Component& component)
{
    GameObject* gameObject = component.GetGameObject();
    return gameObject != nullptr && gameObject->IsActive();
}

/// The joints attached to the body, collected first: dropping or rebuilding one edits the list.
dynamic_array<Joint2D*> JointsOfBody(b2Body& body)
{
    dynamic_array<Joint2D*> joints(kMemTempAlloc);
    // Library joints whose user data holds no component are skipped.
    for (b2JointEdge* edge = body.GetJointList(); edge != nullptr; edge = edge->next)
        if (Joint2D* joint = GetJointComponent(*edge->joint))
            joints.push_back(joint);
    return joints;
}

}  // namespace

Joint2D::Joint2D(MemoryLabel label)
    : Behaviour(label),
      m_CollideConnected(false),
      m_Joint(nullptr)
{
}

Joint2D::~Joint2D()
{
    // Normally gone with Deactivate or WillBeDestroyed.
    if (m_Joint != nullptr)
        if (b2World* world = GetPhysics2DWorld())
            world->DestroyJoint(m_Joint);
    m_Joint = nullptr;
}

IMPLEMENT_OBJECT_SERIALIZE(Joint2D)

void Joint2D::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    if (mode == kDefaultAwakeFromLoad)
        Recreate();
}

void Joint2D::Reset()
{
    Super::Reset();
    // Passes false, unlike Recreate, so a reset does not ask for the angle to be remembered. No
    // joint is built again here.
    DestroyJoint(false);
    m_ConnectedRigidBody = PPtr<Rigidbody2D>();
    m_CollideConnected = false;
}

void Joint2D::Deactivate(int mode)
{
    DestroyJoint(false);
    Super::Deactivate(mode);
}

void Joint2D::WillBeDestroyed()
{
    Super::WillBeDestroyed();
    DestroyJoint(false);
}

void Joint2D::AddToManager()
{
    Recreate();
}

void Joint2D::RemoveFromManager()
{
    DestroyJoint(false);
}

void Joint2D::Recreate()
{
    // The old joint goes even when the component is inactive or disabled, so calling this on such
    // a component simply drops it. True asks overrides such as HingeJoint2D's to carry their
    // reference angle over to the new joint.
    DestroyJoint(true);
    if (IsGameObjectActive(*this) && GetEnabled())
        Create();
}

// The flag matters only to overrides; the base has no angle to remember.
void Joint2D::DestroyJoint(bool)
{
    if (m_Joint == nullptr)
        return;
    // With the world already gone there is nothing to call, and only the pointer is cleared.
    if (b2World* world = GetPhysics2DWorld())
        world->DestroyJoint(m_Joint);
    // Clearing the pointer makes repeated calls harmless, which matters because Deactivate,
    // WillBeDestroyed, RemoveFromManager and the destructor may each get here for the same joint.
    m_Joint = nullptr;
}

b2Body* Joint2D::GetBody() const
{
    GameObject* gameObject = GetGameObject();
    Rigidbody2D* rigidbody = gameObject != nullptr ? gameObject->QueryComponent<Rigidbody2D>() : nullptr;
    // Asks the rigidbody through CreateBody rather than reading a stored body; without a rigidbody
    // on the game object the result is null and CreateJoint gives up.
    return rigidbody != nullptr ? rigidbody->CreateBody() : nullptr;
}

b2Body* Joint2D::GetConnectedBody() const
{
    Rigidbody2D* connected = m_ConnectedRigidBody;
    // With no connected rigidbody the joint is tied to the ground body, which pins it to the
    // world.
    return connected != nullptr ? connected->CreateBody() : GetPhysics2DGroundBody();
}

bool Joint2D::CanCreate() const
{
    if (!IsGameObjectActive(*this))
        return false;
    const Rigidbody2D* connected = m_ConnectedRigidBody;
    // An unset connection is fine because the ground body stands in, but a connected rigidbody on
    // an inactive object blocks the joint.
    return connected == nullptr || IsGameObjectActive(*connected);
}

void Joint2D::CreateJoint(b2JointDef& def)
{
    b2World* world = GetPhysics2DWorld();
    // The library does not allow joints to be created while the world is locked during a step. On
    // this and the other early returns m_Joint stays null.
    if (!IsGameObjectActive(*this) || world == nullptr || world->IsLocked())
        return;
    b2Body* body = GetBody();
    b2Body* connected = GetConnectedBody();
    if (body == nullptr || connected == nullptr)
        return;
    // Happens when the connected rigidbody is the one on the joint's own game object; the library
    // requires two different bodies.
    if (body == connected)
    {
        ReportLogMessage(FormatString("Cannot create 2D joint on '%s' as it connects to itself.\n",
                                      GetGameObject()->GetName())
                             .c_str(),
                         0, "", __LINE__, kLogModeScriptWarning, const_cast<Joint2D*>(this));
        return;
    }
    // The derived Create has already filled in its own settings; the fields common to every joint
    // type are set here, just before the library reads them.
    def.bodyA = body;
    def.bodyB = connected;
    def.collideConnected = m_CollideConnected;
    // GetJointComponent reads this pointer back, so the library joint must not outlive the
    // component.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    m_Joint = world->CreateJoint(&def);
}

Joint2D* GetJointComponent(const b2Joint& joint)
{
    // The library hands out the user data only from a mutable joint.
    return reinterpret_cast<Joint2D*>(const_cast<b2Joint&>(joint).GetUserData().pointer);
}

void DestroyJointsOfBody(b2Body& body)
{
    for (Joint2D* joint : JointsOfBody(body))
        joint->DestroyJoint(false);
}

void RecreateJointsOfBody(b2Body& body)
{
    for (Joint2D* joint : JointsOfBody(body))
        joint->Recreate();
}

void RegisterClass_Joint2D()
{
    if (!Object::IsClassIDRegistered(Behaviour::kClassID))
        RegisterClass_Behaviour();
    // Registered without a factory function, unlike the concrete joints, which pass
    // CreateObjectOfClass.
    Object::RegisterClass(Joint2D::kClassID, Behaviour::kClassID, "Joint2D", sizeof(Joint2D), nullptr, true);
}
