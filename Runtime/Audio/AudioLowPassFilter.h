// The low-pass filter component (class 169, DSP type 3). Its cutoff can follow the distance to
// the listener: a source on the same game object evaluates the level curve each 3D update.
#pragma once

#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Core/Curves/AnimationCurve.h"
#include "Runtime/Transfer/AnimationCurveTransfer.h"

class AudioLowPassFilter : public AudioFilter {
public:
    typedef AudioFilter Super;
    enum { kClassID = kAudioLowPassFilterClassID };

    explicit AudioLowPassFilter(MemoryLabel label) : AudioFilter(label, FMOD_DSP_TYPE_LOWPASS) {}

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    /// The clamps; an empty curve gets the single key (0, 1 - cutoff / 22000).
    void CheckConsistency() override;
    void Reset() override;
    /// Cutoff (parameter 0) and resonance (parameter 1) to the DSP.
    void Update() override;

    DECLARE_OBJECT_SERIALIZE()

    float GetCutoffFrequency() const { return m_CutoffFrequency; }
    void SetCutoffFrequency(float hertz) { m_CutoffFrequency = hertz; }
    float GetResonanceQ() const { return m_LowpassResonanceQ; }
    void SetResonanceQ(float q) { m_LowpassResonanceQ = q; }
    AnimationCurve& GetLevelCurve() { return m_LowpassLevelCustomCurve; }
    /// With more than one key in the curve: the cutoff 22000 - 21990 x curve(t), t clamped into
    /// the curve's key range, then pushed. t is the distance to the listener over MaxDistance.
    void ApplyDistance(float t);

private:
    float m_CutoffFrequency = 5000.0f;
    float m_LowpassResonanceQ = 1.0f;
    AnimationCurve m_LowpassLevelCustomCurve;
};

template <class TransferFunction>
void AudioLowPassFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_CutoffFrequency, "m_CutoffFrequency");
    transfer.Transfer(m_LowpassResonanceQ, "m_LowpassResonanceQ");
    transfer.Transfer(m_LowpassLevelCustomCurve, "lowpassLevelCustomCurve");
}

void RegisterClass_AudioLowPassFilter();
