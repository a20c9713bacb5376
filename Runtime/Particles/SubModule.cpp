#include "Runtime/Particles/SubModule.h"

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
