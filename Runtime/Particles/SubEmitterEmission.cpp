// A system's sub-emitters in one frame: the tables built from the sub-emitter module when the
// frame begins, the triggers the modules and deaths raise, the deferred queue of the frame's jobs
// and its replay when the frame ends, and the creation of a record's particles in a child.
#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"

#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemHost.h"

namespace {

const size_t kTableAlignment = 16;
/// Below this speed a record has no direction and the child's emitter is not rotated.
const float kMinDirectionSpeed = 0.00001f;
/// A fixed time step at or below this does not age new particles.
const float kMinAgingStep = 0.0001f;
/// The estimate's margin over the replayed steps.
const int kEstimateMargin = 5;

/// Whether `target` is `from` or emits through the enabled sub-emitters reachable from it.
bool EmitsThroughSubEmitters(ParticleSystem& from, const ParticleSystem& target)
{
    // The vector is both the visited set and the work queue of a breadth-first walk. A system is
    // appended once at most, so the walk ends even when other systems form a loop. The loop goes
    // by index because push_back may move the elements.
    std::vector<ParticleSystem*> seen(1, &from);
    for (size_t next = 0; next < seen.size(); ++next)
    {
        ParticleSystem& system = *seen[next];
        if (&system == &target)
            return true;
        // Tested after the comparison with the target, so the target is found even when its own
        // sub-emitter module is disabled.
        if (!system.GetSubModule().enabled)
            continue;
        ParticleSystem* children[SubModule::kMaxSubEmitters];
        const int count = system.GetSubModule().ListSubEmitters(children);
        for (int i = 0; i < count; ++i)
            if (std::find(seen.begin(), seen.end(), children[i]) == seen.end())
                seen.push_back(children[i]);
    }
    return false;
}

}  // namespace

// Rebuilds the tables from nothing, releasing the previous ones and the queue first. A kind
// without sub-emitters keeps the null table that the release left. The returned number includes
// entries that were left out because of a cycle.
int ParticleSystem::BuildSubEmitterTables()
{
    ReleaseSubEmitterTables();
    if (!m_SubModule->enabled)
        return 0;
    int entries = 0;
    for (int kind = kSubEmitterBirth; kind <= kSubEmitterDeath; ++kind)
    {
        ParticleSystem* children[SubModule::kMaxSubEmittersPerKind] = {nullptr, nullptr};
        const int count = m_SubModule->ListSubEmittersOfKind(kind, children);
        if (count == 0)
            continue;
        SubEmitterEntry* table = static_cast<SubEmitterEntry*>(
            ORVEL_MALLOC_ALIGNED(kMemParticles, sizeof(SubEmitterEntry) * size_t(count), kTableAlignment));
        for (int i = 0; i < count; ++i)
        {
            ParticleSystem& child = *children[i];
            // The memory is raw, so the entry is constructed in place, and before the cycle test.
            // A left-out sub-emitter thus still fills its slot with a null child, which
            // TriggerSubEmission skips. The slots must stay in step with ListSubEmittersOfKind,
            // because the replay finds the child by this index.
            SubEmitterEntry* entry = new (&table[i]) SubEmitterEntry();
            // A sub-emitter that emits this system again would recurse without end where
            // sub-emission runs at once (a simulation): its entry emits nothing.
            if (EmitsThroughSubEmitters(child, *this))
            {
                // The tables are rebuilt every frame, so the flag keeps the message from being
                // repeated each time.
                if (!m_RunState->subEmitterCycleReported)
                    ErrorStringObject(FormatString("The particle system '%s' emits itself again through its "
                                                   "sub-emitter '%s': that sub-emitter is left out.",
                                                   GetName(), child.GetName())
                                          .c_str(),
                                      this);
                m_RunState->subEmitterCycleReported = true;
                continue;
            }
            entry->emission = child.m_EmissionModule;
            entry->startDelay = child.m_MainSettings->startDelay;
            // With the largest float, the window test in SubModule::Update does not end a looping
            // child's emission. EmitFromRecord later folds the time back into the child's cycle.
            entry->cycleLength = child.m_MainSettings->looping ? std::numeric_limits<float>::max()
                                                                : child.m_MainSettings->lengthInSec;
            entry->child = &child;
            // A sub-emitter never emits by itself, only through records.
            child.m_RunState->stopEmitting = true;
            child.m_RunState->proceduralDirty = true;
            child.m_RunState->isSubEmitter = true;
        }
        m_RunState->subEmitterTables[kind].entries = table;
        m_RunState->subEmitterTables[kind].count = count;
        entries += count;
    }
    return entries;
}

