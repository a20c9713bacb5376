/*
 * Gives new particles their start values and opens each simulation step with gravity. Start fills
 * slots that already exist, while StartProcedural appends a recorded batch and keeps just the
 * particles that outlive their age; both go through DrawStartValues and then InitializeParticle.
 * These two share one generator, so the order of calls decides which values a particle gets, and
 * ResetSeed restarts that sequence.
 */
#include "Runtime/Particles/InitialModule.h"

#include <algorithm>

#include "Runtime/Core/Math/InvertMatrix3x3.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystemHost.h"

namespace {

// Compared with a squared length: a gravity step shorter than about 0.0001 units per second is not
// applied.
const float kMinGravityStepSquared = 9.99999905e-09f;
const Vector3f kStartDirection(0.0f, 0.0f, 1.0f);
const Vector3f kNewAxisOfRotation(0.0f, 0.0f, 1.0f);

// With moveWithTransform the particles live in the system's local space, where the emitter sits at
// the origin unrotated, hence the identity.
Matrix4x4f ProceduralEmitterMatrix(const ParticleSystemMainSettings& mainSettings,
                                   const ParticleSystemRunState& state)
{
    if (!mainSettings.moveWithTransform)
        return state.localToWorld;
    Matrix4x4f identity;
    identity.SetIdentity();
    return identity;
}

}  // namespace

InitialModule::InitialModule() : ParticleSystemModule(true), random(0) {}

void InitialModule::ResetSeed(const ParticleSystemMainSettings& mainSettings)
{
    const uint32_t seed = mainSettings.randomSeed != 0 ? mainSettings.randomSeed : NextParticleSystemSeed();
    random.SetSeed(seed);
}

InitialModule::StartDraw InitialModule::DrawStartValues(float normalizedTime)
{
    // One draw feeds all four values. Colour takes bits 15 to 22 (0x7F8000 gives 255), while size,
    // lifetime and rotation share r, so between two limits they vary together. A separate draw for
    // one of them would shift the sequence for all later particles.
    const uint32_t v = random.Get();
    const uint8_t colorFactor = uint8_t((v >> 15) & 0xFFu);
    const float r = Rand::ToFloat(v);
    StartDraw draw;
    draw.color = startColor.Evaluate(normalizedTime, colorFactor);
    draw.size = startSize.Evaluate(normalizedTime, r);
    draw.life = AtLeast(startLifetime.Evaluate(normalizedTime, r), 0.0f);
    draw.rotation = startRotation.Evaluate(normalizedTime, r);
    return draw;
}

void InitialModule::InitializeParticle(ParticleSystemParticles& particles, size_t i, const StartDraw& draw,
                                       const Matrix4x4f& emitterMatrix, float lifetime)
{
    particles.color[i] = draw.color;
    particles.rotation[i] = draw.rotation;
    particles.position[i] = emitterMatrix.GetPosition();
    particles.velocity[i] = emitterMatrix.MultiplyVector3(kStartDirection);
    particles.animatedVelocity[i] = Vector3f::zero;
    // The time left and the full lifetime differ for a batch particle that is born already aged;
    // normalised age needs both.
    particles.lifetime[i] = lifetime;
    particles.startLifetime[i] = draw.life;
    particles.sizes[i] = AtLeast(draw.size, 0.0f);
    if (particles.usesRotationalSpeed)
        particles.rotationalSpeed[i] = 0.0f;
    // The second draw, taken after DrawStartValues. A batch particle that is already dead never
    // gets here and uses up one draw only.
    particles.randomSeed[i] = random.Get();
    if (particles.usesAxisOfRotation)
        particles.axisOfRotation[i] = kNewAxisOfRotation;
    for (int a = 0; a < particles.numEmitAccumulators; ++a)
        particles.emitAccumulator[a][i] = 0.0f;
}

