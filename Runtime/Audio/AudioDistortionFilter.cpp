// The distortion filter's clamp and parameter.
#include "Runtime/Audio/AudioDistortionFilter.h"

#include "Runtime/Audio/AudioFilterLimits.h"
#include "Runtime/Objects/TransferFunctions.h"

// Limits the distortion level to 0 to 1 when the fields are checked and passes it to the DSP
// through the base class, which drops the value while no DSP exists.
IMPLEMENT_OBJECT_SERIALIZE(AudioDistortionFilter)

void AudioDistortionFilter::CheckConsistency()
{
    Super::CheckConsistency();
    m_DistortionLevel = ClampFilterValue(m_DistortionLevel, 0.0f, 1.0f);
}

void AudioDistortionFilter::Reset()
{
    Super::Reset();
    m_DistortionLevel = 0.5f;
}

void AudioDistortionFilter::Update()
{
    SetParameter(0, m_DistortionLevel);
}

void RegisterClass_AudioDistortionFilter()
{
    RegisterAudioFilterClass<AudioDistortionFilter>("AudioDistortionFilter");
}
