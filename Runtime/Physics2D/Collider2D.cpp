// The collider base: where the fixtures go, when they are built and dropped, and the fixture
// settings every collider shares.
#include "Runtime/Physics2D/Collider2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Physics2DHost.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace {
// Used only when neither the collider nor the settings supply a material.
const float kFallbackFriction = 0.4f;
/// Every fixture collides with every other as far as the library's own filter goes.
const uint16_t kFilterCategory = 1;
const uint16_t kFilterMask = 0xFFFF;

/// The game object's own Rigidbody2D that qualifies: not left out, on an active game object.
Rigidbody2D* QualifyingRigidbody(GameObject& gameObject, Rigidbody2D* leftOut)
{
    Rigidbody2D* rigidbody = gameObject.QueryComponent<Rigidbody2D>();
    // Leaving a rigidbody out lets callers search as if it were gone while its component is still
    // on the game object.
    if (rigidbody == nullptr || rigidbody == leftOut || !gameObject.IsActive())
        return nullptr;
    return rigidbody;
}
}  // namespace

Collider2D::Collider2D(MemoryLabel label)
    : Behaviour(label),
      m_IsTrigger(false),
      m_Fixtures(kMemPhysics)
{
}

Collider2D::~Collider2D()
{
    // Normally gone with Deactivate or WillBeDestroyed.
    DestroyFixtures(false);
    // The listener's pairs are keyed by the collider's address, which must not stay in the table
    // once the object is gone.
    GetCollisionListener2D().RemoveCollider(*this);
}

IMPLEMENT_OBJECT_SERIALIZE(Collider2D)

void Collider2D::Reset()
{
    Super::Reset();
    m_Material = PPtr<PhysicsMaterial2D>();
    m_IsTrigger = false;
}

void Collider2D::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    // Recreate drops existing fixtures first, so it does not matter whether the base's wake
    // already built some. Other modes change nothing here.
    if (mode == kDefaultAwakeFromLoad || mode == kInstantiateOrCreateFromCodeAwakeFromLoad)
        Recreate(false, nullptr);
    else if (mode == kAnimationAwakeFromLoad)
        Recreate(true, nullptr);
}

void Collider2D::AddToManager()
{
    // Adding a collider that already has fixtures must not give it a second set.
    if (m_Fixtures.empty())
        Create(nullptr);
}

void Collider2D::RemoveFromManager()
{
    // The pairs are only marked as dropped here; the next ReportCollisions erases them without an
    // exit message.
    DestroyFixtures(false);
}

void Collider2D::Deactivate(int mode)
{
    Super::Deactivate(mode);
    DestroyFixtures(false);
    // Beyond the marking done by DestroyFixtures, this erases the pairs at once and marks queued
    // records, so no later dispatch finds this collider in the table.
    GetCollisionListener2D().RemoveCollider(*this);
}

void Collider2D::WillBeDestroyed()
{
    Super::WillBeDestroyed();
    DestroyFixtures(false);
    GetCollisionListener2D().RemoveCollider(*this);
}

bool Collider2D::IsActiveAndEnabled() const
{
    GameObject* gameObject = GetGameObject();
    return gameObject != nullptr && gameObject->IsActive() && GetEnabled();
}

bool Collider2D::CanCreate() const
{
    // The library refuses new fixtures while its world is stepping, so a Create called from a
    // contact callback builds nothing.
    return IsActiveAndEnabled() && GetPhysics2DWorld() != nullptr && !GetPhysics2DWorld()->IsLocked();
}

bool Collider2D::GetRendererBounds2D(Vector2f& centre, Vector2f& extents) const
{
    AABB bounds;
    GameObject* gameObject = GetGameObject();
    // On failure both outputs stay untouched.
    if (gameObject == nullptr || !GetPhysics2DLocalAABBFromRenderer(*gameObject, bounds))
        return false;
    centre = Vector2f(bounds.GetCenter().x, bounds.GetCenter().y);
    extents = Vector2f(bounds.GetExtent().x, bounds.GetExtent().y);
    return true;
}

