// The filters' DSP: made by type, bypassed while disabled, parameters pushed by the subclass.
#include "Runtime/Audio/AudioFilter.h"

#include "Platform/FMOD/FMOD.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Objects/ClassRegistry.h"

// Owns one FMOD DSP per filter, from its creation on first demand to its release. Enabling and
// disabling only switch the bypass, so the DSP keeps its place in the graph. Field values reach it
// through the subclass's Update and SetParameter, which needs an existing DSP.
AudioFilter::~AudioFilter()
{
    ReleaseDSP();
}

void AudioFilter::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    Update();
}

void AudioFilter::AddToManager()
{
    GetOrCreateDSP();
    // Comes after the creation because SetParameter drops values without a DSP, and before the
    // bypass is cleared so that the effect starts with the component's values.
    Update();
    if (m_DSP != nullptr)
        m_DSP->setBypass(false);
}

void AudioFilter::RemoveFromManager()
{
    if (m_DSP != nullptr)
        m_DSP->setBypass(true);
}

FMOD::DSP* AudioFilter::GetOrCreateDSP()
{
    if (m_DSP != nullptr || m_DSPType == FMOD_DSP_TYPE_NONE)
        return m_DSP;
    AudioManager* manager = GetAudioManagerIfExists();
    FMOD::System* system = manager != nullptr ? manager->GetFMODSystem() : nullptr;
    if (system == nullptr)
        return nullptr;
    FMOD::DSP* dsp = nullptr;
    const FMOD_RESULT result = system->createDSPByType(m_DSPType, &dsp);
    if (result != FMOD_OK)
    {
        ErrorString(FormatString("%s: %s", GetClassName().c_str(), FMOD_ErrorString(result)).c_str());
        return nullptr;
    }
    m_DSP = dsp;
    // Only the bypass state is set here; a new DSP has its type's default parameters until Update
    // runs.
    m_DSP->setBypass(!GetEnabled());
    return m_DSP;
}

void AudioFilter::ReleaseDSP()
{
    if (m_DSP != nullptr)
        m_DSP->release();
    // The null pointer makes the next GetOrCreateDSP build a new DSP and keeps a second release
    // harmless.
    m_DSP = nullptr;
}

void AudioFilter::SetParameter(int index, float value)
{
    if (m_DSP != nullptr)
        m_DSP->setParameter(index, value);
}

void RegisterClass_AudioFilter()
{
    if (!Object::IsClassIDRegistered(Behaviour::kClassID))
        RegisterClass_Behaviour();
    Object::RegisterClass(AudioFilter::kClassID, Behaviour::kClassID, "AudioFilter", sizeof(AudioFilter), CreateNothing,
                          true);
}
