// The pair table: contact callbacks, the step's dispatch and the invalidation by colliders and
// rigidbodies.
#include "Runtime/Physics2D/CollisionListener2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace {

// An all-ones address that stands for no object. It marks erased table slots and must never be
// dereferenced.
Collider2D* const kDeletedCollider = reinterpret_cast<Collider2D*>(~uintptr_t(0));

int32_t InstanceIDOf(const Collider2D* collider)
{
    // The table may hash its marker keys too, so null and the erased marker get 0 instead of a
    // read through the pointer.
    return collider != nullptr && collider != kDeletedCollider ? collider->GetInstanceID() : 0;
}

/// The body whose motion a collider follows: its rigidbody's body, else the ground body.
b2Body* MotionBodyOf(const Collider2D* collider)
{
    Rigidbody2D* rigidbody = collider != nullptr ? collider->GetAttachedRigidbody() : nullptr;
    if (rigidbody != nullptr && rigidbody->GetBody() != nullptr)
        return rigidbody->GetBody();
    // Colliders without a rigidbody count as moving with the ground body.
    return GetPhysics2DGroundBody();
}

b2Vec2 PointVelocity(const b2Body* body, const b2Vec2& point)
{
    if (body == nullptr)
        return b2Vec2(0.0f, 0.0f);
    const b2Vec2 r = point - body->GetWorldCenter();
    const float w = body->GetAngularVelocity();
    // Linear velocity plus the turning part at offset r from the centre of mass: at w = 2 and r =
    // (3, 0) the turn adds (0, 6).
    return body->GetLinearVelocity() + b2Vec2(-w * r.y, w * r.x);
}

const MessageIdentifier& MessageFor(const Collision2D& record)
{
    switch (record.state)
    {
        case kCollision2DEntered: return record.trigger ? kOnTriggerEnter2D : kOnCollisionEnter2D;
        case kCollision2DExited: return record.trigger ? kOnTriggerExit2D : kOnCollisionExit2D;
        // Staying lands here, as does any state other than entered or exited.
        default: return record.trigger ? kOnTriggerStay2D : kOnCollisionStay2D;
    }
}

bool IsBodyAsleep(const Rigidbody2D* rigidbody)
{
    return rigidbody->GetBody() != nullptr && !rigidbody->GetBody()->IsAwake();
}

}  // namespace

ColliderPair2D ColliderPair2D::Of(Collider2D* a, Collider2D* b)
{
    ColliderPair2D pair;
    // Orders the two by instance ID so both argument orders give one key: IDs 12 and -4 yield -4
    // first either way. The library may report a pair's fixtures in either order.
    if (InstanceIDOf(a) <= InstanceIDOf(b))
    {
        pair.first = a;
        pair.second = b;
    }
    else
    {
        pair.first = b;
        pair.second = a;
    }
    return pair;
}

size_t ColliderPair2DHash::operator()(const ColliderPair2D& pair) const
{
    // Hashes instance IDs rather than addresses. The mixing is not symmetric in the two IDs, so it
    // relies on the ordering done by Of.
    const uint32_t idA = uint32_t(InstanceIDOf(pair.first));
    const uint32_t idB = uint32_t(InstanceIDOf(pair.second));
    const uint32_t h1 = idA * 4097u + 0x7ED55D16u;
    const uint32_t h2 = h1 ^ idB ^ (h1 >> 19) ^ 0xC761C23Cu;
    const uint32_t h3 = h2 * 33u;
    return size_t((h3 + 0xE9F8CC1Du) ^ ((h3 + 0x165667B1u) << 9));
}

CollisionListener2D::CollisionListener2D()
    : m_Queue(kMemSTL)
{
    // The table needs its empty key before the first insertion and its deleted key before the
    // first erase, and neither may equal a real pair.
    m_Pairs.set_empty_key(ColliderPair2D());
    ColliderPair2D deleted;
    deleted.first = kDeletedCollider;
    deleted.second = kDeletedCollider;
    m_Pairs.set_deleted_key(deleted);
}

void CollisionListener2D::BeginContact(b2Contact* contact)
{
    Collider2D* colliderA = GetFixtureCollider(*contact->GetFixtureA());
    Collider2D* colliderB = GetFixtureCollider(*contact->GetFixtureB());
    if (colliderA == nullptr || colliderB == nullptr)
        return;
    // Inserts a record if the pair is new. All fixture contacts between the same two colliders
    // share it.
    Collision2D& record = m_Pairs[ColliderPair2D::Of(colliderA, colliderB)];
    if (record.state == kCollision2DEntered || record.state == kCollision2DStaying)
    {
        // Further fixture pairs only raise the count: two touching pairs make 2, and the pair ends
        // when EndContact has brought it to 0.
        ++record.contactCount;
        return;
    }
    // The contact came back after a rebuild that keeps contacts, so it continues without a new
    // enter message, and reported keeps its value. From a dropped or exited state it starts over
    // with an enter.
    if (record.state == kCollision2DRebuilt)
        record.state = kCollision2DStaying;
    else
    {
        record.state = kCollision2DEntered;
        record.reported = false;
    }
    record.contactCount = 1;
    record.colliderA = colliderA;
    record.colliderB = colliderB;
    record.rigidbodyA = colliderA->GetAttachedRigidbody();
    record.rigidbodyB = colliderB->GetAttachedRigidbody();
    record.flipped = false;
    record.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    // Stays 0 for triggers, because the library does not call PreSolve for sensors.
    record.pointCount = 0;
    record.relativeVelocity = Vector2f(0.0f, 0.0f);
}