void Collider2D::Recreate(bool keepContacts, Rigidbody2D* leftOut)
{
    GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || !gameObject->IsActive())
    {
        DestroyFixtures(false);
        return;
    }
    // Contacts are kept only if new fixtures follow. For a disabled collider a pair marked as
    // rebuilt would find no new contact and end in an exit message instead of being dropped.
    DestroyFixtures(keepContacts && GetEnabled());
    if (GetEnabled())
        Create(leftOut);
}

void Collider2D::DestroyFixtures(bool keepContacts)
{
    if (m_Fixtures.empty())
        return;
    // Must precede the loop: destroying a fixture makes the library call EndContact for its
    // touching contacts, and the listener leaves a live pair alone only if it is already marked
    // dropped or rebuilt. Otherwise it would turn into an ordinary exit.
    GetCollisionListener2D().InvalidateCollider(*this, keepContacts ? kCollision2DRebuilt : kCollision2DDropped);
    for (b2Fixture* fixture : m_Fixtures)
        fixture->GetBody()->DestroyFixture(fixture);
    // The pointers are dead after the loop, and an empty list is what AddToManager takes as the
    // sign to build.
    m_Fixtures.clear();
}

b2Body* Collider2D::FindBodyAndTransform(Rigidbody2D* leftOut, Matrix4x4f& matrix) const
{
    GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    if (transform == nullptr)
    {
        matrix.SetIdentity();
        return GetPhysics2DGroundBody();
    }
    Rigidbody2D* own = QualifyingRigidbody(*gameObject, leftOut);
    if (own != nullptr && own->GetBody() != nullptr)
    {
        // The body itself carries position and rotation, so only scale is left for the shape:
        // under scale (2, 3) the point (1, 1) becomes (2, 3).
        matrix.SetScale(transform->GetWorldScaleLossy());
        return own->GetBody();
    }
    for (Transform* ancestor = transform->GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent())
    {
        GameObject* ancestorObject = ancestor->GetGameObject();
        Rigidbody2D* rigidbody = ancestorObject != nullptr ? QualifyingRigidbody(*ancestorObject, leftOut) : nullptr;
        // A rigidbody without a body yet is passed over and the search goes on upward, whereas
        // FindRigidbody2DForCollider would return it.
        if (rigidbody == nullptr || rigidbody->GetBody() == nullptr)
            continue;
        // Goes from the collider to the world, then into the ancestor's unscaled space, so all
        // scale ends up in the shape. With an unrotated ancestor at (10, 0) and the collider at
        // (12, 0), the collider's origin maps to (2, 0).
        MultiplyMatrices3x4(ancestor->GetWorldToLocalMatrixNoScale(), transform->GetLocalToWorldMatrix(), matrix);
        return rigidbody->GetBody();
    }
    // On the ground body the whole world pose goes into the shape, so moving such a collider takes
    // new fixtures.
    matrix = transform->GetLocalToWorldMatrix();
    return GetPhysics2DGroundBody();
}

void Collider2D::CreateFixtures(b2FixtureDef& def, b2Body* body, const dynamic_array<b2Shape*>* shapes)
{
    // Checked again although the subclasses' Create does so, because this method is public.
    if (body == nullptr || !CanCreate())
        return;
    float friction = kFallbackFriction;
    float restitution = 0.0f;
    const PhysicsMaterial2D* material = m_Material;
    // The collider's own material wins; the settings' default is asked only when it resolves to
    // null.
    if (material == nullptr)
        if (Physics2DSettings* settings = GetPhysics2DSettingsPtr())
            material = settings->GetDefaultMaterial();
    if (material != nullptr)
    {
        friction = material->GetFriction();
        restitution = material->GetBounciness();
    }
    def.friction = friction;
    def.restitution = restitution;
    // At density 1 a fixture's mass equals its shape's area: a 2 by 3 box counts as 6.
    def.density = 1.0f;
    // The way back from a fixture to its collider, read by GetFixtureCollider in every contact
    // callback.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    def.isSensor = m_IsTrigger;
    def.filter.categoryBits = kFilterCategory;
    def.filter.maskBits = kFilterMask;
    // Group 0 leaves the decision to the category and mask bits.
    def.filter.groupIndex = 0;
    if (shapes == nullptr)
    {
        m_Fixtures.push_back(body->CreateFixture(&def));
        return;
    }
    for (b2Shape* shape : *shapes)
    {
        // One definition serves all shapes with the same settings. The library clones each shape,
        // so the list's shapes remain the caller's.
        def.shape = shape;
        m_Fixtures.push_back(body->CreateFixture(&def));
    }
}

