// The 2D physics module's registration hooks, in the module's class order.
#include "Runtime/Physics2D/Physics2DClassRegistration.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/DistanceJoint2D.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/HingeJoint2D.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/SliderJoint2D.h"
#include "Runtime/Physics2D/SpringJoint2D.h"
#include "Runtime/Physics2D/WheelJoint2D.h"

// Hands the class list one entry per 2D physics class, pairing its class ID with the function that
// registers it and, where needed, functions to run at start and end. The calls here only add the
// hooks; the registration and start functions run later, when the object system initialises its
// classes. Most entries need registration alone and pass null for the rest. A new class of the
// module needs its own line here, placed with care because the sequence of calls is the module's
// class order.
void RegisterPhysics2DClasses()
{
    // The one entry with an end function: the world's lifetime hangs on the settings class, so
    // InitializePhysics2D and CleanupPhysics2D must stay paired here.
    AddClassRegistrationHook(Physics2DSettings::kClassID, RegisterClass_Physics2DSettings, InitializePhysics2D, nullptr,
                             CleanupPhysics2D);
    // A start function but no end function, as for Collider2D below.
    AddClassRegistrationHook(Rigidbody2D::kClassID, RegisterClass_Rigidbody2D, InitializeClass_Rigidbody2D, nullptr,
                             nullptr);
    AddClassRegistrationHook(Collider2D::kClassID, RegisterClass_Collider2D, InitializeClass_Collider2D, nullptr,
                             nullptr);
    AddClassRegistrationHook(CircleCollider2D::kClassID, RegisterClass_CircleCollider2D, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(PolygonCollider2D::kClassID, RegisterClass_PolygonCollider2D, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(PolygonColliderBase2D::kClassID, RegisterClass_PolygonColliderBase2D, nullptr, nullptr,
                             nullptr);
    AddClassRegistrationHook(BoxCollider2D::kClassID, RegisterClass_BoxCollider2D, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(EdgeCollider2D::kClassID, RegisterClass_EdgeCollider2D, nullptr, nullptr, nullptr);
    // The abstract joint base has an entry of its own, ahead of the concrete joints.
    AddClassRegistrationHook(Joint2D::kClassID, RegisterClass_Joint2D, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(AnchoredJoint2D::kClassID, RegisterClass_AnchoredJoint2D, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(SpringJoint2D::kClassID, RegisterClass_SpringJoint2D, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(DistanceJoint2D::kClassID, RegisterClass_DistanceJoint2D, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(HingeJoint2D::kClassID, RegisterClass_HingeJoint2D, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(SliderJoint2D::kClassID, RegisterClass_SliderJoint2D, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(WheelJoint2D::kClassID, RegisterClass_WheelJoint2D, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(PhysicsMaterial2D::kClassID, RegisterClass_PhysicsMaterial2D, nullptr, nullptr, nullptr);
}
