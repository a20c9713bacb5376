// The particle system's bounds for the renderer (measured over the particles, or predicted from
// the curve ranges for a system that runs in closed form), Simulate's prewarm start and body, and
// the procedural path that recreates particles from recorded emission batches.
#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemHost.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"

namespace {

/// The bounds pad per unit of particle size: a little over half the diagonal of a unit quad.
const float kSizePadFactor = 0.71f;
/// Velocities slower than this (squared) leave no stretched tail.
const float kMinTailSpeedSquared = 0.00001f;
/// The prewarm's emission replay stops this short of its end.
const float kEmissionReplayTolerance = 0.0001f;
/// Added to the replayed emission remainder.
const float kPrewarmRemainderBias = 0.0001f;
/// How deep the chains of sub-emitters are followed.
const int kMaxSubEmitterChainDepth = 5;

const char* const kPrewarmPrecisionError =
    "Precision issue while prewarming particle system - 'Duration' or 'Start Lifetime' is likely a too large value.";

void Extend(Vector3f& min, Vector3f& max, const Vector3f& point)
{
    min = Vector3f(std::min(min.x, point.x), std::min(min.y, point.y), std::min(min.z, point.z));
    max = Vector3f(std::max(max.x, point.x), std::max(max.y, point.y), std::max(max.z, point.z));
}

bool AllSegmented(const MinMaxCurve& x, const MinMaxCurve& y, const MinMaxCurve& z)
{
    return x.CanBuildSegmented() && y.CanBuildSegmented() && z.CanBuildSegmented();
}

}  // namespace

// Looks only at settings and changes nothing. Loading stores the answer in supportsProcedural, and
// CanRunProcedurally reads that stored flag, so a module changed later has no effect there until
// the flag is computed again.
bool ParticleSystem::IsProcedural() const
{
    // A recorded batch holds times and counts but no transform, so a world-space particle could
    // not find the emitter's pose at its birth. In local space the emitter matrix is the identity
    // and nothing is missing.
    if (!m_MainSettings->moveWithTransform)
        return false;
    // Only the two modes without a random draw pass, so the lifetime follows from the emission
    // time alone.
    const int lifetimeMode = m_InitialModule.startLifetime.minMaxState;
    if (lifetimeMode != kMinMaxCurveConstant && lifetimeMode != kMinMaxCurveCurve)
        return false;
    if (m_EmissionModule.m_Type == kEmissionTypeDistance)
        return false;
    if (m_ExternalForcesModule->enabled || m_ClampVelocityModule->enabled || m_RotationBySpeedModule->enabled ||
        m_CollisionModule->enabled || m_SubModule->enabled)
        return false;
    if (m_RotationModule->enabled && !m_RotationModule->curve.CanBuildSegmented())
        return false;
    if (m_VelocityModule->enabled && !AllSegmented(m_VelocityModule->x, m_VelocityModule->y, m_VelocityModule->z))
        return false;
    // A force drawn anew each frame is no function of a particle's age, so it rules out the closed
    // form even when its curves fit.
    if (m_ForceModule->enabled && (m_ForceModule->randomizePerFrame ||
                                   !AllSegmented(m_ForceModule->x, m_ForceModule->y, m_ForceModule->z)))
        return false;
    return true;
}

bool ParticleSystem::CanRunProcedurally() const
{
    // Reads the cached copy, so CacheRendererSettings must have run since the renderer's settings
    // last changed.
    if (m_RendererSettings.stretched)
        return false;
    return m_RunState->supportsProcedural && !m_RunState->proceduralDirty;
}

