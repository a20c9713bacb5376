// The chorus filter's clamps and parameters.
#include "Runtime/Audio/AudioChorusFilter.h"

#include "Runtime/Audio/AudioFilterLimits.h"
#include "Runtime/Objects/TransferFunctions.h"

IMPLEMENT_OBJECT_SERIALIZE(AudioChorusFilter)

void AudioChorusFilter::CheckConsistency()
{
    Super::CheckConsistency();
    m_DryMix = ClampFilterValue(m_DryMix, 0.0f, 1.0f);
    m_WetMix1 = ClampFilterValue(m_WetMix1, 0.0f, 1.0f);
    m_WetMix2 = ClampFilterValue(m_WetMix2, 0.0f, 1.0f);
    m_WetMix3 = ClampFilterValue(m_WetMix3, 0.0f, 1.0f);
    // The delay is the one value whose lower bound is above zero: 0 becomes 0.1 and 250 becomes
    // 100.
    m_Delay = ClampFilterValue(m_Delay, 0.1f, 100.0f);
    m_Rate = ClampFilterValue(m_Rate, 0.0f, 20.0f);
    m_Depth = ClampFilterValue(m_Depth, 0.0f, 1.0f);
}

void AudioChorusFilter::Reset()
{
    Super::Reset();
    // These repeat the member initializers in the header; change both together, or a reset filter
    // differs from a new one.
    m_DryMix = m_WetMix1 = m_WetMix2 = m_WetMix3 = 0.5f;
    m_Delay = 40.0f;
    m_Rate = 0.8f;
    m_Depth = 0.03f;
}

void AudioChorusFilter::Update()
{
    // The indices follow FMOD's own chorus parameter order, so they are fixed by the library and
    // cannot be rearranged here.
    SetParameter(0, m_DryMix);
    SetParameter(1, m_WetMix1);
    SetParameter(2, m_WetMix2);
    SetParameter(3, m_WetMix3);
    SetParameter(4, m_Delay);
    SetParameter(5, m_Rate);
    SetParameter(6, m_Depth);
}

void RegisterClass_AudioChorusFilter()
{
    RegisterAudioFilterClass<AudioChorusFilter>("AudioChorusFilter");
}
