#include "Runtime/Particles/SubModule.h"

#include <algorithm>

#include "Runtime/Particles/ParticleSystem.h"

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
            // The time on the sub-emitter's own clock at the start of this step.
            const float age = particles.startLifetime[k] - particles.lifetime[k];
            const float t = std::max(age - dt, 0.0f) - entry.startDelay;
            if (t < 0.0f || t >= entry.cycleLength)
                continue;
            EmissionState emission;
            emission.remainder = accumulator[k];
            system.TriggerSubEmission(emission, entry, kSubEmitterBirth, j, particles, k, t, dt, entry.cycleLength);
            accumulator[k] = emission.remainder;
        }
    }
}