// Either branch gives a box around the particle centres, and the size pad at the end then covers
// their extent.
void ParticleSystem::UpdateBounds()
{
    ParticleSystemRunState& state = *m_RunState;
    const size_t count = m_Particles.size();
    if (count == 0)
    {
        // With no particles the infinite start values below would survive into the result, so the
        // box collapses to the origin instead.
        state.boundsMin = state.boundsMax = Vector3f(0.0f, 0.0f, 0.0f);
        return;
    }
    const float infinity = std::numeric_limits<float>::infinity();
    Vector3f min(infinity, infinity, infinity);
    Vector3f max(-infinity, -infinity, -infinity);
    if (!CanRunProcedurally())
    {
        for (size_t i = 0; i < count; ++i)
            Extend(min, max, m_Particles.position[i]);
        if (m_RendererSettings.stretched)
        {
            // A stretched particle's tail reaches back along its velocity.
            const float velocityScale = m_RendererSettings.velocityScale;
            const float lengthScale = m_RendererSettings.lengthScale;
            for (size_t i = 0; i < count; ++i)
            {
                const Vector3f v = m_Particles.velocity[i] + m_Particles.animatedVelocity[i];
                const float speedSquared = SqrMagnitude(v);
                // Also keeps the division by the speed below away from zero.
                if (speedSquared <= kMinTailSpeedSquared)
                    continue;
                // The tail length is speed times velocityScale plus size times lengthScale. With
                // speed 4, velocityScale 0.5, lengthScale 2 and size 1 it lies 2 + 2 = 4 units
                // behind the particle.
                const Vector3f tail =
                    m_Particles.position[i] -
                    (v * velocityScale + v * (lengthScale * m_Particles.sizes[i] / std::sqrt(speedSquared)));
                Extend(min, max, tail);
            }
        }
    }
    else
    {
        // Predicted from what the curves allow, without reading the particles.
        const float lifetime = m_InitialModule.startLifetime.FindRange().second;
        const std::pair<float, float> speed = m_InitialModule.startSpeed.FindRange();
        const float nearest = speed.first * lifetime;
        const float farthest = speed.second * lifetime;
        // Seeding with the origin keeps the emission point inside the box even when every speed
        // has the same sign. Speeds of -1 to 5 over a lifetime of 2 give z from -2 to 10.
        min = max = Vector3f(0.0f, 0.0f, 0.0f);
        Extend(min, max, Vector3f(0.0f, 0.0f, nearest));
        Extend(min, max, Vector3f(0.0f, 0.0f, farthest));
        if (m_ShapeModule.enabled)
        {
            float box[6] = {min.x, min.y, min.z, max.x, max.y, max.z};
            m_ShapeModule.GetBounds(box, state.emitterScale, nearest, farthest);
            min = Vector3f(box[0], box[1], box[2]);
            max = Vector3f(box[3], box[4], box[5]);
        }
        // The fall under constant gravity over the longest lifetime is g * t * t / 2: with g.y =
        // -9.81 and 2 seconds, -19.62. It moves only the side it points to, because newly born
        // particles have not fallen yet.
        const Vector3f fall = m_InitialModule.GetGravity(*m_MainSettings, state) * (0.5f * lifetime * lifetime);
        max += Vector3f(std::max(fall.x, 0.0f), std::max(fall.y, 0.0f), std::max(fall.z, 0.0f));
        min += Vector3f(std::min(fall.x, 0.0f), std::min(fall.y, 0.0f), std::min(fall.z, 0.0f));
        // The velocity and force modules' displacement over a lifetime.
        if (m_VelocityModule->enabled)
        {
            float box[6];
            m_VelocityModule->CalculateProceduralBounds(box, state.localToWorld, lifetime);
            // The displacement box is added side by side rather than merged, since a particle can
            // be at the far edge of the box so far and also receive the module's full
            // displacement.
            min += Vector3f(box[0], box[1], box[2]);
            max += Vector3f(box[3], box[4], box[5]);
        }
        if (m_ForceModule->enabled)
        {
            float box[6];
            m_ForceModule->CalculateProceduralBounds(box, state.localToWorld, lifetime);
            min += Vector3f(box[0], box[1], box[2]);
            max += Vector3f(box[3], box[4], box[5]);
        }
    }
    float pad = kSizePadFactor * m_InitialModule.startSize.FindRange().second;
    if (m_SizeModule->enabled)
        pad *= m_SizeModule->curve.FindRange().second;
    if (m_SizeBySpeedModule->enabled)
        pad *= m_SizeBySpeedModule->curve.FindRange().second;
    // The pad is 0.71 times the largest start size and the curve maxima: size 2 and a size curve
    // peaking at 1.5 give 2.13. A negative product would shrink the box or turn it inside out, so
    // it is cut to zero.
    pad = std::max(pad, 0.0f);
    state.boundsMin = min - Vector3f(pad, pad, pad);
    state.boundsMax = max + Vector3f(pad, pad, pad);
}

float ParticleSystem::SubEmitterChainLifetime(float lifeSoFar) const
{
    const ParticleSystem* path[kMaxSubEmitterChainDepth + 1] = {this};
    return SubEmitterChainLifetime(lifeSoFar, path, 1);
}

