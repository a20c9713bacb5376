// ExternalForcesModule: the scene's force zones push the system's particles, scaled by a
// multiplier.
#pragma once

#include "Runtime/Particles/ParticleSystemModule.h"

class ExternalForcesModule : public ParticleSystemModule {
public:
    ExternalForcesModule() : ParticleSystemModule(false) {}

    static const char* GetTypeString() { return "ExternalForcesModule"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(multiplier, "multiplier");
    }

    /// Scales every zone's strength.
    float multiplier = 1.0f;
};