void CollisionListener2D::PreSolve(b2Contact* contact, const b2Manifold*)
{
    Collider2D* colliderA = GetFixtureCollider(*contact->GetFixtureA());
    Collider2D* colliderB = GetFixtureCollider(*contact->GetFixtureB());
    if (colliderA == nullptr || colliderB == nullptr)
        return;
    // Uses find rather than the index operator, so a contact without a record does not create one.
    PairTable::iterator entry = m_Pairs.find(ColliderPair2D::Of(colliderA, colliderB));
    if (entry == m_Pairs.end())
        return;
    Collision2D& record = entry->second;
    if (record.state != kCollision2DEntered && record.state != kCollision2DStaying && record.state != kCollision2DRebuilt)
        return;
    const b2Fixture* fixtureA = contact->GetFixtureA();
    const b2Fixture* fixtureB = contact->GetFixtureB();
    const b2Manifold* manifold = contact->GetManifold();
    // Tells how many of the two points copied below are meaningful. When several fixture pairs
    // touch, each call overwrites the last, so the record holds the latest manifold.
    record.pointCount = manifold->pointCount;
    b2WorldManifold world;
    world.Initialize(manifold, fixtureA->GetBody()->GetTransform(), fixtureA->GetShape()->m_radius,
                     fixtureB->GetBody()->GetTransform(), fixtureB->GetShape()->m_radius);
    record.normal = Vector2f(world.normal.x, world.normal.y);
    for (int i = 0; i < 2; ++i)
    {
        record.points[i] = Vector2f(world.points[i].x, world.points[i].y);
        record.separations[i] = world.separations[i];
    }
    // Velocity of B relative to A at the first contact point, taken before the solver changes it,
    // so it still shows the speed of approach.
    const b2Vec2 velocity = PointVelocity(MotionBodyOf(colliderB), world.points[0]) -
                            PointVelocity(MotionBodyOf(colliderA), world.points[0]);
    record.relativeVelocity = Vector2f(velocity.x, velocity.y);
}

void CollisionListener2D::EndContact(b2Contact* contact)
{
    Collider2D* colliderA = GetFixtureCollider(*contact->GetFixtureA());
    Collider2D* colliderB = GetFixtureCollider(*contact->GetFixtureB());
    if (colliderA == nullptr || colliderB == nullptr)
        return;
    PairTable::iterator entry = m_Pairs.find(ColliderPair2D::Of(colliderA, colliderB));
    if (entry == m_Pairs.end())
        return;
    Collision2D& record = entry->second;
    // Other fixture pairs of the same two colliders still touch.
    if (--record.contactCount > 0)
        return;
    const bool bothLive = colliderA->IsActiveAndEnabled() && colliderB->IsActiveAndEnabled();
    // If either side is inactive or disabled, the pair vanishes without an exit message.
    if (!bothLive)
        record.state = kCollision2DDropped;
    else if (record.state == kCollision2DDropped || record.state == kCollision2DRebuilt)
        return;
    else if (!record.reported)
        m_Pairs.erase(entry);
    else
        record.state = kCollision2DExited;
}

