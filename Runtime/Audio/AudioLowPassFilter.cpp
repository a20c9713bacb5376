// The low-pass filter: clamps, the default level key and the distance-driven cutoff.
#include "Runtime/Audio/AudioLowPassFilter.h"

#include <algorithm>

#include "Runtime/Audio/AudioFilterLimits.h"
#include "Runtime/Objects/TransferFunctions.h"

// Limits and pushes the cutoff and resonance, and lets a level curve drive the cutoff by distance.
// A curve with one key stands for a fixed cutoff; with more keys ApplyDistance overwrites the
// cutoff field and pushes it.
IMPLEMENT_OBJECT_SERIALIZE(AudioLowPassFilter)

void AudioLowPassFilter::CheckConsistency()
{
    Super::CheckConsistency();
    m_CutoffFrequency = ClampFilterValue(m_CutoffFrequency, kFilterMinCutoff, kFilterMaxCutoff);
    m_LowpassResonanceQ = ClampFilterValue(m_LowpassResonanceQ, kFilterMinResonance, kFilterMaxResonance);
    if (m_LowpassLevelCustomCurve.GetKeyCount() == 0)
    {
        // Uses the cutoff clamped above, so the key stays between 0 and 1: 5000 gives about 0.773.
        const Keyframe key(0.0f, 1.0f - m_CutoffFrequency / kFilterMaxCutoff);
        m_LowpassLevelCustomCurve.Assign(&key, &key + 1);
    }
}

void AudioLowPassFilter::Reset()
{
    Super::Reset();
    m_CutoffFrequency = 5000.0f;
    m_LowpassResonanceQ = 1.0f;
    // Emptied so that CheckConsistency builds a fresh key from the cutoff just set.
    m_LowpassLevelCustomCurve = AnimationCurve();
    CheckConsistency();
}

void AudioLowPassFilter::Update()
{
    SetParameter(0, m_CutoffFrequency);
    SetParameter(1, m_LowpassResonanceQ);
}

void AudioLowPassFilter::ApplyDistance(float t)
{
    const AnimationCurve& curve = m_LowpassLevelCustomCurve;
    if (curve.GetKeyCount() <= 1)
        return;
    const std::pair<float, float> range = curve.GetRange();
    const float level = curve.Evaluate(std::min(std::max(t, range.first), range.second));
    // Level 0 gives 22000, 0.5 gives 11005 and 1 gives 10, so a higher level muffles more.
    m_CutoffFrequency = kFilterMaxCutoff - (kFilterMaxCutoff - kFilterMinCutoff) * level;
    Update();
}

void RegisterClass_AudioLowPassFilter()
{
    RegisterAudioFilterClass<AudioLowPassFilter>("AudioLowPassFilter");
}
