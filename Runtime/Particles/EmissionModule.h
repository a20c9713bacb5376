// EmissionModule: how many particles a system creates for an interval of its emission cycle: a
// rate per second of cycle time or per unit the emitter moves, plus up to four bursts at fixed
// cycle times. The fractional particle is carried to the next interval in the emission state.
// Emit runs in the system's job (and for sub-emitter triggers); no allocation.
#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleSystemModule.h"
#include "Runtime/Particles/ParticleSystemRunState.h"

/// Values of `m_Type`; the component treats only 1 as distance emission, Emit any non-zero value.
enum EmissionType { kEmissionTypeTime = 0, kEmissionTypeDistance = 1 };

class EmissionModule : public ParticleSystemModule {
public:
    enum { kMaxBursts = 4 };

    EmissionModule();

    static const char* GetTypeString() { return "EmissionModule"; }

    /// The particles to create for the cycle interval [fromT, toT) that took dt seconds: `total`
    /// counts rate and burst particles, `rateCount` the rate particles alone. The caller calls it
    /// only while the module is enabled.
    void Emit(EmissionState& state, uint32_t& total, uint32_t& rateCount, const Vector3f& emitterVelocity,
              float fromT, float toT, float dt, float length) const;
    /// The particles of the bursts in use whose time lies in [from, to).
    uint32_t CountBursts(float from, float to) const;

    /// Rate scalar into [0, the engine's particle limit], burst times in use at 0 or more.
    void CheckConsistency();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int32_t m_Type = kEmissionTypeTime;
    /// Particles per second of cycle time (or per unit of distance); curve time is cycle time /
    /// cycle length.
    MinMaxCurve rate;
    /// Burst times in seconds from the start of the cycle.
    float time[kMaxBursts] = {0.0f, 0.0f, 0.0f, 0.0f};
    /// Particles per burst.
    uint16_t cnt[kMaxBursts] = {30, 30, 30, 30};
    /// Bursts in use, 0 .. 4.
    uint8_t m_BurstCount = 0;

private:
    // count + the carried remainder, split into whole particles and the new remainder.
    static uint32_t TakeWholeParticles(EmissionState& state, float count);
};

template <class TransferFunction>
void EmissionModule::Transfer(TransferFunction& transfer)
{
    static const char* const kCountNames[kMaxBursts] = {"cnt0", "cnt1", "cnt2", "cnt3"};
    static const char* const kTimeNames[kMaxBursts] = {"time0", "time1", "time2", "time3"};
    TransferEnabled(transfer);
    transfer.Transfer(m_Type, "m_Type");
    transfer.Transfer(rate, "rate");
    for (int i = 0; i < kMaxBursts; ++i)
        transfer.Transfer(cnt[i], kCountNames[i]);
    for (int i = 0; i < kMaxBursts; ++i)
        transfer.Transfer(time[i], kTimeNames[i]);
    transfer.Transfer(m_BurstCount, "m_BurstCount");
    transfer.Align();
}
