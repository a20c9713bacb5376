// ForceModule: force over lifetime: an acceleration per axis over the particle's normalised age,
// in the system's local space or in world space.
#pragma once

#include "Runtime/Core/Math/Rand.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleSystemModule.h"

class ForceModule : public ParticleSystemModule {
public:
    ForceModule() : ParticleSystemModule(false), random(0) {}

    static const char* GetTypeString() { return "ForceModule"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Transfer(randomizePerFrame, "randomizePerFrame");
        transfer.Align();
    }

    /// Units per second squared along each axis.
    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve z;
    /// The curves are world-space values; else the system's local space.
    bool inWorldSpace = false;
    /// Fresh blend factors on every step from `random`.
    bool randomizePerFrame = false;
    /// Not serialized and never reseeded.
    Rand random;
};
