/*
 * Simulates the older emitter, animator and collider components on the CPU.
 * UpdateLegacyParticleEmitters walks a process-wide ring of active emitters; each one emits, then
 * hands its particle array and a summary to the animator and the collider on the same game object,
 * and at last queues its renderer. The summary carries sizes, bounds and emission state from stage
 * to stage, so the order matters: the collider steps back along the movement the animator has just
 * made. Collision messages can destroy objects midway, so objects are looked up again by instance
 * ID after them.
 */
#include "Runtime/Particles/LegacyParticles.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/Math/Rand.h"
#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/MinMaxGradient.h"
#include "Runtime/Particles/ParticleSystemHost.h"

namespace {

// At or below this dt the emitter takes 1 as the inverse, which keeps a tiny frame from blowing up
// the inherited velocity.
const float kMinInverseDeltaTime = 0.00001f;
const float kMaxLifetime = 1e20f;
/// The delay DestroyObjectDelayed takes for "at the end of the frame".
const float kAutodestructDelay = -100.0f;
const float kMinCollisionMovement = 0.00001f;
/// A bounced particle sits this many sizes off the surface.
const float kCollisionSeparation = 0.51f;
/// Just below the last colour slot, so that the blend stays inside it.
const float kColorSlotEpsilon = 0.00001f;
/// Rounds a capacity up (one short of 1, as a float).
const double kRoundUp = 0.99999994;

/// The sentinel of the emitter list: a ring through every listed emitter.
struct EmitterList {
    // Null means an empty ring; otherwise the last emitter is first->m_ListPrev.
    ParticleEmitter* first = nullptr;
};
EmitterList s_Emitters;

/// Generator E of emission and A of the animators, seeded once for the whole process.
Rand& EmissionRandom()
{
    static Rand s_Random(5);
    return s_Random;
}

// Separate from the emission generator, so the animators' three draws per particle do not shift
// what emitters draw. All animators share it, so update order affects the values.
Rand& AnimatorRandom()
{
    static Rand s_Random(2);
    return s_Random;
}

void ExtendBounds(EmitterParticleSummary& summary, const Vector3f& p)
{
    summary.boundsMin = Vector3f(std::min(summary.boundsMin.x, p.x), std::min(summary.boundsMin.y, p.y),
                                 std::min(summary.boundsMin.z, p.z));
    summary.boundsMax = Vector3f(std::max(summary.boundsMax.x, p.x), std::max(summary.boundsMax.y, p.y),
                                 std::max(summary.boundsMax.z, p.z));
}

// Removes particle i: the last one takes its slot.
void RemoveParticle(LegacyParticleArray& particles, size_t i)
{
    // Constant time, but it changes the order of the particles. The caller must look at slot i
    // again without advancing, since it now holds another particle.
    particles[i] = particles.back();
    particles.resize_uninitialized(particles.size() - 1);
}

Transform* TransformOf(Component& component)
{
    GameObject* gameObject = component.GetGameObject();
    return gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
}

}  // namespace

ParticleEmitter::ParticleEmitter(MemoryLabel label) : Component(label), particles(kMemParticles) {}

ParticleEmitter::~ParticleEmitter()
{
    // The ring holds raw pointers, so an emitter must unlink itself before its memory goes.
    RemoveFromEmitterList();
}

void ParticleEmitter::AddToEmitterList()
{
    if (IsInEmitterList())
        return;
    if (s_Emitters.first == nullptr)
    {
        m_ListPrev = m_ListNext = this;
        s_Emitters.first = this;
        return;
    }
    // Appends at the end of the ring, between the last emitter and the first. The old last is read
    // before any link changes.
    ParticleEmitter* last = s_Emitters.first->m_ListPrev;
    m_ListPrev = last;
    m_ListNext = s_Emitters.first;
    last->m_ListNext = this;
    s_Emitters.first->m_ListPrev = this;
}

void ParticleEmitter::RemoveFromEmitterList()
{
    if (!IsInEmitterList())
        return;
    // An emitter that is its own neighbour is the only one, so the ring becomes empty; otherwise
    // first must move on before this one is unlinked.
    if (m_ListNext == this)
        s_Emitters.first = nullptr;
    else
    {
        if (s_Emitters.first == this)
            s_Emitters.first = m_ListNext;
        m_ListPrev->m_ListNext = m_ListNext;
        m_ListNext->m_ListPrev = m_ListPrev;
    }
    m_ListPrev = m_ListNext = nullptr;
}

