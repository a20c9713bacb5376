// The chorus filter component (class 166, DSP type 12): three modulated delay taps.
#pragma once

#include "Runtime/Audio/AudioFilter.h"

// Values are stored by the setters or by Transfer, limited in CheckConsistency and handed to the
// DSP in Update.
class AudioChorusFilter : public AudioFilter {
public:
    typedef AudioFilter Super;
    enum { kClassID = kAudioChorusFilterClassID };

    explicit AudioChorusFilter(MemoryLabel label) : AudioFilter(label, FMOD_DSP_TYPE_CHORUS) {}

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    void CheckConsistency() override;
    void Reset() override;
    /// Dry mix, the three wet mixes, delay, rate and depth to parameters 0 to 6.
    void Update() override;

    DECLARE_OBJECT_SERIALIZE()

    float GetDryMix() const { return m_DryMix; }
    // Like the other setters, this neither limits the value nor passes it to the DSP; that takes
    // CheckConsistency and Update.
    void SetDryMix(float mix) { m_DryMix = mix; }
    float GetDelay() const { return m_Delay; }
    // CheckConsistency keeps this between 0.1 and 100 milliseconds.
    void SetDelay(float milliseconds) { m_Delay = milliseconds; }
    float GetRate() const { return m_Rate; }
    void SetRate(float hertz) { m_Rate = hertz; }
    float GetDepth() const { return m_Depth; }
    void SetDepth(float depth) { m_Depth = depth; }

private:
    // The defaults all lie inside the ranges of CheckConsistency, so a new filter passes it
    // unchanged.
    float m_DryMix = 0.5f;
    float m_WetMix1 = 0.5f;
    float m_WetMix2 = 0.5f;
    float m_WetMix3 = 0.5f;
    float m_Delay = 40.0f;
    float m_Rate = 0.8f;
    float m_Depth = 0.03f;
};

template <class TransferFunction>
void AudioChorusFilter::Transfer(TransferFunction& transfer)
{
    // The base fields go first. Names and order describe the serialized layout, so changing either
    // affects how existing data is read.
    Super::Transfer(transfer);
    transfer.Transfer(m_DryMix, "m_DryMix");
    transfer.Transfer(m_WetMix1, "m_WetMix1");
    transfer.Transfer(m_WetMix2, "m_WetMix2");
    transfer.Transfer(m_WetMix3, "m_WetMix3");
    transfer.Transfer(m_Delay, "m_Delay");
    transfer.Transfer(m_Rate, "m_Rate");
    transfer.Transfer(m_Depth, "m_Depth");
}

void RegisterClass_AudioChorusFilter();
