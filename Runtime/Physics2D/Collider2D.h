// The base of the 2D colliders (class 53, abstract): turns the subclass's shapes into fixtures on
// the body of the nearest active Rigidbody2D on its game object or above it, or on the static
// ground body, and builds them again whenever what they depend on changes (transform, parent,
// trigger flag, owning body, enabling, activation). Main thread only.
#pragma once

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Transfer/TransferFlags.h"

class b2Body;
class b2Fixture;
class b2Shape;
class Rigidbody2D;
struct b2FixtureDef;

/// The skin radius of polygon and chain shapes.
inline constexpr float kCollider2DSkinRadius = 0.01f;

class Collider2D : public Behaviour {
public:
    typedef Behaviour Super;
    enum { kClassID = kCollider2DClassID };

    explicit Collider2D(MemoryLabel label);
    ~Collider2D() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    /// After the behaviour's wake: modes 0 and 4 rebuild dropping contacts, mode 16 keeping them.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// No material, not a trigger.
    void Reset() override;
    /// Drops the fixtures and the collider's pairs.
    void Deactivate(int mode) override;
    void WillBeDestroyed() override;
    /// Builds the fixtures when there are none.
    void AddToManager() override;
    void RemoveFromManager() override;

    /// "m_Material", "m_IsTrigger", aligned.
    DECLARE_OBJECT_SERIALIZE()

    /// Builds the shape's fixtures on the body FindBodyAndTransform gives (the rigidbody left out
    /// is not considered). Nothing unless the game object is active.
    virtual void Create(Rigidbody2D* leftOut) = 0;

    /// Drops the fixtures and, when enabled on an active game object, builds them again; a rebuild
    /// that keeps contacts lets continuing contacts stay without new enter messages.
    void Recreate(bool keepContacts, Rigidbody2D* leftOut = nullptr);
    void DestroyFixtures(bool keepContacts);
    /// The world went away: the fixture list is emptied without touching the library.
    void ForgetFixtures() { m_Fixtures.clear(); }
    /// The body the fixtures go on and the matrix from the collider's space into that body's.
    b2Body* FindBodyAndTransform(Rigidbody2D* leftOut, Matrix4x4f& matrix) const;
    /// One fixture per shape, or one from the definition's own shape without a list; friction and
    /// restitution from the material, the settings' default material, or 0.4 and 0.
    void CreateFixtures(b2FixtureDef& def, b2Body* body, const dynamic_array<b2Shape*>* shapes);

    /// The rigidbody the fixtures ride on; null without fixtures or on the ground body.
    Rigidbody2D* GetAttachedRigidbody() const;
    /// Whether any fixture's shape contains the world point.
    bool OverlapPoint(const Vector2f& point) const;
    bool GetIsTrigger() const { return m_IsTrigger; }
    void SetIsTrigger(bool trigger);
    PPtr<PhysicsMaterial2D> GetSharedMaterial() const { return m_Material; }
    /// Existing fixtures keep their values until the next rebuild.
    void SetSharedMaterial(PPtr<PhysicsMaterial2D> material) { m_Material = material; }
    const dynamic_array<b2Fixture*>& GetFixtures() const { return m_Fixtures; }
    bool IsActiveAndEnabled() const;

    // Message handlers.
    void OnTransformChanged(int flags);
    /// Existing contacts are filtered again with the new layer.
    void OnLayersChanged();

protected:
    /// The game object is active and the collider enabled.
    bool CanCreate() const;
    /// The x and y of the centre and extents of the renderer's bounds in the game object's space,
    /// which the colliders' reset to defaults fits itself to; false without a game object or renderer.
    bool GetRendererBounds2D(Vector2f& centre, Vector2f& extents) const;

private:
    PPtr<PhysicsMaterial2D> m_Material;
    bool m_IsTrigger;
    dynamic_array<b2Fixture*> m_Fixtures;
};

template <class TransferFunction>
void Collider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Material, "m_Material");
    transfer.Transfer(m_IsTrigger, "m_IsTrigger");
    transfer.Align();
}

/// The game object's own active Rigidbody2D, else the nearest ancestor's, that is not the one
/// left out; null when there is none. Its body need not exist yet.
Rigidbody2D* FindRigidbody2DForCollider(GameObject& gameObject, Rigidbody2D* leftOut);
/// The collider a fixture belongs to, or null.
Collider2D* GetFixtureCollider(const b2Fixture& fixture);

/// Registers class 53 (abstract), Behaviour first when needed.
void RegisterClass_Collider2D();
/// The start function of class 53's hook: the transform and layer message handlers.
void InitializeClass_Collider2D();
