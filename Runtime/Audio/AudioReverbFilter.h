// The SFX reverb filter component (class 164, DSP type 17). A preset of 0 to 26 overwrites the
// room fields at every parameter push; a preset above 26 uses the fields as they are.
#pragma once

#include "Runtime/Audio/AudioFilter.h"

// Holds one set of reverb settings between the serializer, script-side setters and the DSP that
// the base class manages. The setters and Transfer touch only the fields, without clamping or
// pushing, so a change is heard only after Update. While a preset row is in force, Update also
// writes over most fields, and the getters then return the row's values.
class AudioReverbFilter : public AudioFilter {
public:
    typedef AudioFilter Super;
    enum { kClassID = kAudioReverbFilterClassID };
    /// The preset that keeps the fields.
    enum { kUserPreset = 27 };

    // The DSP type is fixed here for the life of the filter; the base class receives it with the
    // memory label.
    explicit AudioReverbFilter(MemoryLabel label) : AudioFilter(label, FMOD_DSP_TYPE_SFXREVERB) {}

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    void CheckConsistency() override;
    void Reset() override;
    /// The preset applied, then the fields to parameters 0 to 13 (the room rolloff is kept only).
    void Update() override;

    DECLARE_OBJECT_SERIALIZE()

    int GetReverbPreset() const { return m_ReverbPreset; }
    // Stores the number only. The room fields still show the old values until the next Update
    // copies the new row into them.
    void SetReverbPreset(int preset) { m_ReverbPreset = preset; }
    float GetRoom() const { return m_Room; }
    // Lasts only with a preset that has no row; otherwise the next Update replaces it. Levels are
    // in hundredths of a decibel, so -1000 is 10 dB down.
    void SetRoom(float millibels) { m_Room = millibels; }
    float GetRoomHF() const { return m_RoomHF; }
    float GetDecayTime() const { return m_DecayTime; }
    void SetDecayTime(float seconds) { m_DecayTime = seconds; }
    float GetReflectionsLevel() const { return m_ReflectionsLevel; }
    float GetReverbLevel() const { return m_ReverbLevel; }
    float GetDryLevel() const { return m_DryLevel; }
    // Survives any preset, since no preset row writes the dry level.
    void SetDryLevel(float millibels) { m_DryLevel = millibels; }
    float GetRoomRolloff() const { return m_RoomRolloff; }
    void SetRoomRolloff(float factor) { m_RoomRolloff = factor; }

private:
    void ApplyPreset();

    float m_DryLevel = 0.0f;
    float m_Room = 0.0f;
    float m_RoomHF = 0.0f;
    // Clamped and serialized like the others but not sent to the DSP, so changing it has no effect
    // on the sound from this class.
    float m_RoomRolloff = 10.0f;
    float m_DecayTime = 1.0f;
    float m_DecayHFRatio = 0.5f;
    float m_ReflectionsLevel = -10000.0f;
    float m_ReverbLevel = 0.0f;
    float m_ReverbDelay = 0.04f;
    float m_Diffusion = 100.0f;
    float m_Density = 100.0f;
    float m_HFReference = 5000.0f;
    float m_RoomLF = 0.0f;
    float m_LFReference = 250.0f;
    float m_ReflectionsDelay = 0.0f;
    // Starts as the user preset so that a new filter plays the defaults above rather than a table
    // row.
    int m_ReverbPreset = kUserPreset;
};

// One body serves each kind of transfer, reading or writing according to the type passed in. The
// strings name the values in stored data, so renaming one cuts the link to data already saved
// under the old name.
template <class TransferFunction>
void AudioReverbFilter::Transfer(TransferFunction& transfer)
{
    // The base fields go first, ahead of this class's own.
    Super::Transfer(transfer);
    transfer.Transfer(m_DryLevel, "m_DryLevel");
    transfer.Transfer(m_Room, "m_Room");
    transfer.Transfer(m_RoomHF, "m_RoomHF");
    transfer.Transfer(m_RoomRolloff, "m_RoomRolloff");
    transfer.Transfer(m_DecayTime, "m_DecayTime");
    transfer.Transfer(m_DecayHFRatio, "m_DecayHFRatio");
    transfer.Transfer(m_ReflectionsLevel, "m_ReflectionsLevel");
    transfer.Transfer(m_ReverbLevel, "m_ReverbLevel");
    transfer.Transfer(m_ReverbDelay, "m_ReverbDelay");
    transfer.Transfer(m_Diffusion, "m_Diffusion");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_HFReference, "m_HFReference");
    transfer.Transfer(m_RoomLF, "m_RoomLF");
    transfer.Transfer(m_LFReference, "m_LFReference");
    transfer.Transfer(m_ReflectionsDelay, "m_ReflectionsDelay");
    transfer.Transfer(m_ReverbPreset, "m_ReverbPreset");
}

void RegisterClass_AudioReverbFilter();
