// The echo filter's clamps and parameters.
#include "Runtime/Audio/AudioEchoFilter.h"

#include "Runtime/Audio/AudioFilterLimits.h"
#include "Runtime/Objects/TransferFunctions.h"

namespace {
// Limits the echo's delay to 10 to 5000 and its decay and mix levels to 0 to 1, then pushes all
// four through the base class.
const uint32_t kMinDelay = 10;
const uint32_t kMaxDelay = 5000;
}  // namespace

IMPLEMENT_OBJECT_SERIALIZE(AudioEchoFilter)

void AudioEchoFilter::CheckConsistency()
{
    Super::CheckConsistency();
    m_Delay = ClampFilterValue(m_Delay, kMinDelay, kMaxDelay);
    m_DecayRatio = ClampFilterValue(m_DecayRatio, 0.0f, 1.0f);
    m_WetMix = ClampFilterValue(m_WetMix, 0.0f, 1.0f);
    m_DryMix = ClampFilterValue(m_DryMix, 0.0f, 1.0f);
}

void AudioEchoFilter::Reset()
{
    Super::Reset();
    m_Delay = 500;
    m_DecayRatio = 0.5f;
    m_WetMix = 1.0f;
    m_DryMix = 1.0f;
}

void AudioEchoFilter::Update()
{
    SetParameter(0, float(m_Delay));
    SetParameter(1, m_DecayRatio);
    // Index 2 is FMOD's maximum channel count for the echo and keeps its default. Dry comes before
    // wet here, unlike in the field order, so the indices must stay explicit.
    SetParameter(3, m_DryMix);
    SetParameter(4, m_WetMix);
}

void RegisterClass_AudioEchoFilter()
{
    RegisterAudioFilterClass<AudioEchoFilter>("AudioEchoFilter");
}
