// The 3D physics module's registration hooks, in the module's class order (classes not built here
// are left out of it).
#include "Runtime/Physics/PhysicsClassRegistration.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/CharacterJoint.h"
#include "Runtime/Physics/Cloth.h"
#include "Runtime/Physics/ClothRenderer.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/ConfigurableJoint.h"
#include "Runtime/Physics/FixedJoint.h"
#include "Runtime/Physics/HingeJoint.h"
#include "Runtime/Physics/InteractiveCloth.h"
#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/RaycastCollider.h"
#include "Runtime/Physics/ConstantForce.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SkinnedCloth.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics/SpringJoint.h"
#include "Runtime/Physics/WheelCollider.h"
#include "Runtime/Serialization/NameAliases.h"

namespace {
void InitializeClass_PhysicsManager()
{
    // Lets data stored under the misspelt name reach the field that PhysicsManager::Transfer calls
    // "m_BounceThreshold"; the second string must stay equal to the name used there.
    RegisterFieldNameAlias("PhysicsManager", "m_BounceTreshold", "m_BounceThreshold");
    // Starts the physics kit; its counterpart is CleanupPhysics, given as the last function of the
    // same class's hook.
    InitializePhysics();
}
}  // namespace

// Each hook names a class ID, its register function, an optional start function, a slot that is
// null in every call here, and an optional end function. The calls only record hooks; the classes
// come into being later. Collider classes must be registered before a PhysicsManager is
// constructed, since its constructor collects their IDs once.
void RegisterPhysicsClasses()
{
    // The start function here registers the rigidbody's message handlers; the rigidbody has no end
    // function.
    AddClassRegistrationHook(Rigidbody::kClassID, RegisterClass_Rigidbody, RegisterRigidbodyMessages, nullptr, nullptr);
    // The start and end functions form a pair around the kit's lifetime, so one should not be
    // changed without the other.
    AddClassRegistrationHook(PhysicsManager::kClassID, RegisterClass_PhysicsManager, InitializeClass_PhysicsManager,
                             nullptr, CleanupPhysics);
    AddClassRegistrationHook(Collider::kClassID, RegisterClass_Collider, InitializeClass_Collider, nullptr, nullptr);
    AddClassRegistrationHook(Joint::kClassID, RegisterClass_Joint, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(HingeJoint::kClassID, RegisterClass_HingeJoint, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(MeshCollider::kClassID, RegisterClass_MeshCollider, InitializeClass_MeshCollider, nullptr,
                             nullptr);
    AddClassRegistrationHook(BoxCollider::kClassID, RegisterClass_BoxCollider, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(ConstantForce::kClassID, RegisterClass_ConstantForce, nullptr, nullptr, nullptr);
    // The start function adds the alias for the old bounciness name, which has to exist before
    // material data using that name is read.
    AddClassRegistrationHook(PhysicMaterial::kClassID, RegisterClass_PhysicMaterial, InitializeClass_PhysicMaterial,
                             nullptr, nullptr);
    AddClassRegistrationHook(SphereCollider::kClassID, RegisterClass_SphereCollider, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(CapsuleCollider::kClassID, RegisterClass_CapsuleCollider, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(FixedJoint::kClassID, RegisterClass_FixedJoint, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(RaycastCollider::kClassID, RegisterClass_RaycastCollider, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(CharacterController::kClassID, RegisterClass_CharacterController,
                             InitializeClass_CharacterController, nullptr, nullptr);
    AddClassRegistrationHook(CharacterJoint::kClassID, RegisterClass_CharacterJoint, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(SpringJoint::kClassID, RegisterClass_SpringJoint, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(WheelCollider::kClassID, RegisterClass_WheelCollider, InitializeClass_WheelCollider,
                             nullptr, nullptr);
    // This joint and Cloth below have an end function next to their start function, as
    // PhysicsManager does; the remaining classes have none.
    AddClassRegistrationHook(ConfigurableJoint::kClassID, RegisterClass_ConfigurableJoint,
                             InitializeClass_ConfigurableJoint, nullptr, CleanupClass_ConfigurableJoint);
    AddClassRegistrationHook(Cloth::kClassID, RegisterClass_Cloth, InitializeClass_Cloth, nullptr, CleanupClass_Cloth);
    // The last three cloth classes need registration only, so their other slots stay null.
    AddClassRegistrationHook(InteractiveCloth::kClassID, RegisterClass_InteractiveCloth, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(ClothRenderer::kClassID, RegisterClass_ClothRenderer, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(SkinnedCloth::kClassID, RegisterClass_SkinnedCloth, nullptr, nullptr, nullptr);
}