// Returns 0 when no child adds anything, so callers combine the result with their own lifetime.
// Lifetimes add up along a chain: a parent of 2 s, a child of 3 s and a grandchild of 1 s give 6.
// The path array is shared by the whole recursion; siblings overwrite the slot at their depth, and
// only the first depth entries are valid.
float ParticleSystem::SubEmitterChainLifetime(float lifeSoFar, const ParticleSystem** path, int depth) const
{
    ParticleSystem* children[SubModule::kMaxSubEmitters];
    const int count = m_SubModule->ListSubEmitters(children);
    float longest = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        const ParticleSystem* child = children[i];
        // A chain that leads back to a system already on it ends there.
        if (std::find(path, path + depth, child) != path + depth)
            continue;
        const float life = lifeSoFar + child->m_InitialModule.startLifetime.FindRange().second;
        longest = std::max(longest, life);
        // A child found at the depth limit still counts with its own lifetime, but its children
        // are not visited. The test also keeps the write to path within its bounds.
        if (depth < kMaxSubEmitterChainDepth)
        {
            path[depth] = child;
            longest = std::max(longest, child->SubEmitterChainLifetime(life, path, depth + 1));
        }
    }
    return longest;
}

bool ParticleSystem::ComputePrewarmStart(float t, float& span)
{
    ParticleSystemRunState& state = *m_RunState;
    const ParticleSystemMainSettings& main = *m_MainSettings;
    const float h = GetParticleFixedDeltaTime();
    float lifetime = m_InitialModule.startLifetime.FindRange().second;
    // Everything is dead by then: a 5 s cycle with a 2 s lifetime has nothing left at t = 8.
    if (!main.looping && lifetime + main.lengthInSec < t)
        return false;
    if (m_SubModule->enabled)
        lifetime = std::max(lifetime, SubEmitterChainLifetime(lifetime));
    // The part of t that is no whole step goes into the span. With h = 0.02, t = 10.01 and a
    // lifetime of 3, the span is 3.01 and the start is 7, which is 2 in a 5 s cycle.
    const float m = std::fmod(t, h);
    span = lifetime + m;
    float start = t - lifetime - m;
    float sign = 1.0f;
    float d;
    if (main.prewarm)
    {
        sign = start < 0.0f ? -1.0f : 1.0f;
        d = std::fabs(start);
        // Moves a start before time zero into an earlier cycle while the span keeps its full
        // length: -2 becomes 3 in a 5 s cycle. The loop ends only if lengthInSec is positive.
        while (start < 0.0f)
            start += main.lengthInSec;
    }
    else
    {
        // Without prewarm nothing exists before time zero, so the span is cut to t: a lifetime of
        // 7 and t = 5 simulate 5 s.
        start = std::max(start, 0.0f);
        d = start;
        span = std::min(span, t);
    }
    state.t = std::fmod(start, main.lengthInSec);
    const float end = d + start;
    // At large values adding h no longer changes a float: near 1000000 neighbours are 0.0625
    // apart, so adding 0.02 rounds back and the replay loop would never end. The negated form also
    // catches NaN.
    if (!(start + h > start) || !(end + h > end))
    {
        ReportLogMessage(kPrewarmPrecisionError, 0, "", __LINE__, kLogModeError, this, GetInstanceID());
        return false;
    }
    // The emission of the time before the span, on a scratch state, gives the carried remainder.
    EmissionState scratch;
    if (m_EmissionModule.enabled)
    {
        // The counts are discarded and only scratch's remainder is used afterwards. The tolerance
        // prevents an extra step when rounding leaves s just below end.
        for (float s = start; s + kEmissionReplayTolerance < end; s += h)
        {
            uint32_t total = 0, rateCount = 0;
            m_EmissionModule.Emit(scratch, total, rateCount, Vector3f(0.0f, 0.0f, 0.0f),
                                  std::fmod(s, main.lengthInSec), std::fmod(s + h, main.lengthInSec), h,
                                  main.lengthInSec);
        }
    }
    state.emissionState.remainder = (sign <= 0.0f ? 1.0f - scratch.remainder : scratch.remainder) +
                                    kPrewarmRemainderBias;
    return true;
}

