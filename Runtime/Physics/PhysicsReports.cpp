// Recording of the kit's reports during a step.
#include "Runtime/Physics/PhysicsReports.h"

#include <cstring>

#include "Platform/PhysX/NxActor.h"
#include "Platform/PhysX/NxShape.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/Rigidbody.h"

namespace {
/// Words of a shape pointer in the stream (64-bit pointers here).
const uint32_t kPointerWords = 2;

// The low word comes first: words 0x00001000 and 0x00000002 make the address 0x200001000. A null
// shape pointer gives a null collider.
Collider* ColliderOfWords(const uint32_t* words)
{
    const uint64_t bits = uint64_t(words[0]) | (uint64_t(words[1]) << 32);
    NxShape* shape = reinterpret_cast<NxShape*>(uintptr_t(bits));
    return shape != nullptr ? static_cast<Collider*>(shape->userData) : nullptr;
}

// Reinterprets the bits instead of converting the number: 0x3F800000 becomes 1.0, not
// 1065353216.0. The copy through memcpy keeps this clear of the aliasing rules that a pointer cast
// would break.
float FloatOfWord(uint32_t word)
{
    float value;
    std::memcpy(&value, &word, sizeof(value));
    return value;
}

// A stand-by answer for a whole actor: onContactNotify starts from it and replaces it once the
// contact points name the collider that touched. Null for a missing actor or one without shapes.
Collider* FirstCollider(NxActor* actor)
{
    return actor != nullptr && actor->getNbShapes() > 0 ? static_cast<Collider*>(actor->getShapes()[0]->userData)
                                                        : nullptr;
}
}  // namespace

// Walks three nested levels: shape pairs, their normal patches and the patches' points. One pair
// with one patch and one point, without extra words, takes 1 + 5 + 4 + 4 = 14 words. The list is
// not cleared first, and points read before a failure stay in it.
bool ReadContactStream(const uint32_t* stream, uint32_t size, std::vector<ContactPoint>& contacts)
{
    uint32_t at = 0;
    // Every advance of at follows a check for as many words, so at never passes size and the
    // unsigned subtraction cannot wrap. A null stream fails the first check.
    auto has = [&](uint32_t words) { return stream != nullptr && words <= size - at; };
    if (!has(1))
        return false;
    const uint32_t shapePairs = stream[at++];
    for (uint32_t pair = 0; pair < shapePairs; ++pair)
    {
        if (!has(2 * kPointerWords + 1))
            return false;
        Collider* colliders[2] = {ColliderOfWords(stream + at), ColliderOfWords(stream + at + kPointerWords)};
        at += 2 * kPointerWords;
        // One word holds both values: 0x00010003 means 3 patches with flag bit 1 set.
        const uint32_t patches = stream[at] & 0xFFFF;
        const uint32_t flags = stream[at] >> 16;
        ++at;
        if (flags & NX_CONTACT_FIRST_SHAPE_DELETED)
            colliders[0] = nullptr;
        if (flags & NX_CONTACT_SECOND_SHAPE_DELETED)
            colliders[1] = nullptr;
        for (uint32_t patch = 0; patch < patches; ++patch)
        {
            if (!has(4))
                return false;
            const Vector3f normal(FloatOfWord(stream[at]), FloatOfWord(stream[at + 1]), FloatOfWord(stream[at + 2]));
            const uint32_t points = stream[at + 3];
            at += 4;
            for (uint32_t point = 0; point < points; ++point)
            {
                if (!has(4))
                    return false;
                ContactPoint contact;
                contact.thisCollider = colliders[0];
                contact.otherCollider = colliders[1];
                contact.point = Vector3f(FloatOfWord(stream[at]), FloatOfWord(stream[at + 1]), FloatOfWord(stream[at + 2]));
                contact.normal = normal;
                const uint32_t separation = stream[at + 3];
                at += 4;
                // A point's size varies, and a wrong count here would misread everything after it.
                // With both flags set and the separation's top bit set, 1 + 2 = 3 more words
                // follow, so the point spans 7 words in all.
                uint32_t extra = (flags & NX_CONTACT_POINT_EXTRA_WORD) ? 1 : 0;
                if (flags & NX_CONTACT_FEATURE_INDICES)
                    extra += (separation & 0x80000000u) ? 2 : 1;
                if (!has(extra))
                    return false;
                at += extra;
                // Added only after the point's last word is known to fit, so a cut-off point is
                // never listed.
                contacts.push_back(contact);
            }
        }
    }
    return true;
}

void TriggerMessage::onTrigger(NxShape& triggerShape, NxShape& otherShape, uint32_t status)
{
    TriggerEvent event;
    event.status = status;
    event.trigger = static_cast<Collider*>(triggerShape.userData);
    event.other = static_cast<Collider*>(otherShape.userData);
    m_Events.push_back(event);
}

void ContactMessage::onContactNotify(NxContactPair& pair, uint32_t events)
{
    // Filled in place to spare copying the contact list; the reference holds because nothing else
    // is appended before the method returns.
    m_Events.emplace_back();
    Collision& record = m_Events.back();
    record.events = events;
    for (int side = 0; side < 2; ++side)
    {
        NxActor* actor = pair.actors[side];
        record.rigidbodies[side] = actor != nullptr ? static_cast<Rigidbody*>(actor->userData) : nullptr;
        record.colliders[side] = FirstCollider(actor);
    }
    record.normalForce = pair.sumNormalForce;
    record.frictionForce = pair.sumFrictionForce;
    const Vector3f first = pair.actors[0] != nullptr && pair.actors[0]->isDynamic() ? pair.actors[0]->getLinearVelocity() : Vector3f();
    const Vector3f second = pair.actors[1] != nullptr && pair.actors[1]->isDynamic() ? pair.actors[1]->getLinearVelocity() : Vector3f();
    record.relativeVelocity = first - second;
    if (!ReadContactStream(pair.stream, pair.streamSize, record.contacts))
        ErrorString("A contact report's stream ended before its contents; the rest of it was ignored.");
    // The colliders that touched name the collision: a body of several colliders names the one in
    // contact rather than its first.
    if (!record.contacts.empty())
    {
        // A null collider in the first contact leaves the actor's first collider standing.
        if (record.contacts[0].thisCollider != nullptr)
            record.colliders[0] = record.contacts[0].thisCollider;
        if (record.contacts[0].otherCollider != nullptr)
            record.colliders[1] = record.contacts[0].otherCollider;
    }
}

bool BrokenJointMessage::onJointBreak(float breakingImpulse, NxJoint& brokenJoint)
{
    BrokenJointEvent event;
    event.impulse = breakingImpulse;
    if (Joint* joint = static_cast<Joint*>(brokenJoint.userData))
    {
        // The component lets go of the kit joint before the return value tells the kit to release
        // it. The event keeps an ID instead of a pointer, so it cannot dangle if the component is
        // destroyed before the list is handled.
        joint->ForgetBrokenKitJoint();
        event.jointInstanceID = joint->GetInstanceID();
    }
    m_Events.push_back(event);
    return true;
}
