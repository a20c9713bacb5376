/*
 * Keeps the parallel arrays of a particle store in step: an operation on one particle or on the
 * count touches each present array, so an index means the same particle everywhere. The length of
 * position stands for the length of them all. Switching an optional attribute on creates its array
 * at the current length and fills it, and the shared visitor includes it from then on.
 * SetExternalBuffer hands out memory only to arrays present at that moment, so attributes that are
 * to use the block must be switched on first. Collision events live beside the particles in two
 * buffers, one being filled while the other is read.
 */
#include "Runtime/Particles/ParticleSystemParticles.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Particles already alive when axes are switched on get the first value; particles appended from a
// store without axes get the second.
const Vector3f kFirstAxisOfRotation(0.0f, 1.0f, 0.0f);
const Vector3f kNewParticleAxisOfRotation(0.0f, 0.0f, 1.0f);

// Visits every present per-particle array.
template <class Store, class Function>
void ForEachPresentArray(Store& store, Function&& function)
{
    function(store.position);
    function(store.velocity);
    function(store.animatedVelocity);
    if (store.usesAxisOfRotation)
        function(store.axisOfRotation);
    function(store.rotation);
    if (store.usesRotationalSpeed)
        function(store.rotationalSpeed);
    function(store.sizes);
    function(store.color);
    function(store.randomSeed);
    function(store.lifetime);
    function(store.startLifetime);
    // An accumulator beyond the count may have a stale length, so it must not be indexed or
    // resized with the others.
    for (int i = 0; i < store.numEmitAccumulators; ++i)
        function(store.emitAccumulator[i]);
}

template <class T>
void CopyInto(dynamic_array<T>& destination, size_t at, const dynamic_array<T>& source, size_t count)
{
    // memcpy needs ranges that do not overlap. With a count of 0 the pointers of empty arrays,
    // which may be null, stay out of the call.
    if (count != 0)
        std::memcpy(destination.data() + at, source.data(), count * sizeof(T));
}

template <class T>
void FillInto(dynamic_array<T>& destination, size_t at, const T& value, size_t count)
{
    std::fill(destination.data() + at, destination.data() + at + count, value);
}

// A source array that may be absent: copied when it holds the particles, else the fill value.
template <class T>
void AppendOptional(dynamic_array<T>& destination, size_t at, const dynamic_array<T>& source, bool copy,
                    const T& fill, size_t count)
{
    // When the source array is shorter than the particles to copy, the whole range gets the fill
    // value, not just the missing tail.
    if (copy && source.size() >= count)
        CopyInto(destination, at, source, count);
    else
        FillInto(destination, at, fill, count);
}

template <class T>
T* BorrowArray(dynamic_array<T>& array, uint8_t*& cursor, size_t capacity)
{
    T* first = reinterpret_cast<T*>(cursor);
    // Takes the full capacity and then drops the length to 0, so the array starts empty with its
    // room in the block. The elements consist of 4-byte fields, so the moving cursor stays aligned
    // if the block is.
    array.assign_external(first, first + capacity);
    array.resize_uninitialized(0);
    cursor += capacity * sizeof(T);
    return first;
}

}  // namespace

ParticleSystemParticles::ParticleSystemParticles() = default;

void ParticleSystemParticles::resize(size_t n)
{
    ForEachPresentArray(*this, [n](auto& array) { array.resize_uninitialized(n); });
}

void ParticleSystemParticles::element_assign(size_t dst, size_t src)
{
    // Leaves src in place, so removing a particle this way also takes a resize to one less.
    ForEachPresentArray(*this, [dst, src](auto& array) { array[dst] = array[src]; });
}

void ParticleSystemParticles::element_swap(size_t a, size_t b)
{
    ForEachPresentArray(*this, [a, b](auto& array) { std::swap(array[a], array[b]); });
}

