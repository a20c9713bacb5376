// The contact listener of the 2D world: one record per pair of touching colliders, kept from the
// library's contact callbacks during a step, turned into the 2D collision and trigger messages
// after the step. Colliders and rigidbodies that are rebuilt, disabled or destroyed update the
// records, so that scripts see one enter and one exit per period of contact. Main thread only,
// inside the world step and right after it.
#pragma once

#include <cstdint>

#include <box2d/b2_world_callbacks.h>
#include <sparsehash/dense_hash_map>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Objects/STLAllocator.h"

class Collider2D;
class Component;
class MessageIdentifier;
class Rigidbody2D;

/// A pair's place in its period of contact.
enum Collision2DState {
    kCollision2DDropped = 0,
    kCollision2DEntered = 1,
    kCollision2DExited = 2,
    kCollision2DStaying = 3,
    /// A collider of the pair was rebuilt keeping its contacts; touching again continues the pair.
    kCollision2DRebuilt = 4
};

/// Two colliders, the one with the lower instance ID first.
struct ColliderPair2D {
    Collider2D* first = nullptr;
    Collider2D* second = nullptr;

    static ColliderPair2D Of(Collider2D* a, Collider2D* b);
    bool operator==(const ColliderPair2D& other) const { return first == other.first && second == other.second; }
};

struct ColliderPair2DHash {
    size_t operator()(const ColliderPair2D& pair) const;
};

/// The record kept per pair and queued for dispatch. A and B are the colliders of the contact's
/// fixtures A and B as the library reported them when the record was last filled.
struct Collision2D {
    Rigidbody2D* rigidbodyA = nullptr;
    Rigidbody2D* rigidbodyB = nullptr;
    Collider2D* colliderA = nullptr;
    Collider2D* colliderB = nullptr;
    /// Contact points of the last solved manifold, 0 to 2.
    int32_t pointCount = 0;
    /// Library contacts currently touching between the two colliders' fixtures.
    int32_t contactCount = 0;
    Vector2f normal;
    Vector2f points[2];
    float separations[2] = {0.0f, 0.0f};
    Vector2f relativeVelocity;
    int32_t state = kCollision2DDropped;
    /// True while the record is delivered to side A.
    bool flipped = false;
    /// Either fixture was a sensor when the pair began.
    bool trigger = false;
    /// The pair has been queued for dispatch at least once.
    bool reported = false;
};

class CollisionListener2D : public b2ContactListener {
public:
    typedef google::dense_hash_map<ColliderPair2D, Collision2D, ColliderPair2DHash, std::equal_to<ColliderPair2D>,
                                   LabelledSTLAllocator<std::pair<const ColliderPair2D, Collision2D>, kMemSTL>>
        PairTable;

    CollisionListener2D();

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void PostSolve(b2Contact*, const b2ContactImpulse*) override {}

    /// After the step: advances every pair's state and sends the queued messages.
    void ReportCollisions();
    /// Every pair of the collider that is not dropped gets the state (4 rebuilt with kept
    /// contacts, 0 otherwise); queued records naming it are dropped.
    void InvalidateCollider(Collider2D& collider, int state);
    /// Forgets the collider's pairs without messages.
    void RemoveCollider(Collider2D& collider);
    /// Forgets the pairs whose records name the rigidbody, without messages.
    void RemoveRigidbody(Rigidbody2D& rigidbody);
    /// Forgets every pair (the world goes away).
    void Clear();

    const PairTable& GetPairs() const { return m_Pairs; }
    /// The record of the pair, or null.
    const Collision2D* FindPair(Collider2D* a, Collider2D* b) const;

private:
    void Send(const MessageIdentifier& message, const Collision2D& record, bool toSideA, Component* receiver);

    PairTable m_Pairs;
    dynamic_array<Collision2D> m_Queue;
};
