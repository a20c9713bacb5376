// The structure-of-arrays particle store: optional arrays, kills by swap, appending a staging
// store, borrowed memory and the double-buffered collision events.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Particles/ParticleSystemParticles.h"

namespace {

// Fills particle i's every present array with values made from `tag`.
void Tag(ParticleSystemParticles& particles, size_t i, float tag)
{
    // The tag goes into x of position, y of velocity and z of animatedVelocity, so with a non-zero
    // tag a mix-up of the three cannot compare equal. The store must already be sized past i,
    // since nothing here grows it.
    particles.position[i] = Vector3f(tag, 0.0f, 0.0f);
    particles.velocity[i] = Vector3f(0.0f, tag, 0.0f);
    particles.animatedVelocity[i] = Vector3f(0.0f, 0.0f, tag);
    particles.rotation[i] = tag;
    particles.sizes[i] = tag;
    particles.color[i] = ColorRGBA32(uint8_t(tag), 0, 0, 255);
    particles.randomSeed[i] = uint32_t(tag);
    particles.lifetime[i] = tag;
    particles.startLifetime[i] = tag * 2.0f;
    if (particles.usesAxisOfRotation)
        particles.axisOfRotation[i] = Vector3f(tag, tag, 0.0f);
    if (particles.usesRotationalSpeed)
        particles.rotationalSpeed[i] = -tag;
    // Adding the index tells the accumulators apart: tag 3 gives 3 in the first and 4 in the
    // second. Arrays beyond numEmitAccumulators are left alone because they may still have an
    // older, shorter length.
    for (int a = 0; a < particles.numEmitAccumulators; ++a)
        particles.emitAccumulator[a][i] = tag + float(a);
}

// Reads back what Tag wrote by the same formulas, so a change to one needs the same change in the
// other. The comparisons are exact, which suits the small whole numbers used as tags.
void ExpectTagged(const ParticleSystemParticles& particles, size_t i, float tag)
{
    EXPECT_EQ(Vector3f(tag, 0.0f, 0.0f), particles.position[i]);
    EXPECT_EQ(Vector3f(0.0f, tag, 0.0f), particles.velocity[i]);
    EXPECT_EQ(Vector3f(0.0f, 0.0f, tag), particles.animatedVelocity[i]);
    EXPECT_EQ(tag, particles.rotation[i]);
    EXPECT_EQ(tag, particles.sizes[i]);
    EXPECT_EQ(uint8_t(tag), particles.color[i].r);
    EXPECT_EQ(uint32_t(tag), particles.randomSeed[i]);
    EXPECT_EQ(tag, particles.lifetime[i]);
    EXPECT_EQ(tag * 2.0f, particles.startLifetime[i]);
    if (particles.usesAxisOfRotation)
    {
        EXPECT_EQ(Vector3f(tag, tag, 0.0f), particles.axisOfRotation[i]);
    }
    if (particles.usesRotationalSpeed)
    {
        EXPECT_EQ(-tag, particles.rotationalSpeed[i]);
    }
    for (int a = 0; a < particles.numEmitAccumulators; ++a)
        EXPECT_EQ(tag + float(a), particles.emitAccumulator[a][i]);
}

// Every present array has the particle count; absent ones are empty.
void ExpectConsistent(const ParticleSystemParticles& particles)
{
    const size_t n = particles.size();
    EXPECT_EQ(n, particles.velocity.size());
    EXPECT_EQ(n, particles.animatedVelocity.size());
    EXPECT_EQ(n, particles.rotation.size());
    EXPECT_EQ(n, particles.sizes.size());
    EXPECT_EQ(n, particles.color.size());
    EXPECT_EQ(n, particles.randomSeed.size());
    EXPECT_EQ(n, particles.lifetime.size());
    EXPECT_EQ(n, particles.startLifetime.size());
    EXPECT_EQ(particles.usesAxisOfRotation ? n : 0, particles.axisOfRotation.size());
    EXPECT_EQ(particles.usesRotationalSpeed ? n : 0, particles.rotationalSpeed.size());
    for (int a = 0; a < particles.numEmitAccumulators; ++a)
        EXPECT_EQ(n, particles.emitAccumulator[a].size());
}

// The store passes through the sizes 3, 5, 7 and 0, so an array's length tells which resize last
// reached it.
TEST(ParticleStorage, OptionalArraysExistOnlyWhileUsed)
{
    ParticleSystemParticles particles;
    particles.resize(3);
    ExpectConsistent(particles);
    EXPECT_TRUE(particles.axisOfRotation.empty());
    // Switched on with three particles already there, the arrays must be sized and filled at once:
    // the values are read before the next resize.
    particles.SetUsesAxisOfRotation();
    particles.SetUsesRotationalSpeed();
    particles.SetUsesEmitAccumulator(2);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(Vector3f(0.0f, 1.0f, 0.0f), particles.axisOfRotation[i]);
        EXPECT_EQ(0.0f, particles.rotationalSpeed[i]);
        EXPECT_EQ(0.0f, particles.emitAccumulator[1][i]);
    }
    particles.resize(5);
    ExpectConsistent(particles);

