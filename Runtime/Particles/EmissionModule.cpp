#include "Runtime/Particles/EmissionModule.h"

#include <algorithm>

#include "Runtime/Particles/ParticleSystemParticles.h"

namespace {

const float kMinIntervalCount = 0.0001f;
// A burst at exactly the cycle's end fires with the part of a wrapped interval before the wrap.
const float kBurstEndTolerance = 0.0001f;

}  // namespace

EmissionModule::EmissionModule() : ParticleSystemModule(true) {}

uint32_t EmissionModule::TakeWholeParticles(EmissionState& state, float count)
{
    // No interval of any system creates more than the engine's particle limit; this also keeps
    // the conversion below defined for infinite or huge rates from curve keys.
    count = ClampNumber(count, 0.0f, float(kParticleSystemMaxParticles));
    state.interval = count >= kMinIntervalCount ? 1.0f / count : 1.0f;
    const float accumulated = count + state.remainder;
    const uint32_t whole = uint32_t(accumulated);
    state.remainder = accumulated - float(whole);
    return whole;
}

void EmissionModule::Emit(EmissionState& state, uint32_t& total, uint32_t& rateCount, const Vector3f& emitterVelocity,
                          float fromT, float toT, float dt, float length) const
{
    if (m_Type != kEmissionTypeTime)
    {
        const float speed = Magnitude(emitterVelocity);
        const float count = speed * AtLeast(rate.Evaluate(toT / length, 1.0f), 0.0f) * dt;
        total = rateCount = TakeWholeParticles(state, count);
        return;
    }

    const float a = std::max(fromT, 0.0f);
    const float b = std::max(toT, 0.0f);
    const bool wrapped = b < a;
    float count = 0.0f;
    float end = b;
    if (wrapped)
    {
        count = b * AtLeast(rate.Evaluate(b / length, 1.0f), 0.0f);
        end = length;
    }
    // The rate is taken at the end of the interval; the blend factor 1 picks the upper value.
    count += (end - a) * AtLeast(rate.Evaluate(end / length, 1.0f), 0.0f);
    total = rateCount = TakeWholeParticles(state, count);
    if (wrapped)
        total += CountBursts(0.0f, b) + CountBursts(a, length + kBurstEndTolerance);
    else
        total += CountBursts(a, b);
}

uint32_t EmissionModule::CountBursts(float from, float to) const
{
    uint32_t count = 0;
    const int bursts = std::min(int(m_BurstCount), int(kMaxBursts));
    for (int i = 0; i < bursts; ++i)
        if (time[i] >= from && time[i] < to)
            count += cnt[i];
    return count;
}

void EmissionModule::CheckConsistency()
{
    rate.scalar = ClampNumber(rate.scalar, 0.0f, float(kParticleSystemMaxParticles));
    rate.RebuildCaches();
    const int bursts = std::min(int(m_BurstCount), int(kMaxBursts));
    for (int i = 0; i < bursts; ++i)
        time[i] = AtLeast(time[i], 0.0f);
}
