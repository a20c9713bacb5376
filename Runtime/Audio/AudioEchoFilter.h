// The echo filter component (class 168, DSP type 6): a delay in milliseconds fed back with a
// decay ratio, mixed with the dry signal.
#pragma once

#include <cstdint>

#include "Runtime/Audio/AudioFilter.h"

class AudioEchoFilter : public AudioFilter {
public:
    typedef AudioFilter Super;
    enum { kClassID = kAudioEchoFilterClassID };

    explicit AudioEchoFilter(MemoryLabel label) : AudioFilter(label, FMOD_DSP_TYPE_ECHO) {}

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    void CheckConsistency() override;
    void Reset() override;
    /// Delay (0, as float), decay ratio (1), dry mix (3) and wet mix (4) to the DSP.
    void Update() override;

    DECLARE_OBJECT_SERIALIZE()

    uint32_t GetDelay() const { return m_Delay; }
    void SetDelay(uint32_t milliseconds) { m_Delay = milliseconds; }
    float GetDecayRatio() const { return m_DecayRatio; }
    void SetDecayRatio(float ratio) { m_DecayRatio = ratio; }
    float GetWetMix() const { return m_WetMix; }
    void SetWetMix(float mix) { m_WetMix = mix; }
    float GetDryMix() const { return m_DryMix; }
    void SetDryMix(float mix) { m_DryMix = mix; }

private:
    uint32_t m_Delay = 500;
    float m_DecayRatio = 0.5f;
    float m_WetMix = 1.0f;
    float m_DryMix = 1.0f;
};

template <class TransferFunction>
void AudioEchoFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Delay, "m_Delay");
    transfer.Transfer(m_DecayRatio, "m_DecayRatio");
    transfer.Transfer(m_WetMix, "m_WetMix");
    transfer.Transfer(m_DryMix, "m_DryMix");
}

void RegisterClass_AudioEchoFilter();