void ParticleEmitter::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && gameObject->IsActive())
        AddToEmitterList();
}

void ParticleEmitter::Deactivate(int mode)
{
    Super::Deactivate(mode);
    RemoveFromEmitterList();
}

void ParticleEmitter::Update(float dt)
{
    GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || !gameObject->IsActive() || !enabled)
        return;
    // Start values for the later stages; the animator raises maxSizeGrown when the particles grow.
    summary.maxSize = summary.maxSizeGrown = sizeMax;
    summary.lifetimeMaxClamped = std::min(std::max(lifetimeMax, 0.0f), kMaxLifetime);
    summary.worldSpace = simulateInWorldSpace;
    if (emitting)
        summary.hasEmitted = true;
    summary.emittingNow = emitting;

    // Kept as a number because the game object may be destroyed during this update, and its
    // pointer could not be tested afterwards.
    const int32_t gameObjectID = gameObject->GetInstanceID();
    ParticleAnimator* animator =
        static_cast<ParticleAnimator*>(gameObject->QueryComponentOfClass(ParticleAnimator::kClassID));
    // A one-shot emitter refills whenever it is empty. With its end pending it must stay empty, or
    // the animator would never see the empty array that triggers the destruction.
    if (emitting && !(animator != nullptr && emitOnce && particles.empty() && animator->IsAutodestructPending(summary)))
        Emit(dt);
    if (animator != nullptr)
    {
        animator->Update(particles, summary, dt);
        // The animator may have scheduled the game object's end; it goes at the end of the frame.
        if (InstanceIDMap::Lookup(gameObjectID) == nullptr)
            return;
    }
    if (WorldParticleCollider* collider =
            static_cast<WorldParticleCollider*>(gameObject->QueryComponentOfClass(WorldParticleCollider::kClassID)))
        collider->Update(particles, summary, dt);
    // Collision handlers may have destroyed the game object, and this emitter with it, so no
    // member is touched before this test.
    if (InstanceIDMap::Lookup(gameObjectID) == nullptr)
        return;
    if (Renderer* renderer = static_cast<Renderer*>(gameObject->QueryComponentOfClass(LegacyParticleRenderer::kClassID)))
        renderer->QueueSceneUpdate(true);
}

void ParticleEmitter::Emit(float dt)
{
    // In double precision: in float, 16250 + 0.99999994 is 16251 and the cap would be passed.
    const double reserveLimit = double(kMaxLegacyParticles);
    // Continuous emission needs room for rate times lifetime, rounded up: 5 per second living 2.5
    // s is 12.5, so 13. A one-shot burst takes its count rounded to the nearest.
    const int reserve = emitOnce ? int(std::min(reserveLimit, double(emissionRateMax)) + 0.5)
                                 : int(std::min(reserveLimit, double(emissionRateMax) * double(lifetimeMax)) + kRoundUp);
    if (reserve > 0 && particles.capacity() < size_t(reserve))
        particles.reserve(size_t(reserve));

    const float r = EmissionRandom().GetFloat();
    // The blend runs backwards, r = 0 giving the maximum: limits 10 and 20 with r = 0.25 give 2.5
    // + 15 = 17.5.
    float rate = emissionRateMin * r + emissionRateMax * (1.0f - r);
    if (float(reserve) < rate)
        rate = float(reserve);

    int count = 0;
    if (!emitOnce)
    {
        // The fraction is carried over so that low rates still emit. At 50 per second and dt
        // 0.03125, 1.5625 emits 1 and keeps 0.5625; the next frame reaches 2.125, emits 2 and
        // keeps 0.125.
        const float accumulated = rate * dt + emissionAccumulator;
        count = int(accumulated);
        emissionAccumulator = accumulated - float(count);
    }
    else if (particles.empty())
        count = int(rate + 0.5f);
    // Capacity is the limit on live particles. What does not fit is dropped, not carried, because
    // the accumulator has already given it up.
    count = std::min(count, int(particles.capacity() - particles.size()));

    Transform* transform = TransformOf(*this);
    if (simulateInWorldSpace && transform != nullptr)
    {
        // Shifted on every call, even when nothing is emitted, so that the difference of the two
        // positions spans one frame's movement and not the whole pause since the last particle.
        previousPosition = position;
        position = transform->GetPosition();
    }
    else
        position = previousPosition = Vector3f(0.0f, 0.0f, 0.0f);
    if (count > 0)
        EmitParticles(count, dt > kMinInverseDeltaTime ? 1.0f / dt : 1.0f);
}