void CollisionListener2D::ReportCollisions()
{
    // Erasing inside the loop works because this kind of table only marks the slot as deleted and
    // keeps iterators valid. Records are copied to the queue first, so handlers run after the walk
    // and may change the table.
    for (PairTable::iterator entry = m_Pairs.begin(); entry != m_Pairs.end(); ++entry)
    {
        Collision2D& record = entry->second;
        switch (record.state)
        {
            case kCollision2DDropped: m_Pairs.erase(entry); break;
            case kCollision2DExited:
                m_Queue.push_back(record);
                m_Pairs.erase(entry);
                break;
            case kCollision2DRebuilt:
                // No new contact followed the rebuild, so the touch is over. The state changes
                // before the copy so that the queued record selects the exit message.
                record.state = kCollision2DExited;
                m_Queue.push_back(record);
                m_Pairs.erase(entry);
                break;
            default:
            {
                record.reported = true;
                // Stay messages pause only while both sides have sleeping rigidbodies; an entered
                // pair is queued regardless.
                const bool bothAsleep = record.state == kCollision2DStaying && record.rigidbodyA != nullptr &&
                                        record.rigidbodyB != nullptr && IsBodyAsleep(record.rigidbodyA) &&
                                        IsBodyAsleep(record.rigidbodyB);
                if (!bothAsleep)
                    m_Queue.push_back(record);
                // Comes after the copy: the queue keeps entered for this dispatch, while the table
                // moves on to staying for the next.
                record.state = kCollision2DStaying;
                break;
            }
        }
    }

    Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    // Without settings, deletion stops the callbacks.
    const bool deleteStopsCallbacks = settings == nullptr || settings->GetDeleteStopsCallbacks();
    // Handlers may invalidate queued records (by index) but never add to the queue.
    for (size_t i = 0; i < m_Queue.size(); ++i)
    {
        // Side A fills the first two places and side B the last two, which is why send < 2 below
        // means side A.
        Component* receivers[4] = {m_Queue[i].rigidbodyA, m_Queue[i].colliderA, m_Queue[i].rigidbodyB,
                                   m_Queue[i].colliderB};
        // A collider on its rigidbody's own game object would be a second receiver on the same
        // object, so only the rigidbody is kept. A collider on a child object stays a receiver of
        // its own.
        if (m_Queue[i].rigidbodyA != nullptr && m_Queue[i].colliderA != nullptr &&
            m_Queue[i].colliderA->GetGameObject() == m_Queue[i].rigidbodyA->GetGameObject())
            receivers[1] = nullptr;
        if (m_Queue[i].rigidbodyB != nullptr && m_Queue[i].colliderB != nullptr &&
            m_Queue[i].colliderB->GetGameObject() == m_Queue[i].rigidbodyB->GetGameObject())
            receivers[3] = nullptr;
        // The message is chosen once: a handler that drops the record changes its state, not
        // what the remaining receivers are told.
        const MessageIdentifier& message = MessageFor(m_Queue[i]);
        for (int send = 0; send < 4; ++send)
        {
            // An earlier handler may have invalidated this record through InvalidateCollider,
            // RemoveCollider or RemoveRigidbody, so the state is read afresh before each further
            // send.
            if (send > 0 && deleteStopsCallbacks &&
                (m_Queue[i].state == kCollision2DDropped || m_Queue[i].state == kCollision2DRebuilt))
                break;
            if (receivers[send] != nullptr)
                Send(message, m_Queue[i], send < 2, receivers[send]);
        }
    }
    m_Queue.clear();
}

void CollisionListener2D::Send(const MessageIdentifier& message, const Collision2D& record, bool toSideA,
                               Component* receiver)
{
    // Trigger messages carry just the other side's collider, with no points or velocity.
    if (record.trigger)
    {
        MessageData data(kCollider2DClassID, toSideA ? record.colliderB : record.colliderA);
        receiver->SendEngineMessage(message, data);
        return;
    }
    // A copy per send, so that setting the viewing side leaves the queued record untouched.
    Collision2D view = record;
    view.flipped = toSideA;
    MessageData data(kMessageParameterCollision2D, &view);
    receiver->SendEngineMessage(message, data);
}

void CollisionListener2D::InvalidateCollider(Collider2D& collider, int state)
{
    // A dropped pair stays dropped: a later rebuild that keeps contacts must not revive it as a
    // continuing one.
    for (PairTable::iterator entry = m_Pairs.begin(); entry != m_Pairs.end(); ++entry)
        if ((entry->first.first == &collider || entry->first.second == &collider) &&
            entry->second.state != kCollision2DDropped)
            entry->second.state = state;
    // Queued records are marked dropped even for a rebuild, since the mark is what stops their
    // remaining sends.
    for (Collision2D& queued : m_Queue)
        if (queued.colliderA == &collider || queued.colliderB == &collider)
            queued.state = kCollision2DDropped;
}

void CollisionListener2D::RemoveCollider(Collider2D& collider)
{
    // Erases instead of marking, because the key itself holds the collider's address.
    for (PairTable::iterator entry = m_Pairs.begin(); entry != m_Pairs.end(); ++entry)
        if (entry->first.first == &collider || entry->first.second == &collider)
            m_Pairs.erase(entry);
    // Queue entries are marked, not removed, because ReportCollisions may be walking the queue by
    // index.
    for (Collision2D& queued : m_Queue)
        if (queued.colliderA == &collider || queued.colliderB == &collider)
            queued.state = kCollision2DDropped;
}

void CollisionListener2D::RemoveRigidbody(Rigidbody2D& rigidbody)
{
    // Rigidbodies are not part of the key, so the records themselves are searched.
    for (PairTable::iterator entry = m_Pairs.begin(); entry != m_Pairs.end(); ++entry)
        if (entry->second.rigidbodyA == &rigidbody || entry->second.rigidbodyB == &rigidbody)
            m_Pairs.erase(entry);
    for (Collision2D& queued : m_Queue)
        if (queued.rigidbodyA == &rigidbody || queued.rigidbodyB == &rigidbody)
            queued.state = kCollision2DDropped;
}

void CollisionListener2D::Clear()
{
    // Forgets every pair and pending message without sending any exit.
    m_Pairs.clear();
    m_Queue.clear();
}

const Collision2D* CollisionListener2D::FindPair(Collider2D* a, Collider2D* b) const
{
    PairTable::const_iterator entry = m_Pairs.find(ColliderPair2D::Of(a, b));
    // The order of the arguments does not matter. The pointer leads into the table, so it should
    // not be held across a new contact or an erase.
    return entry != m_Pairs.end() ? &entry->second : nullptr;
}
