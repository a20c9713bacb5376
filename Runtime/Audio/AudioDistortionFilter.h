// The distortion filter component (class 170, DSP type 8).
#pragma once

#include "Runtime/Audio/AudioFilter.h"

// Adds a single serialized level to AudioFilter, which gets the effect type from the constructor
// and does the creating, bypassing and releasing of the DSP.
class AudioDistortionFilter : public AudioFilter {
public:
    typedef AudioFilter Super;
    enum { kClassID = kAudioDistortionFilterClassID };

    explicit AudioDistortionFilter(MemoryLabel label) : AudioFilter(label, FMOD_DSP_TYPE_DISTORTION) {}

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    void CheckConsistency() override;
    void Reset() override;
    /// The level (parameter 0) to the DSP.
    void Update() override;

    DECLARE_OBJECT_SERIALIZE()

    float GetDistortionLevel() const { return m_DistortionLevel; }
    // Stores the level unclamped and leaves the DSP alone; the sound changes with the next Update,
    // and the limit to 0 to 1 applies in CheckConsistency.
    void SetDistortionLevel(float level) { m_DistortionLevel = level; }

private:
    float m_DistortionLevel = 0.5f;
};

template <class TransferFunction>
void AudioDistortionFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DistortionLevel, "m_DistortionLevel");
}

void RegisterClass_AudioDistortionFilter();