// Estimates how many particle updates the frame will make, since each may raise a trigger. Deaths
// are not subtracted. For example, 10 particles, no emission, h = 0.25 and 0.5 seconds accumulated
// give two steps: sum = 20, and the result is 20 + 5 + 10 = 35.
int ParticleSystem::EstimateParticleSteps(float dt, bool fixedStep) const
{
    const ParticleSystemRunState& state = *m_RunState;
    const float scaled = std::max(m_MainSettings->speed, 0.0f) * dt;
    const float h = GetStepLength(fixedStep, scaled);
    int64_t n = int64_t(m_Particles.size());
    // Written as a negation so that a NaN step also leaves here. A step near 0 would keep the loop
    // below running for very long, and a step of 0 would never reduce the accumulated time.
    if (!(h >= 0.00001f))
        return int(kEstimateMargin + n);
    // The frame's steps replayed on a copy of the emission state.
    EmissionState emission = state.emissionState;
    const float length = m_MainSettings->lengthInSec;
    float t = state.t;
    float accumulated = state.accumulatedTime + scaled;
    int64_t sum = 0;
    const bool emits = state.playing && !state.stopEmitting && m_EmissionModule.enabled;
    while (accumulated >= h && sum < kMaxDeferredSubEmissions)
    {
        const float t0 = t;
        t += h;
        if (m_MainSettings->looping)
        {
            if (t > length)
                t -= length;
        }
        else
            t = std::min(t, length);
        if (emits)
        {
            uint32_t total = 0, rateCount = 0;
            // The real emission state must stay as it is, because the frame's own steps still have
            // to start from it. After a wrap of the cycle t is smaller than t0.
            m_EmissionModule.Emit(emission, total, rateCount, state.emitterVelocity, t0, t, h, length);
            n += total;
        }
        sum += n;
        accumulated -= h;
    }
    // Any estimate beyond the queue's limit is capped by it anyway.
    return int(std::min<int64_t>(sum + kEstimateMargin + n, kMaxDeferredSubEmissions));
}

// Sizes the queue as entries times estimated particle steps, up to the limit: 2 * 35 gives 70
// records, while 4 * 400 = 1600 is cut to 1024. The product is taken in 64 bits so that it cannot
// overflow before the cut. An earlier queue must already be released, as BuildSubEmitterTables
// does, because the pointer is overwritten. On an early return the capacity of 0 makes
// TriggerSubEmission drop deferred records.
void ParticleSystem::AllocateDeferredEmissions(int entries, float dt, bool fixedStep)
{
    ParticleSystemRunState& state = *m_RunState;
    state.deferredEmissionCount = 0;
    state.deferredEmissionCapacity = 0;
    if (entries <= 0)
        return;
    const int64_t wanted = int64_t(entries) * int64_t(EstimateParticleSteps(dt, fixedStep));
    const int capacity = int(std::min<int64_t>(wanted, kMaxDeferredSubEmissions));
    if (capacity <= 0)
        return;
    state.deferredEmissions = static_cast<SubEmitterRecord*>(
        ORVEL_MALLOC_ALIGNED(kMemParticles, sizeof(SubEmitterRecord) * size_t(capacity), kTableAlignment));
    state.deferredEmissionCapacity = capacity;
}

// The entries were constructed in place, so their destructors must run before the memory is freed.
// Pointers and counts are reset, which makes a second call harmless.
void ParticleSystem::ReleaseSubEmitterTables()
{
    ParticleSystemRunState& state = *m_RunState;
    for (SubEmitterTable& table : state.subEmitterTables)
    {
        for (int i = 0; i < table.count; ++i)
            table.entries[i].~SubEmitterEntry();
        if (table.entries != nullptr)
            ORVEL_FREE(kMemParticles, table.entries);
        table.entries = nullptr;
        table.count = 0;
    }
    if (state.deferredEmissions != nullptr)
        ORVEL_FREE(kMemParticles, state.deferredEmissions);
    state.deferredEmissions = nullptr;
    state.deferredEmissionCount = 0;
    state.deferredEmissionCapacity = 0;
}

void ParticleSystem::TriggerSubEmission(EmissionState& emissionState, const SubEmitterEntry& entry, int kind,
                                        int index, const ParticleSystemParticles& particles, size_t i, float fromT,
                                        float dt, float length)
{
    if (entry.child == nullptr)
        return;
    ParticleSystemRunState& state = *m_RunState;
    Vector3f position = particles.position[i];
    Vector3f velocity = particles.velocity[i] + particles.animatedVelocity[i];
    if (m_MainSettings->moveWithTransform)
    {
        position = state.localToWorld.MultiplyPoint3(position);
        velocity = state.localToWorld.MultiplyVector3(velocity);
    }
    // The span stops at the end of the child's cycle: fromT = 0.75 and dt = 0.5 with a length of 1
    // give toT = 1, not 1.25.
    const float toT = std::min(fromT + dt, length);
    uint32_t total = 0, rateCount = 0;
    // The caller's emission state is advanced even when no whole particle results.
    // SubModule::Update stores the remainder afterwards, so fractions add up over the steps.
    entry.emission.Emit(emissionState, total, rateCount, velocity, fromT, toT, dt, length);
    if (total == 0)
        return;
    const SubEmitterRecord record = {emissionState.interval, emissionState.remainder, position, velocity, kind, index,
                                     total, rateCount, dt, fromT, 0.0f};
    if (!state.deferSubEmission)
    {
        // Immediate delivery puts the particles into the child's staging set, whereas the replay
        // writes to its main set. The record's age is 0 here, so no catch-up steps follow.
        entry.child->EmitFromRecord(record, true);
        return;
    }
    if (state.deferredEmissionCount < state.deferredEmissionCapacity)
        state.deferredEmissions[state.deferredEmissionCount++] = record;
}

