// The high-pass filter's clamps and parameters.
#include "Runtime/Audio/AudioHighPassFilter.h"

#include "Runtime/Audio/AudioFilterLimits.h"
#include "Runtime/Objects/TransferFunctions.h"

// Keeps the cutoff and resonance within the shared filter limits and pushes both to the DSP, where
// they take effect only if one exists.
IMPLEMENT_OBJECT_SERIALIZE(AudioHighPassFilter)

void AudioHighPassFilter::CheckConsistency()
{
    Super::CheckConsistency();
    // A cutoff of 30000 becomes 22000, and 0 or NaN becomes 10.
    m_CutoffFrequency = ClampFilterValue(m_CutoffFrequency, kFilterMinCutoff, kFilterMaxCutoff);
    m_HighpassResonanceQ = ClampFilterValue(m_HighpassResonanceQ, kFilterMinResonance, kFilterMaxResonance);
}

void AudioHighPassFilter::Reset()
{
    Super::Reset();
    // These match the member initialisers in the header; change both together.
    m_CutoffFrequency = 5000.0f;
    m_HighpassResonanceQ = 1.0f;
}

void AudioHighPassFilter::Update()
{
    SetParameter(0, m_CutoffFrequency);
    SetParameter(1, m_HighpassResonanceQ);
}

void RegisterClass_AudioHighPassFilter()
{
    RegisterAudioFilterClass<AudioHighPassFilter>("AudioHighPassFilter");
}
