#include "Runtime/Particles/SubModule.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Particles/ParticleSystem.h"

namespace {

// Each decrement of a lifetime rounds by up to half a unit in its last place, which is at most
// the float epsilon per second of the start lifetime; an age is two decrements apart from 0.
const float kAgeRoundingPerSecond = 2.0f * std::numeric_limits<float>::epsilon();

float AgeBeyondRounding(float age, float rounding)
{
    return age > rounding ? age : 0.0f;
}

}  // namespace

int SubModule::ListSubEmittersOfKind(int kind, ParticleSystem* (&out)[kMaxSubEmittersPerKind]) const
{
    const PPtr<ParticleSystem>* pair = nullptr;
    switch (kind)
    {
        case kSubEmitterBirth: pair = &subEmitterBirth; break;
        case kSubEmitterCollision: pair = &subEmitterCollision; break;
        case kSubEmitterDeath: pair = &subEmitterDeath; break;
        default: return 0;
    }
    const PPtr<ParticleSystem>* references[kMaxSubEmittersPerKind] = {pair, nullptr};
    references[1] = kind == kSubEmitterBirth ? &subEmitterBirth1
                    : kind == kSubEmitterCollision ? &subEmitterCollision1
                                                   : &subEmitterDeath1;
    int count = 0;
    for (const PPtr<ParticleSystem>* reference : references)
        if (ParticleSystem* system = *reference)
            out[count++] = system;
    return count;
}

int SubModule::ListSubEmitters(ParticleSystem* (&out)[kMaxSubEmitters]) const
{
    for (ParticleSystem*& slot : out)
        slot = nullptr;
    int count = 0;
    for (int kind = kSubEmitterBirth; kind <= kSubEmitterDeath; ++kind)
    {
        ParticleSystem* ofKind[kMaxSubEmittersPerKind] = {nullptr, nullptr};
        const int found = ListSubEmittersOfKind(kind, ofKind);
        for (int i = 0; i < found; ++i)
            out[count++] = ofKind[i];
    }
    return count;
}

int SubModule::CountSubEmittersOfKind(int kind) const
{
    ParticleSystem* ofKind[kMaxSubEmittersPerKind] = {nullptr, nullptr};
    return ListSubEmittersOfKind(kind, ofKind);
}

void SubModule::Update(ParticleSystem& system, const ParticleSystemRunState& state, ParticleSystemParticles& particles,
                       size_t fromIndex, size_t toIndex, float dt) const
{
    const SubEmitterTable& births = state.subEmitterTables[kSubEmitterBirth];
    const int count = std::min(births.count, particles.numEmitAccumulators);
    for (int j = 0; j < count; ++j)
    {
        const SubEmitterEntry& entry = births.entries[j];
        dynamic_array<float>& accumulator = particles.emitAccumulator[j];
        for (size_t k = fromIndex; k < toIndex; ++k)
        {
            // The particle's age at the end of the step and at its start: the start lifetime less
            // the lifetime before the step, so that a step begins where the one before ended.
            // Ages within the rounding of the lifetime's decrements count as 0, so that a
            // particle's first step begins at 0 exactly, where a burst of the child's may be.
            const float startLifetime = particles.startLifetime[k];
            const float lifetime = particles.lifetime[k];
            const float rounding = std::fabs(startLifetime) * kAgeRoundingPerSecond;
            const float endAge = AgeBeyondRounding(startLifetime - lifetime, rounding);
            const float startAge = AgeBeyondRounding(startLifetime - (lifetime + dt), rounding);
            // The part of the step on the sub-emitter's own clock, which starts once the
            // particle is as old as the child's start delay, and ends with the child's cycle.
            // The step in which the particle passes the delay emits from the delay on: skipped
            // whole, the child would lose that part of its timeline, a burst at its start too.
            const float to = endAge - entry.startDelay;
            const float from = std::max(startAge - entry.startDelay, 0.0f);
            if (to <= from || from >= entry.cycleLength)
                continue;
            EmissionState emission;
            emission.remainder = accumulator[k];
            system.TriggerSubEmission(emission, entry, kSubEmitterBirth, j, particles, k, from, to - from,
                                      entry.cycleLength);
            accumulator[k] = emission.remainder;
        }
    }
}