void ParticleEmitter::EmitParticles(int count, float inverseDt)
{
    if (count <= 0)
        return;
    // Must come before the emission frame is computed: with both positions equal, a stale position
    // cannot turn into a burst of inherited velocity.
    if (positionsNeedReset)
    {
        ResetPositions();
        positionsNeedReset = false;
    }
    const size_t old = particles.size();
    const size_t newSize = std::min(old + size_t(count), size_t(kMaxLegacyParticles));
    if (newSize == old)
        return;
    particles.resize_initialized(newSize, LegacyParticle());
    Vector3f velocity;
    Matrix3x3f rotation;
    ComputeEmissionFrame(velocity, rotation, inverseDt);
    // The old size is the index of the first new particle; the ones before it keep their state.
    SetupParticles(particles, velocity, rotation, int(old));
}

void ParticleEmitter::ComputeEmissionFrame(Vector3f& velocity, Matrix3x3f& rotation, float inverseDt)
{
    Transform* transform = TransformOf(*this);
    if (simulateInWorldSpace)
    {
        if (transform != nullptr)
        {
            position = transform->GetPosition();
            QuaternionToMatrix(transform->GetRotation(), rotation);
        }
        else
            rotation.SetIdentity();
        // Adds the emitter's own speed in world space: a move of 0.5 in 0.02 s with a scale of 0.2
        // adds 0.5 * 50 * 0.2 = 5 units per second.
        velocity = rotation.MultiplyVector3(velocityLocal) + velocityWorld +
                   (position - previousPosition) * (inverseDt * inheritVelocityScale);
    }
    else
    {
        // Local particles already move with the transform, so they need no rotation and inherit no
        // velocity; just the world part is turned into local space.
        rotation.SetIdentity();
        velocity = velocityLocal + (transform != nullptr ? transform->InverseTransformDirection(velocityWorld)
                                                         : velocityWorld);
    }
}

void ParticleEmitter::ResetPositions()
{
    Transform* transform = TransformOf(*this);
    position = simulateInWorldSpace && transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
    previousPosition = position;
}

// Answers for an emitter whose particles are gone. Once particles have been seen the end is due at
// once; before that it waits until emission has happened and stopped, so an emitter that has not
// started yet survives.
bool ParticleAnimator::IsAutodestructPending(const EmitterParticleSummary& summary) const
{
    if (autodestruct == kAutodestructOff || !IsPlayMode())
        return false;
    if (autodestruct == kAutodestructSeenParticles)
        return true;
    return summary.hasEmitted && !summary.emittingNow;
}

void ParticleAnimator::Update(LegacyParticleArray& particles, EmitterParticleSummary& summary, float dt)
{
    if (particles.empty())
    {
        if (IsAutodestructPending(summary))
            DestroyObjectDelayed(GetGameObject(), kAutodestructDelay);
        return;
    }
    // Reached only with live particles, so the next time the array is empty it means they have
    // died.
    if (autodestruct == kAutodestructOn)
        autodestruct = kAutodestructSeenParticles;
    if (stopAnimation)
        return;
    const float infinity = std::numeric_limits<float>::infinity();
    // An inverted box, so the first particle sets both corners. It stays inverted if every
    // particle dies in this step. The early returns above leave the previous bounds alone.
    summary.boundsMin = Vector3f(infinity, infinity, infinity);
    summary.boundsMax = Vector3f(-infinity, -infinity, -infinity);
    AnimateParticles(particles, summary, dt);
    // The largest size a particle can grow to in its longest life: size 2, growth 0.5 and 2 s give
    // 2 * 1.5 * 1.5 = 4.5.
    if (sizeGrowth >= 0.0f)
        summary.maxSizeGrown = summary.maxSize * std::pow(1.0f + sizeGrowth, summary.lifetimeMaxClamped);
}

