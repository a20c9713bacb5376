// The reverb filter: clamps, the preset rows over the room fields, and the parameters.
#include "Runtime/Audio/AudioReverbFilter.h"

#include "Runtime/Audio/AudioFilterLimits.h"
#include "Runtime/Audio/ReverbPresets.h"
#include "Runtime/Objects/TransferFunctions.h"

namespace {
/// The room rolloff is stored only; kept in the range of the reverb zones' rolloff factor.
const float kMaxRoomRolloff = 10.0f;
}  // namespace

// Keeps the reverb's settings as plain fields and sends them to the DSP in one pass. Loading,
// setters and Reset only change the fields; Update is where a preset row may replace them and
// where they reach the DSP. CheckConsistency bounds the stored values but sends nothing.
IMPLEMENT_OBJECT_SERIALIZE(AudioReverbFilter)

void AudioReverbFilter::CheckConsistency()
{
    // The base class checks its own fields first. Each bound pair is low then high, so a decay
    // time of 25 becomes 20 and a room level of 50 becomes 0.
    Super::CheckConsistency();
    m_DryLevel = ClampFilterValue(m_DryLevel, kFilterMinLevel, 0.0f);
    m_Room = ClampFilterValue(m_Room, kFilterMinLevel, 0.0f);
    m_RoomHF = ClampFilterValue(m_RoomHF, kFilterMinLevel, 0.0f);
    m_RoomRolloff = ClampFilterValue(m_RoomRolloff, 0.0f, kMaxRoomRolloff);
    m_DecayTime = ClampFilterValue(m_DecayTime, 0.1f, 20.0f);
    m_DecayHFRatio = ClampFilterValue(m_DecayHFRatio, 0.1f, 2.0f);
    m_ReflectionsLevel = ClampFilterValue(m_ReflectionsLevel, kFilterMinLevel, 1000.0f);
    m_ReverbLevel = ClampFilterValue(m_ReverbLevel, kFilterMinLevel, 2000.0f);
    m_ReverbDelay = ClampFilterValue(m_ReverbDelay, 0.0f, 0.1f);
    m_Diffusion = ClampFilterValue(m_Diffusion, 0.0f, 100.0f);
    m_Density = ClampFilterValue(m_Density, 0.0f, 100.0f);
    m_HFReference = ClampFilterValue(m_HFReference, 20.0f, 20000.0f);
    m_RoomLF = ClampFilterValue(m_RoomLF, kFilterMinLevel, 0.0f);
    m_LFReference = ClampFilterValue(m_LFReference, 20.0f, 10000.0f);
}

void AudioReverbFilter::Reset()
{
    // These values repeat the member initialisers in the header, so a changed default has to be
    // changed in both places.
    Super::Reset();
    m_DryLevel = 0.0f;
    m_Room = 0.0f;
    m_RoomHF = 0.0f;
    m_RoomRolloff = 10.0f;
    m_DecayTime = 1.0f;
    m_DecayHFRatio = 0.5f;
    m_ReflectionsLevel = -10000.0f;
    m_ReverbLevel = 0.0f;
    m_ReverbDelay = 0.04f;
    m_Diffusion = 100.0f;
    m_Density = 100.0f;
    m_HFReference = 5000.0f;
    m_RoomLF = 0.0f;
    m_LFReference = 250.0f;
    m_ReflectionsDelay = 0.0f;
    m_ReverbPreset = kUserPreset;
}

void AudioReverbFilter::ApplyPreset()
{
    // The leading :: is needed: the class has its own GetReverbPreset without arguments, which
    // would hide the free function of that name. A null row means the fields stand as they are.
    const FMOD_REVERB_PROPERTIES* preset = ::GetReverbPreset(m_ReverbPreset);
    if (preset == nullptr)
        return;
    // The row is copied over the fields themselves, so values set earlier are lost and do not come
    // back when the preset is later changed to the user one. The dry level and room rolloff are
    // not taken from the row.
    m_Room = float(preset->Room);
    m_RoomHF = float(preset->RoomHF);
    m_DecayTime = preset->DecayTime;
    m_DecayHFRatio = preset->DecayHFRatio;
    m_ReflectionsLevel = float(preset->Reflections);
    m_ReverbLevel = float(preset->Reverb);
    m_ReverbDelay = preset->ReverbDelay;
    m_Diffusion = preset->Diffusion;
    m_Density = preset->Density;
    m_HFReference = preset->HFReference;
    m_RoomLF = float(preset->RoomLF);
    m_LFReference = preset->LFReference;
}

void AudioReverbFilter::Update()
{
    // Without a DSP the method leaves before the preset is applied, so the fields keep their old
    // values until an Update that finds one.
    if (GetDSP() == nullptr)
        return;
    // Has to come before the pushes, or the DSP would get the previous values for one round.
    ApplyPreset();
    SetParameter(0, m_DryLevel);
    SetParameter(1, m_Room);
    SetParameter(2, m_RoomHF);
    SetParameter(3, m_DecayTime);
    SetParameter(4, m_DecayHFRatio);
    SetParameter(5, m_ReflectionsLevel);
    // The indices follow the DSP's parameter order, not the order of the fields: the reflections
    // delay is declared near the end but goes out as parameter 6.
    SetParameter(6, m_ReflectionsDelay);
    SetParameter(7, m_ReverbLevel);
    SetParameter(8, m_ReverbDelay);
    SetParameter(9, m_Diffusion);
    SetParameter(10, m_Density);
    SetParameter(11, m_HFReference);
    SetParameter(12, m_RoomLF);
    SetParameter(13, m_LFReference);
}

void RegisterClass_AudioReverbFilter()
{
    RegisterAudioFilterClass<AudioReverbFilter>("AudioReverbFilter");
}
