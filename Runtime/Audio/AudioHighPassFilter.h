// The high-pass filter component (class 165, DSP type 5).
#pragma once

#include "Runtime/Audio/AudioFilter.h"

// Holds a cutoff and a resonance for the high-pass effect and relies on AudioFilter for the DSP's
// lifetime. The setters change only the fields, CheckConsistency limits them and Update carries
// them to the DSP.
class AudioHighPassFilter : public AudioFilter {
public:
    typedef AudioFilter Super;
    enum { kClassID = kAudioHighPassFilterClassID };

    explicit AudioHighPassFilter(MemoryLabel label) : AudioFilter(label, FMOD_DSP_TYPE_HIGHPASS) {}

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    void CheckConsistency() override;
    void Reset() override;
    /// Cutoff (parameter 0) and resonance (parameter 1) to the DSP.
    void Update() override;

    DECLARE_OBJECT_SERIALIZE()

    float GetCutoffFrequency() const { return m_CutoffFrequency; }
    // No clamp and no push: a value outside 10 to 22000 stays in the field until CheckConsistency
    // runs.
    void SetCutoffFrequency(float hertz) { m_CutoffFrequency = hertz; }
    float GetResonanceQ() const { return m_HighpassResonanceQ; }
    void SetResonanceQ(float q) { m_HighpassResonanceQ = q; }

private:
    float m_CutoffFrequency = 5000.0f;
    float m_HighpassResonanceQ = 1.0f;
};

template <class TransferFunction>
void AudioHighPassFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The string is the name the value is stored under, so renaming it would cut the link to data
    // already saved.
    transfer.Transfer(m_CutoffFrequency, "m_CutoffFrequency");
    transfer.Transfer(m_HighpassResonanceQ, "m_HighpassResonanceQ");
}

void RegisterClass_AudioHighPassFilter();