    // One accumulator after two: both arrays stay, only the first is kept in step.
    particles.SetUsesEmitAccumulator(1);
    EXPECT_EQ(1, particles.numEmitAccumulators);
    particles.resize(7);
    EXPECT_EQ(7u, particles.emitAccumulator[0].size());
    EXPECT_EQ(5u, particles.emitAccumulator[1].size());
    // Taking it up again zero-fills it for every particle.
    particles.emitAccumulator[1][0] = 3.0f;
    // The 3 just written into the idle array would expose a reused value, and the array must also
    // grow from 5 to 7 to match the particle count.
    particles.SetUsesEmitAccumulator(2);
    ExpectConsistent(particles);
    EXPECT_EQ(0.0f, particles.emitAccumulator[1][0]);

    // Emptying keeps the storage.
    const size_t capacity = particles.position.capacity();
    particles.resize(0);
    EXPECT_TRUE(particles.empty());
    EXPECT_EQ(capacity, particles.position.capacity());
}

// Slots by tag: 1 2 3 4 at the start, 3 2 1 4 after the swap, 3 4 1 after the first kill and 3 4
// after the second. With the optional arrays on, ExpectTagged also notices one that an operation
// left behind.
TEST(ParticleStorage, KillsAndSwapsMoveWholeParticles)
{
    ParticleSystemParticles particles;
    particles.SetUsesAxisOfRotation();
    particles.SetUsesRotationalSpeed();
    particles.SetUsesEmitAccumulator(2);
    particles.resize(4);
    for (size_t i = 0; i < 4; ++i)
        Tag(particles, i, float(i + 1));
    particles.element_swap(0, 2);
    ExpectTagged(particles, 0, 3.0f);
    ExpectTagged(particles, 2, 1.0f);
    // A kill copies the last particle into the slot and shrinks; the last one onto itself.
    particles.element_assign(1, 3);
    // The copy has to come before the resize, because slot 3 no longer exists once the store has
    // shrunk.
    particles.resize(3);
    ExpectTagged(particles, 1, 4.0f);
    particles.element_assign(2, 2);
    particles.resize(2);
    ExpectTagged(particles, 0, 3.0f);
    ExpectTagged(particles, 1, 4.0f);
    ExpectConsistent(particles);
}

TEST(ParticleStorage, AppendingAStoreFillsWhatTheSourceLacks)
{
    ParticleSystemParticles staging;
    staging.resize(2);
    Tag(staging, 0, 10.0f);
    Tag(staging, 1, 11.0f);

    ParticleSystemParticles main;
    main.resize(1);
    Tag(main, 0, 1.0f);
    main.SetUsesAxisOfRotation();
    main.SetUsesRotationalSpeed();
    main.SetUsesEmitAccumulator(1);
    // One particle is there and two are to come, so the store is sized to 3 first and the append
    // then fills from slot 1.
    main.resize(3);
    main.array_append(staging, 1, true, true);
    ExpectConsistent(main);
    for (size_t i = 1; i < 3; ++i)
    {
        EXPECT_EQ(staging.position[i - 1], main.position[i]);
        EXPECT_EQ(staging.startLifetime[i - 1], main.startLifetime[i]);
        // The append's default axis is (0, 0, 1), unlike the (0, 1, 0) that SetUsesAxisOfRotation
        // gives to particles already there, so this value shows that the append wrote it.
        EXPECT_EQ(Vector3f(0.0f, 0.0f, 1.0f), main.axisOfRotation[i]);
        EXPECT_EQ(0.0f, main.rotationalSpeed[i]);
        EXPECT_EQ(0.0f, main.emitAccumulator[0][i]);
    }

    // With both stores holding them, axes and accumulators are copied when asked for.
    staging.SetUsesAxisOfRotation();
    staging.SetUsesEmitAccumulator(1);
    Tag(staging, 0, 20.0f);
    main.resize(4);
    main.array_append(staging, 2, true, true);
    EXPECT_EQ(Vector3f(20.0f, 20.0f, 0.0f), main.axisOfRotation[2]);
    EXPECT_EQ(20.0f, main.emitAccumulator[0][2]);
    // The same slots are written again: the 20s from the previous append must give way to the
    // defaults.
    main.array_append(staging, 2, false, false);
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 1.0f), main.axisOfRotation[2]);
    EXPECT_EQ(0.0f, main.emitAccumulator[0][2]);
}

