// The constant force's fixed-step pushes and its place in the fixed-behaviour list.
#include "Runtime/Physics/ConstantForce.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Physics/Rigidbody.h"

// Pushes the rigidbody on the same game object once per fixed step. AddToManager and
// RemoveFromManager link and unlink the behaviour's own list node, and while it is linked
// FixedUpdate applies the four stored vectors. The body is looked up again at every step, so a
// changed vector or a replaced rigidbody counts from the next step on.
ConstantForce::ConstantForce(MemoryLabel label) : Behaviour(label), m_FixedUpdateNode(this) {}

ConstantForce::~ConstantForce()
{
    // The node is a member of this object, so it has to be unlinked before its memory goes;
    // otherwise the list would keep a dangling entry.
    m_FixedUpdateNode.RemoveFromList();
}

IMPLEMENT_OBJECT_SERIALIZE(ConstantForce)

void ConstantForce::Reset()
{
    Super::Reset();
    m_Force = m_RelativeForce = m_Torque = m_RelativeTorque = Vector3f();
}

void ConstantForce::FixedUpdate()
{
    GameObject* gameObject = GetGameObject();
    Rigidbody* body = gameObject != nullptr ? gameObject->QueryComponent<Rigidbody>() : nullptr;
    if (body == nullptr)
    {
        ErrorStringObject("ConstantForce requires a Rigidbody component, but non is present.", this);
        return;
    }
    // The pushes add up: with m_Force (0, 10, 0) and m_RelativeForce (0, 0, 5), a body turned 90
    // degrees about y gets (5, 10, 0) in world space.
    body->AddForce(m_Force, kForceModeForce);
    body->AddRelativeForce(m_RelativeForce, kForceModeForce);
    body->AddTorque(m_Torque, kForceModeForce);
    body->AddRelativeTorque(m_RelativeTorque, kForceModeForce);
}

void ConstantForce::AddToManager()
{
    GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, 0);
}

void ConstantForce::RemoveFromManager()
{
    GetFixedBehaviourManager().RemoveBehaviour(m_FixedUpdateNode);
}

void RegisterClass_ConstantForce()
{
    if (!Object::IsClassIDRegistered(Behaviour::kClassID))
        RegisterClass_Behaviour();
    Object::RegisterClass(ConstantForce::kClassID, Behaviour::kClassID, "ConstantForce", sizeof(ConstantForce),
                          CreateObjectOfClass<ConstantForce>, false);
}