Rigidbody2D* Collider2D::GetAttachedRigidbody() const
{
    if (m_Fixtures.empty())
        return nullptr;
    // All fixtures of a build go on one body, so the first answers for the rest.
    return GetBodyRigidbody(*m_Fixtures[0]->GetBody());
}

bool Collider2D::OverlapPoint(const Vector2f& point) const
{
    GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || !gameObject->IsActive())
        return false;
    for (const b2Fixture* fixture : m_Fixtures)
        if (fixture->TestPoint(b2Vec2(point.x, point.y)))
            return true;
    return false;
}

void Collider2D::SetIsTrigger(bool trigger)
{
    if (trigger == m_IsTrigger)
        return;
    m_IsTrigger = trigger;
    // The sensor flag is fixed in the fixture definition, so a live collider is rebuilt. Contacts
    // are dropped because the pair changes between collision and trigger messages and must enter
    // anew. An inactive collider just stores the flag for its next build.
    if (IsActiveAndEnabled())
        Recreate(false, nullptr);
}

void Collider2D::OnTransformChanged(int flags)
{
    Physics2DManager* manager = GetPhysics2DManager();
    if (manager != nullptr && !manager->GetTransformMessagesEnabled())
        return;
    if ((flags & ChangeParent) != 0)
    {
        GameObject* gameObject = GetGameObject();
        // A new parent matters by itself only if it changes which rigidbody the fixtures belong
        // on. The return then keeps a move in the same message from rebuilding twice.
        if (gameObject != nullptr && FindRigidbody2DForCollider(*gameObject, nullptr) != GetAttachedRigidbody())
        {
            Recreate(true, nullptr);
            return;
        }
    }
    if ((flags & (ChangePosition | ChangeRotation | ChangeScale)) != 0)
        Recreate(true, nullptr);
}

void Collider2D::OnLayersChanged()
{
    // Asks the library to run its contact filter again; shapes and bodies stay as they are, so no
    // rebuild is needed.
    for (b2Fixture* fixture : m_Fixtures)
        fixture->Refilter();
}

Rigidbody2D* FindRigidbody2DForCollider(GameObject& gameObject, Rigidbody2D* leftOut)
{
    // The object's own rigidbody wins over any ancestor's; after that the nearest one upward is
    // taken.
    if (Rigidbody2D* own = QualifyingRigidbody(gameObject, leftOut))
        return own;
    Transform* transform = gameObject.QueryTransform();
    for (Transform* ancestor = transform != nullptr ? transform->GetParent() : nullptr; ancestor != nullptr;
         ancestor = ancestor->GetParent())
        if (GameObject* ancestorObject = ancestor->GetGameObject())
            if (Rigidbody2D* rigidbody = QualifyingRigidbody(*ancestorObject, leftOut))
                return rigidbody;
    return nullptr;
}

Collider2D* GetFixtureCollider(const b2Fixture& fixture)
{
    // The library hands out the user data only from a mutable fixture.
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture&>(fixture).GetUserData().pointer);
}

void RegisterClass_Collider2D()
{
    if (!Object::IsClassIDRegistered(Behaviour::kClassID))
        RegisterClass_Behaviour();
    // No factory function, since Create is pure virtual and the class cannot be instantiated.
    Object::RegisterClass(Collider2D::kClassID, Behaviour::kClassID, "Collider2D", sizeof(Collider2D), nullptr, true);
}

void InitializeClass_Collider2D()
{
    RegisterMessageHandler<&Collider2D::OnTransformChanged>(kOnTransformChanged);
    RegisterMessageHandler<&Collider2D::OnLayersChanged>(kOnLayersChanged);
}
