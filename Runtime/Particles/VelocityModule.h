// VelocityModule: velocity over lifetime: a velocity per axis over the particle's normalised age,
// added for each step only, in the system's local space or in world space.
#pragma once

#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleSystemModule.h"

class VelocityModule : public ParticleSystemModule {
public:
    VelocityModule() : ParticleSystemModule(false) {}

    static const char* GetTypeString() { return "VelocityModule"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Align();
    }

    /// Units per second along each axis.
    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve z;
    /// The curves are world-space values; else the system's local space.
    bool inWorldSpace = false;
};