void ParticleAnimator::AnimateParticles(LegacyParticleArray& particles, EmitterParticleSummary& summary, float dt)
{
    // A power of dt makes the result independent of the frame rate: damping 0.25 over 0.5 s gives
    // a factor of 0.5, and two such steps give 0.25 for the full second.
    const float dampingFactor = std::pow(damping, dt);
    const float growthFactor = std::pow(sizeGrowth + 1.0f, dt);
    Vector3f axis = rotationAxisWorld + rotationAxisLocal;
    // The world and local axes are summed in the space the particles live in; without a transform
    // they are added as they are.
    if (Transform* transform = TransformOf(*this))
        axis = summary.worldSpace ? transform->TransformDirection(rotationAxisLocal) + rotationAxisWorld
                                  : transform->InverseTransformDirection(rotationAxisWorld) + rotationAxisLocal;
    const Vector3f turn = axis * dt;
    const Vector3f forceStep = force * dt;
    const Vector3f randomStep = randomForce * dt;
    Rand& random = AnimatorRandom();
    for (size_t i = 0; i < particles.size();)
    {
        LegacyParticle& particle = particles[i];
        particle.energy -= dt;
        // Written as a negation so that a NaN energy also removes the particle.
        if (!(particle.energy > 0.0f))
        {
            RemoveParticle(particles, i);
            continue;
        }
        if (animateColors)
        {
            // Energy runs down, so the colours are walked from slot 0 to slot 4. With 2.5 of 4
            // left, k = 2.5, j = 2 and f = 128, about halfway between colors[2] and colors[1]. The
            // cap keeps j at 3 for a newborn particle; j = 4 would index colors[-1].
            const float k = std::min(4.0f * particle.energy / particle.startEnergy, 4.0f - kColorSlotEpsilon);
            const int j = int(k);
            const uint32_t f = uint32_t((k - float(j)) * 255.0f + 0.5f);
            particle.color = Lerp32(colors[4 - j], colors[3 - j], f);
        }
        const float r1 = random.GetFloat();
        const float r2 = random.GetFloat();
        const float r3 = random.GetFloat();
        Vector3f& v = particle.velocity;
        v = v * dampingFactor + forceStep +
            Vector3f(randomStep.x * (1.0f - 2.0f * r1), randomStep.y * (1.0f - 2.0f * r2),
                     randomStep.z * (1.0f - 2.0f * r3));
        // The turn acts on the velocity after damping and forces, and the position below then
        // moves with the turned result.
        v += Cross(turn, v);
        particle.position += v * dt;
        particle.size *= growthFactor;
        ExtendBounds(summary, particle.position);
        particle.rotation += particle.angularVelocity * dt;
        ++i;
    }
}