void ParticleSystem::SimulateInternal(float span, bool procedural)
{
    // Sub-emitter particles must be created at once here, since the three phases run back to back
    // on the calling thread. The collision budget of 0 leaves no particle world collision.
    m_RunState->deferSubEmission = false;
    FrameBegin(span, true);
    FrameSimulate(span, true, procedural, 0);
    FrameFinish(true);
}

void ParticleSystem::RecordProceduralBatch(uint32_t total, uint32_t rateCount, float h)
{
    ParticleSystemRunState& state = *m_RunState;
    uint32_t recorded = 0;
    for (const EmissionBatch& batch : state.proceduralEmissions)
        recorded += batch.count;
    const uint32_t capacity = uint32_t(std::max(m_InitialModule.maxNumParticles, 0));
    // Limits the sum over the recorded batches to the particle maximum: with 90 of 100 recorded, a
    // request for 25 gets 10. Testing recorded < capacity first stops the unsigned subtraction
    // from wrapping.
    const uint32_t allowed = recorded < capacity ? std::min(total, capacity - recorded) : 0u;
    if (allowed == 0)
        return;
    EmissionBatch batch;
    batch.t = state.t;
    batch.age = 0.0f;
    batch.remainder = state.emissionState.remainder;
    batch.stepInterval = state.emissionState.interval * h;
    batch.count = allowed;
    // Stored without the cut made to count. The rebuild compares it only with indices of particles
    // it created, so a larger value does no harm.
    batch.rateCount = rateCount;
    batch.reserved = 0;
    state.proceduralEmissions.push_back(batch);
}

// Rebuilds the main store from nothing, so changes made directly to its particles are lost. The
// batches must still hold what RecordProceduralBatch stored.
void ParticleSystem::CreateProceduralParticles()
{
    ParticleSystemRunState& state = *m_RunState;
    m_Particles.resize(0);
    const Matrix4x4f emitterMatrix = GetEmitterMatrix();
    dynamic_array<EmissionBatch>& batches = state.proceduralEmissions;
    for (size_t b = 0; b < batches.size();)
    {
        const EmissionBatch batch = batches[b];
        const size_t old = m_Particles.size();
        m_InitialModule.StartProcedural(*m_MainSettings, state, m_Particles, batch);
        if (m_Particles.size() == old)
        {
            // Nothing of it lives: the last batch takes its place and is processed next.
            batches[b] = batches.back();
            batches.resize_uninitialized(batches.size() - 1);
            continue;
        }
        if (m_ShapeModule.enabled)
            m_ShapeModule.Start(*m_MainSettings, state, m_Particles, emitterMatrix, old);
        const Vector3f gravity = m_InitialModule.GetGravity(*m_MainSettings, state);
        // Uses the cycle time recorded at emission, not the current one, so the speed curve is
        // read where the particle was born.
        const float normalizedTime = batch.t / m_MainSettings->lengthInSec;
        for (size_t i = old; i < m_Particles.size(); ++i)
        {
            const uint32_t k = uint32_t(i - old);
            const float r = ParticleRandomFloat(m_Particles.randomSeed[i], kParticleRandomStartSpeed);
            Vector3f& velocity = m_Particles.velocity[i];
            // The shape module has to run before this, because the speed scales the velocity it
            // leaves.
            velocity *= m_InitialModule.startSpeed.Evaluate(normalizedTime, r);
            // Particles emitted by rate are spread over the step, the others share the batch's
            // age. With age 0.5, remainder 0.25 and stepInterval 0.01, particle 2 is 0.5 + 2.25 *
            // 0.01 = 0.5225 s old.
            const float age =
                k < batch.rateCount ? batch.age + (float(k) + batch.remainder) * batch.stepInterval : batch.age;
            // The position needs the start velocity, so gravity is added to the velocity only
            // afterwards. Speed 10 against gravity -10 for 1 s moves the particle by 5 and leaves
            // velocity 0; the reverse order would move it by -5.
            m_Particles.position[i] += velocity * age + gravity * (0.5f * age * age);
            velocity += gravity * age;
        }
        ++b;
    }
    // The closed forms of the modules at each particle's age.
    if (m_RotationModule->enabled)
        m_RotationModule->UpdateProcedural(state, m_Particles);
    if (m_VelocityModule->enabled)
        m_VelocityModule->UpdateProcedural(*m_MainSettings, state, m_Particles);
    if (m_ForceModule->enabled)
        m_ForceModule->UpdateProcedural(*m_MainSettings, state, m_Particles);
}