void InitialModule::Start(const ParticleSystemMainSettings& mainSettings, const ParticleSystemRunState&,
                          ParticleSystemParticles& particles, const Matrix4x4f& emitterMatrix, size_t fromIndex,
                          float t)
{
    const float normalizedTime = t / mainSettings.lengthInSec;
    const size_t count = particles.size();
    for (size_t i = fromIndex; i < count; ++i)
    {
        const StartDraw draw = DrawStartValues(normalizedTime);
        InitializeParticle(particles, i, draw, emitterMatrix, draw.life);
    }
}

void InitialModule::StartProcedural(const ParticleSystemMainSettings& mainSettings,
                                    const ParticleSystemRunState& state, ParticleSystemParticles& particles,
                                    const EmissionBatch& batch)
{
    const Matrix4x4f emitterMatrix = ProceduralEmitterMatrix(mainSettings, state);
    const float normalizedTime = batch.t / mainSettings.lengthInSec;
    // Room for the whole batch; the store shrinks to the particles still alive.
    size_t next = particles.size();
    particles.resize(next + batch.count);
    for (uint32_t k = 0; k < batch.count; ++k)
    {
        const StartDraw draw = DrawStartValues(normalizedTime);
        // The first rateCount particles are spread over time, the rest share the batch's age. With
        // age 0.1, remainder 0.5 and interval 0.2, k = 1 is 0.1 + 1.5 * 0.2 = 0.4 old; a drawn
        // life of 0.3 would leave -0.1, so it is dropped.
        const float age =
            k < batch.rateCount ? batch.age + (float(k) + batch.remainder) * batch.stepInterval : batch.age;
        const float remaining = draw.life - age;
        // Only a kept particle advances next, so the survivors stay contiguous and the final
        // resize cuts off the unused tail.
        if (remaining >= 0.0f)
            InitializeParticle(particles, next++, draw, emitterMatrix, remaining);
    }
    particles.resize(next);
}

void InitialModule::Update(const ParticleSystemMainSettings& mainSettings, const ParticleSystemRunState& state,
                           ParticleSystemParticles& particles, size_t from, size_t to, float dt) const
{
    const Vector3f gravityStep = GetGravity(mainSettings, state) * dt;
    if (SqrMagnitude(gravityStep) >= kMinGravityStepSquared)
    {
        for (size_t i = from; i < to; ++i)
            particles.velocity[i] += gravityStep;
    }
    // Runs even when gravity is skipped: these fields hold one step's contributions and would
    // otherwise pile up from step to step.
    for (size_t i = from; i < to; ++i)
        particles.animatedVelocity[i] = Vector3f::zero;
    if (particles.usesRotationalSpeed)
    {
        for (size_t i = from; i < to; ++i)
            particles.rotationalSpeed[i] = 0.0f;
    }
}

Vector3f InitialModule::GetGravity(const ParticleSystemMainSettings& mainSettings,
                                   const ParticleSystemRunState& state) const
{
    Vector3f gravity;
    if (!GetParticlePhysicsGravity(gravity))
        return Vector3f::zero;
    gravity *= gravityModifier;
    // Physics gravity is a world-space vector, so particles kept in local space need it turned by
    // the inverse of the system's matrix.
    if (mainSettings.moveWithTransform)
    {
        // The particles' affine inverse: axes too small to invert give no gravity.
        Matrix4x4f toLocal;
        InvertMatrix3x3(state.localToWorld, toLocal);
        gravity = toLocal.MultiplyVector3(gravity);
    }
    return gravity;
}

void InitialModule::CheckConsistency()
{
    // Each scalar is clamped before its curve's caches are rebuilt, so the rebuild sees the final
    // value.
    startLifetime.scalar = ClampNumber(startLifetime.scalar, kMinStartLifetime, kMaxStartLifetime);
    startLifetime.RebuildCaches();
    startSize.scalar = AtLeast(startSize.scalar, 0.0f);
    startSize.RebuildCaches();
    maxNumParticles = ClampNumber(maxNumParticles, 0, kParticleSystemMaxParticles);
}