void WorldParticleCollider::Update(LegacyParticleArray& particles, EmitterParticleSummary& summary, float dt)
{
    Transform* transform = TransformOf(*this);
    const bool local = !summary.worldSpace && transform != nullptr;
    Matrix4x4f toWorld, toLocal;
    toWorld.SetIdentity();
    toLocal.SetIdentity();
    if (local)
    {
        toWorld = transform->GetLocalToWorldMatrixNoScale();
        toLocal = transform->GetWorldToLocalMatrixNoScale();
    }
    const float killSpeedSquared = killSpeed * killSpeed;
    for (size_t i = 0; i < particles.size();)
    {
        LegacyParticle& particle = particles[i];
        Vector3f d = particle.velocity * dt;
        // The particle has already been moved this frame, so the ray starts where the movement
        // began and covers the whole path.
        Vector3f start = particle.position - d;
        const float length = Magnitude(d);
        // Also keeps the division by length below away from zero.
        if (length < kMinCollisionMovement)
        {
            ++i;
            continue;
        }
        Vector3f velocity = particle.velocity;
        if (local)
        {
            // The ray is cast in world space. The matrices carry no scale, so the length measured
            // in local space still holds for the ray.
            start = toWorld.MultiplyPoint3(start);
            d = toWorld.MultiplyVector3(d);
            velocity = toWorld.MultiplyVector3(velocity);
        }
        ParticleRaycastHit hit;
        if (!ParticleRaycast(start, d / length, length + particle.size * 0.5f, layerMask, hit))
        {
            ++i;
            continue;
        }
        // Bounce scales the whole velocity, then the normal part is mirrored: (3, -4, 0) with
        // bounce 0.5 becomes (1.5, -2, 0), and a normal of (0, 1, 0) turns it into (1.5, 2, 0).
        const Vector3f bounced = velocity * bounce;
        velocity = bounced - hit.normal * (2.0f * Dot(bounced, hit.normal));
        Vector3f position = hit.point + hit.normal * (kCollisionSeparation * particle.size);
        if (local)
        {
            position = toLocal.MultiplyPoint3(position);
            velocity = toLocal.MultiplyVector3(velocity);
        }
        // Stored before the messages go out, so a handler that reads the particles sees the
        // bounced state.
        particle.velocity = velocity;
        particle.position = position;
        if (sendCollisionMessage)
        {
            Component* hitCollider = dynamic_cast<Component*>(InstanceIDMap::Lookup(hit.colliderInstanceID));
            GameObject* own = GetGameObject();
            GameObject* other = hitCollider != nullptr ? hitCollider->GetGameObject() : nullptr;
            if (own != nullptr && other != nullptr)
            {
                const int32_t ownID = own->GetInstanceID();
                const int32_t otherID = other->GetInstanceID();
                MessageData toOwn(kGameObjectClassID, other);
                own->SendEngineMessage(kOnParticleCollision, toOwn);
                // A handler may destroy either object or this emitter's particles.
                own = dynamic_cast<GameObject*>(InstanceIDMap::Lookup(ownID));
                // The other object may be gone while this one lives on; then its message is
                // skipped but the particle still loses energy.
                other = dynamic_cast<GameObject*>(InstanceIDMap::Lookup(otherID));
                if (own == nullptr)
                    return;
                if (other != nullptr)
                {
                    MessageData toOther(kGameObjectClassID, own);
                    other->SendEngineMessage(kOnParticleCollision, toOther);
                    if (InstanceIDMap::Lookup(ownID) == nullptr)
                        return;
                }
                // A handler may have removed particles, so the index is tested again before it is
                // used.
                if (i >= particles.size())
                    break;
            }
        }
        // Fetched afresh, since a handler that changes the array can leave the earlier reference
        // dangling.
        LegacyParticle& hitParticle = particles[i];
        hitParticle.energy -= energyLossPerCollision;
        if (!(hitParticle.energy > 0.0f) || SqrMagnitude(hitParticle.velocity) < killSpeedSquared)
        {
            RemoveParticle(particles, i);
            continue;
        }
        // The bounced position can lie outside the box the animator built, so the box is widened,
        // never shrunk.
        ExtendBounds(summary, hitParticle.position);
        ++i;
    }
}

void UpdateLegacyParticleEmitters()
{
    const float dt = GetParticleFrameDeltaTime();
    if (dt < kMinFrameDeltaTime || s_Emitters.first == nullptr)
        return;
    // The emitters are taken before the first update: an emitter may leave the list, or be
    // destroyed by a collision handler, while the walk runs.
    dynamic_array<int32_t> emitters(kMemTempAlloc);
    // The ring is known not to be empty here, so the walk can test for its start after each step.
    ParticleEmitter* emitter = s_Emitters.first;
    do
    {
        emitters.push_back(emitter->GetInstanceID());
        emitter = emitter->m_ListNext;
    } while (emitter != s_Emitters.first);
    for (int32_t id : emitters)
    {
        ParticleEmitter* listed = dynamic_cast<ParticleEmitter*>(InstanceIDMap::Lookup(id));
        // An emitter destroyed by an earlier one's handlers is no longer found, and one that was
        // deactivated has left the ring; both are skipped.
        if (listed != nullptr && listed->IsInEmitterList())
            listed->Update(dt);
    }
}

void ClearLegacyParticleEmitterList()
{
    // Each removal moves first on to the next emitter, and the last one sets it to null, which
    // ends the loop. The emitters themselves are not destroyed.
    while (s_Emitters.first != nullptr)
        s_Emitters.first->RemoveFromEmitterList();
}
