// SubModule: the systems a system makes emit at its own particles: two at a particle's birth
// (emitting along its life), two at a collision and two at its death.
#pragma once

#include <cstddef>

#include "Runtime/Objects/PPtr.h"
#include "Runtime/Particles/ParticleSystemModule.h"

class ParticleSystem;
class ParticleSystemParticles;
struct ParticleSystemRunState;

/// Kinds of sub-emitters, as a sub-emitter record names them.
enum SubEmitterKind { kSubEmitterBirth = 0, kSubEmitterCollision = 1, kSubEmitterDeath = 2 };

class SubModule : public ParticleSystemModule {
public:
    enum { kMaxSubEmitters = 6, kMaxSubEmittersPerKind = 2 };

    SubModule() : ParticleSystemModule(false) {}

    static const char* GetTypeString() { return "SubModule"; }

    /// The references that resolve to a live system, birth, collision then death, the plain one
    /// before the one ending in 1, packed from slot 0 (the other slots cleared); their number.
    int ListSubEmitters(ParticleSystem* (&out)[kMaxSubEmitters]) const;
    /// The resolving references of one kind, the plain one before the one ending in 1, packed
    /// from slot 0 (later slots left as they were); their number. The three lists of a kind each
    /// are this one list; the frame's tables and the replay walk the kinds through it.
    int ListSubEmittersOfKind(int kind, ParticleSystem* (&out)[kMaxSubEmittersPerKind]) const;
    int ListBirthEmitters(ParticleSystem* (&out)[kMaxSubEmittersPerKind]) const
    {
        return ListSubEmittersOfKind(kSubEmitterBirth, out);
    }
    int ListCollisionEmitters(ParticleSystem* (&out)[kMaxSubEmittersPerKind]) const
    {
        return ListSubEmittersOfKind(kSubEmitterCollision, out);
    }
    int ListDeathEmitters(ParticleSystem* (&out)[kMaxSubEmittersPerKind]) const
    {
        return ListSubEmittersOfKind(kSubEmitterDeath, out);
    }
    /// The number of resolving references of the kind; 0 for an unknown kind.
    int CountSubEmittersOfKind(int kind) const;

    /// The birth triggers of particles [fromIndex, toIndex) after a step of dt seconds: each
    /// particle fires a birth sub-emitter for the part of the step inside its window (the child's
    /// start delay passed, its cycle not over), its accumulator carrying the fractional particle.
    /// In the system's job.
    void Update(ParticleSystem& system, const ParticleSystemRunState& state, ParticleSystemParticles& particles,
                size_t fromIndex, size_t toIndex, float dt) const;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(subEmitterBirth, "subEmitterBirth");
        transfer.Transfer(subEmitterBirth1, "subEmitterBirth1");
        transfer.Transfer(subEmitterCollision, "subEmitterCollision");
        transfer.Transfer(subEmitterCollision1, "subEmitterCollision1");
        transfer.Transfer(subEmitterDeath, "subEmitterDeath");
        transfer.Transfer(subEmitterDeath1, "subEmitterDeath1");
    }

    PPtr<ParticleSystem> subEmitterBirth;
    PPtr<ParticleSystem> subEmitterBirth1;
    PPtr<ParticleSystem> subEmitterCollision;
    PPtr<ParticleSystem> subEmitterCollision1;
    PPtr<ParticleSystem> subEmitterDeath;
    PPtr<ParticleSystem> subEmitterDeath1;
};