void ParticleSystemParticles::array_append(const ParticleSystemParticles& source, size_t dstPos, bool withAxis,
                                           bool withAccumulators)
{
    if (dstPos >= size())
        return;
    // Stops at this store's end: with 10 slots, dstPos 8 and 5 source particles, only 2 are
    // copied.
    const size_t count = std::min(source.size(), size() - dstPos);
    CopyInto(position, dstPos, source.position, count);
    CopyInto(velocity, dstPos, source.velocity, count);
    CopyInto(animatedVelocity, dstPos, source.animatedVelocity, count);
    CopyInto(rotation, dstPos, source.rotation, count);
    CopyInto(sizes, dstPos, source.sizes, count);
    CopyInto(color, dstPos, source.color, count);
    CopyInto(randomSeed, dstPos, source.randomSeed, count);
    CopyInto(lifetime, dstPos, source.lifetime, count);
    CopyInto(startLifetime, dstPos, source.startLifetime, count);
    if (usesAxisOfRotation)
        AppendOptional(axisOfRotation, dstPos, source.axisOfRotation, withAxis && source.usesAxisOfRotation,
                       kNewParticleAxisOfRotation, count);
    if (usesRotationalSpeed)
        AppendOptional(rotationalSpeed, dstPos, source.rotationalSpeed, source.usesRotationalSpeed, 0.0f, count);
    for (int i = 0; i < numEmitAccumulators; ++i)
        AppendOptional(emitAccumulator[i], dstPos, source.emitAccumulator[i],
                       withAccumulators && i < source.numEmitAccumulators, 0.0f, count);
}

void ParticleSystemParticles::SetUsesAxisOfRotation()
{
    if (usesAxisOfRotation)
        return;
    usesAxisOfRotation = true;
    axisOfRotation.resize_uninitialized(size());
    FillInto(axisOfRotation, 0, kFirstAxisOfRotation, size());
}

void ParticleSystemParticles::SetUsesRotationalSpeed()
{
    if (usesRotationalSpeed)
        return;
    usesRotationalSpeed = true;
    rotationalSpeed.resize_uninitialized(size());
    FillInto(rotationalSpeed, 0, 0.0f, size());
}

void ParticleSystemParticles::SetUsesEmitAccumulator(int n)
{
    n = std::max(0, std::min(n, int(kMaxEmitAccumulators)));
    // Starts at the old count, so an array dropped and taken up again is resized and zeroed: going
    // from 2 to 1 and back to 2 does not bring the old fractions back.
    for (int i = numEmitAccumulators; i < n; ++i)
    {
        emitAccumulator[i].resize_uninitialized(size());
        FillInto(emitAccumulator[i], 0, 0.0f, size());
    }
    numEmitAccumulators = n;
}

void ParticleSystemParticles::SetUsesCollisionEvents(bool uses)
{
    if (uses == usesCollisionEvents)
        return;
    usesCollisionEvents = uses;
    if (!uses)
    {
        collisionEvents[0].clear();
        collisionEvents[1].clear();
    }
}

void ParticleSystemParticles::SetExternalBuffer(void* memory, size_t capacity)
{
    uint8_t* cursor = static_cast<uint8_t*>(memory);
    // With room for 10 particles, velocity starts at byte 120, rotation at 360 and sizes at 400,
    // or at 440 when rotational speeds are used.
    BorrowArray(position, cursor, capacity);
    BorrowArray(velocity, cursor, capacity);
    BorrowArray(animatedVelocity, cursor, capacity);
    BorrowArray(rotation, cursor, capacity);
    if (usesRotationalSpeed)
        BorrowArray(rotationalSpeed, cursor, capacity);
    BorrowArray(sizes, cursor, capacity);
    BorrowArray(color, cursor, capacity);
    BorrowArray(randomSeed, cursor, capacity);
    BorrowArray(lifetime, cursor, capacity);
    BorrowArray(startLifetime, cursor, capacity);
    if (usesAxisOfRotation)
        BorrowArray(axisOfRotation, cursor, capacity);
    for (int i = 0; i < numEmitAccumulators; ++i)
        BorrowArray(emitAccumulator[i], cursor, capacity);
}

void ParticleSystemParticles::AddCollisionEvent(const ParticleCollisionEvent& event)
{
    collisionEvents[currentCollisionEventBuffer].push_back(event);
}

void ParticleSystemParticles::SwapCollisionEventBuffers()
{
    // The buffer just filled stays readable through GetCollisionEventsToSend until the next swap,
    // which empties it.
    currentCollisionEventBuffer = (currentCollisionEventBuffer + 1) % 2;
    collisionEvents[currentCollisionEventBuffer].resize_uninitialized(0);
}

void ParticleSystemParticles::SortCollisionEvents()
{
    // Sorts the buffer being filled, so it has to run before the swap for the events to send to be
    // in order.
    dynamic_array<ParticleCollisionEvent>& events = collisionEvents[currentCollisionEventBuffer];
    std::sort(events.begin(), events.end(), [](const ParticleCollisionEvent& a, const ParticleCollisionEvent& b) {
        return a.bodyInstanceID < b.bodyInstanceID;
    });
}
