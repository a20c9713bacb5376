// 2D physics materials: their two fields, defaults and repair.
#include "Runtime/Physics2D/PhysicsMaterial2D.h"

#include <algorithm>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Physics2D/Physics2DLimits.h"

namespace {
// Stores the friction and bounciness of a 2D material, with the same defaults from the constructor
// and Reset, and with CheckConsistency to bring values back into range.
const float kDefaultFriction = 0.4f;
const float kMaxFriction = 100000.0f;
}  // namespace

PhysicsMaterial2D::PhysicsMaterial2D(MemoryLabel label)
    : NamedObject(label),
      m_Friction(kDefaultFriction),
      m_Bounciness(0.0f)
{
}

IMPLEMENT_OBJECT_SERIALIZE(PhysicsMaterial2D)

template <class TransferFunction>
void PhysicsMaterial2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The stored names lack the m_ prefix of the members; existing data is matched by these
    // strings.
    transfer.Transfer(m_Friction, "friction", kMetaSimpleEditorField);
    transfer.Transfer(m_Bounciness, "bounciness", kMetaSimpleEditorField);
}

void PhysicsMaterial2D::CheckConsistency()
{
    Super::CheckConsistency();
    // Friction may go well above 1, while bounciness stops at 1: a stored 1.5 becomes 1.
    m_Friction = ClampFinite(m_Friction, 0.0f, kMaxFriction);
    m_Bounciness = ClampFinite(m_Bounciness, 0.0f, 1.0f);
}

void PhysicsMaterial2D::Reset()
{
    Super::Reset();
    // Must stay equal to the constructor's values, or a reset material would differ from a new
    // one.
    m_Friction = kDefaultFriction;
    m_Bounciness = 0.0f;
}

void RegisterClass_PhysicsMaterial2D()
{
    if (!Object::IsClassIDRegistered(NamedObject::kClassID))
        RegisterClass_NamedObject();
    Object::RegisterClass(PhysicsMaterial2D::kClassID, NamedObject::kClassID, "PhysicsMaterial2D",
                          sizeof(PhysicsMaterial2D), CreateObjectOfClass<PhysicsMaterial2D>, false);
}