TEST(ParticleStorage, BorrowedMemoryIsUsedUntilItIsOutgrown)
{
    const size_t capacity = 8;
    // Room for the largest layout, with the optional arrays in use. Declared before the store, the
    // vector is destroyed after it, so the borrowed memory outlives its user.
    std::vector<uint8_t> block(capacity * ParticleSystemParticles::kMaxBytesPerParticle);
    ParticleSystemParticles particles;
    particles.SetUsesAxisOfRotation();
    particles.SetUsesRotationalSpeed();
    particles.SetUsesEmitAccumulator(2);
    particles.SetExternalBuffer(block.data(), capacity);
    EXPECT_TRUE(particles.empty());
    particles.resize(capacity);
    ExpectConsistent(particles);
    // The arrays lie one after the other in the block, in their documented order.
    const uint8_t* base = block.data();
    EXPECT_EQ(static_cast<const void*>(base), particles.position.data());
    // Offsets grow with the capacity, not with the current size. Three vectors of 12 bytes per
    // particle put rotation at byte 8 * 36 = 288; sizes starts 8 bytes per particle later, at 8 *
    // 44 = 352.
    EXPECT_EQ(static_cast<const void*>(base + capacity * 36), particles.rotation.data());
    EXPECT_EQ(static_cast<const void*>(base + capacity * 44), particles.sizes.data());
    EXPECT_EQ(static_cast<const void*>(base + capacity * 64), particles.axisOfRotation.data());
    EXPECT_EQ(static_cast<const void*>(base + capacity * 80), particles.emitAccumulator[1].data());
    for (size_t i = 0; i < capacity; ++i)
        Tag(particles, i, float(i));
    // Growing past the block copies into owned memory and leaves the block as it was.
    particles.resize(capacity + 1);
    EXPECT_NE(static_cast<const void*>(base), particles.position.data());
    for (size_t i = 0; i < capacity; ++i)
        ExpectTagged(particles, i, float(i));
    // Position is the first array in the block, so the old memory can be read as vectors; entry 7
    // still holds what Tag gave the last particle.
    EXPECT_EQ(Vector3f(7.0f, 0.0f, 0.0f), reinterpret_cast<const Vector3f*>(base)[7]);
}

TEST(ParticleStorage, CollisionEventsAreDoubleBufferedAndSortedByBody)
{
    ParticleSystemParticles particles;
    particles.SetUsesCollisionEvents(true);
    for (int body : {7, 3, 9, 3})
        particles.AddCollisionEvent(ParticleCollisionEvent{Vector3f(), Vector3f(), Vector3f(), body + 100, body});
    particles.SortCollisionEvents();
    const dynamic_array<ParticleCollisionEvent>& current = particles.GetCurrentCollisionEvents();
    ASSERT_EQ(4u, current.size());
    EXPECT_EQ(3, current[0].bodyInstanceID);
    EXPECT_EQ(3, current[1].bodyInstanceID);
    // The sorted order is 3, 3, 7, 9: two events with one body stay two entries, next to each
    // other.
    EXPECT_EQ(9, current[3].bodyInstanceID);
    // The frame's end makes the filled buffer the one to send and starts an empty one.
    particles.SwapCollisionEventBuffers();
    EXPECT_EQ(4u, particles.GetCollisionEventsToSend().size());
    EXPECT_TRUE(particles.GetCurrentCollisionEvents().empty());
    // One event, not five, must arrive after the second swap: the buffer that held the four has to
    // be empty when it is taken up for filling again.
    particles.AddCollisionEvent(ParticleCollisionEvent{Vector3f(), Vector3f(), Vector3f(), 1, 1});
    particles.SwapCollisionEventBuffers();
    EXPECT_EQ(1u, particles.GetCollisionEventsToSend().size());
    EXPECT_TRUE(particles.GetCurrentCollisionEvents().empty());
    // Turning them off frees both buffers.
    particles.SetUsesCollisionEvents(false);
    // Capacity is checked, not size, since a merely emptied buffer could keep its storage.
    EXPECT_EQ(0u, particles.GetCollisionEventsToSend().capacity());
    EXPECT_EQ(0u, particles.GetCurrentCollisionEvents().capacity());
}

// lifetime is the time left, so particle 0 has the age (2 - 0.5) / 2 = 0.75. With a start lifetime
// of 0 the same division would give NaN for particle 1 (0 / 0) and infinity for particle 2 (0.01 /
// 0), hence the fixed result 1.
TEST(ParticleStorage, NormalizedAgeOfAParticleBornWithoutLifetimeIsOne)
{
    ParticleSystemParticles particles;
    particles.resize(3);
    particles.startLifetime[0] = 2.0f;
    particles.lifetime[0] = 0.5f;
    particles.startLifetime[1] = 0.0f;
    particles.lifetime[1] = 0.0f;
    particles.startLifetime[2] = 0.0f;
    particles.lifetime[2] = -0.01f;
    EXPECT_EQ(0.75f, particles.GetNormalizedAge(0));
    EXPECT_EQ(1.0f, particles.GetNormalizedAge(1));
    EXPECT_EQ(1.0f, particles.GetNormalizedAge(2));
}

}  // namespace