void ParticleSystem::EmitFromRecord(const SubEmitterRecord& record, bool toStaging)
{
    ParticleSystemRunState& state = *m_RunState;
    // The child's emitter looks along the parent particle's motion.
    const float speed = Magnitude(record.velocity);
    const Vector3f direction = speed > kMinDirectionSpeed ? record.velocity / speed : Vector3f(0.0f, 0.0f, 0.0f);
    const float c = std::fabs(direction.z);
    // The up vector moves from the z axis to the y axis as the motion nears z, where an up along z
    // would be parallel to it. Motion along x gives c = 0 and up (0, 0, 1); motion along z gives c
    // = 1 and up (0, 1, 0).
    const Vector3f up = Vector3f(0.0f, 0.0f, 1.0f) * (1.0f - c) + Vector3f(0.0f, 1.0f, 0.0f) * c;
    Quaternionf rotation = Quaternionf::identity;
    LookRotationToQuaternion(direction, up, rotation);
    Matrix4x4f emitter;
    emitter.SetTR(record.position, rotation);
    Vector3f velocity = record.velocity;
    if (m_MainSettings->moveWithTransform)
    {
        // The record is in world space, but this child keeps its particles in local space, so both
        // the emitter matrix and the velocity are converted.
        Matrix4x4f local = state.worldToLocal;
        local *= emitter;
        emitter = local;
        velocity = state.worldToLocal.MultiplyVector3(velocity);
    }
    float t = record.t;
    if (m_MainSettings->looping)
        t = std::fmod(t, m_MainSettings->lengthInSec);

    ParticleSystemParticles& target = toStaging ? m_StagingParticles : m_Particles;
    const size_t old = target.size();
    const size_t capacity = size_t(std::max(m_InitialModule.maxNumParticles, 0));
    // With 95 particles, a total of 10 and a maximum of 100, the set grows to 100 and five
    // particles start at index 95. If the set already exceeds the maximum, it is cut to it and
    // nothing is started.
    const size_t count = std::min(old + size_t(record.total), capacity);
    target.resize(count);
    const size_t fromIndex = std::min(old, count);
    EmissionState emission;
    emission.interval = record.interval;
    emission.remainder = record.remainder;
    StartParticles(emission, velocity, emitter, target, fromIndex, record.dt, t, record.rateCount, 0.0f);

    // The first particles make the child run, emitting nothing by itself.
    if (fromIndex == 0)
    {
        GameObject* gameObject = GetGameObject();
        // Without an active game object the child is not put on the update list, although its
        // particles have been created.
        if (gameObject != nullptr && gameObject->IsActive())
        {
            state.playing = true;
            state.stopEmitting = true;
            AddToUpdateList();
        }
    }

    // The new particles catch up with the time the parent simulated since the trigger.
    const float h = GetParticleFixedDeltaTime();
    if (h > kMinAgingStep)
    {
        // Only whole steps are made, and only from fromIndex on, so older particles are not
        // advanced twice. An age of 0.6 with h = 0.25 gives two steps, and the last 0.1 is not
        // simulated.
        for (float age = record.age; age >= h; age -= h)
            UpdateStep(target, fromIndex, h);
    }
}

void ParticleSystem::ReplayDeferredEmissions()
{
    ParticleSystemRunState& state = *m_RunState;
    // Records the replay itself queues (a system that is its own sub-emitter) are dropped.
    const int count = state.deferredEmissionCount;
    // With the capacity equal to the count, the room test in TriggerSubEmission fails, so the
    // records being read here are not added to.
    state.deferredEmissionCapacity = std::min(state.deferredEmissionCapacity, count);
    if (count > 0)
    {
        ParticleSystem* children[kSubEmitterKindCount][SubModule::kMaxSubEmittersPerKind] = {};
        int counts[kSubEmitterKindCount] = {};
        for (int kind = kSubEmitterBirth; kind <= kSubEmitterDeath; ++kind)
            counts[kind] = m_SubModule->ListSubEmittersOfKind(kind, children[kind]);
        for (int r = 0; r < count; ++r)
        {
            const SubEmitterRecord record = state.deferredEmissions[r];
            // A reference that no longer resolves shortens its kind's list, so an index past the
            // end is skipped.
            if (record.kind < 0 || record.kind >= kSubEmitterKindCount || record.index < 0 ||
                record.index >= counts[record.kind])
                continue;
            children[record.kind][record.index]->EmitFromRecord(record, false);
        }
    }
    state.deferredEmissionCount = 0;
}
