// The component that places a 3D reverb at its position (class 167), with a minimum and
// maximum distance and reverb properties from a preset (0 to 26) or from its own fields (any
// other preset). Listed by the audio manager while enabled. Main thread only.
#pragma once

#include "Platform/FMOD/FMODTypes.h"
#include "Runtime/Audio/AudioManagedObjects.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ClassIDs.h"

class AudioReverbZone : public Behaviour, public AudioManagedZone, public AudioSystemClient {
public:
    typedef Behaviour Super;
    enum { kClassID = kAudioReverbZoneClassID };

    /// Defaults and the default preset's values.
    explicit AudioReverbZone(MemoryLabel label);
    /// Releases the reverb and leaves the manager's list.
    ~AudioReverbZone() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// The clamps of the field table.
    void CheckConsistency() override;
    void Reset() override;
    /// Makes (once) and activates the reverb, then joins the manager's list.
    void AddToManager() override;
    void RemoveFromManager() override;

    DECLARE_OBJECT_SERIALIZE()

    /// The preset's properties into the fields (a user preset keeps its fields).
    void ApplyPreset();
    /// The preset row for 0 to 26, else the properties the fields give.
    FMOD_REVERB_PROPERTIES GetReverbProperties() const;
    void UpdateProperties();
    void AudioUpdate() override;
    void ReleaseSoundSystemObjects() override;
    /// Re-creates the reverb of a listed zone.
    void RestoreSoundSystemObjects() override;

    void SetPreset(int preset) { m_ReverbPreset = preset; }
    int GetPreset() const { return m_ReverbPreset; }
    void SetMinDistance(float distance) { m_MinDistance = distance; }
    float GetMinDistance() const { return m_MinDistance; }
    void SetMaxDistance(float distance) { m_MaxDistance = distance; }
    float GetMaxDistance() const { return m_MaxDistance; }
    void SetRoom(int room) { m_Room = room; }
    int GetRoom() const { return m_Room; }
    void SetDecayTime(float seconds) { m_DecayTime = seconds; }
    float GetDecayTime() const { return m_DecayTime; }
    FMOD::Reverb* GetReverb() const { return m_Reverb; }

private:
    void Init();
    bool Set3DAttributes();

    float m_MinDistance;
    float m_MaxDistance;
    int m_ReverbPreset;
    int m_Room = 0;
    int m_RoomHF = 0;
    float m_DecayTime = 0;
    float m_DecayHFRatio = 0;
    int m_Reflections = 0;
    float m_ReflectionsDelay = 0;
    int m_ReverbLevel = 0;
    float m_ReverbDelay = 0;
    float m_HFReference = 0;
    float m_RoomRolloffFactor = 0;
    float m_Diffusion = 0;
    float m_Density = 0;
    float m_LFReference = 0;
    int m_RoomLF = 0;
    FMOD::Reverb* m_Reverb = nullptr;
};

template <class TransferFunction>
void AudioReverbZone::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_MinDistance, "m_MinDistance");
    transfer.Transfer(m_MaxDistance, "m_MaxDistance");
    transfer.Transfer(m_ReverbPreset, "m_ReverbPreset");
    transfer.Transfer(m_Room, "m_Room");
    transfer.Transfer(m_RoomHF, "m_RoomHF");
    transfer.Transfer(m_DecayTime, "m_DecayTime");
    transfer.Transfer(m_DecayHFRatio, "m_DecayHFRatio");
    transfer.Transfer(m_Reflections, "m_Reflections");
    transfer.Transfer(m_ReflectionsDelay, "m_ReflectionsDelay");
    transfer.Transfer(m_ReverbLevel, "m_Reverb");
    transfer.Transfer(m_ReverbDelay, "m_ReverbDelay");
    transfer.Transfer(m_HFReference, "m_HFReference");
    transfer.Transfer(m_RoomRolloffFactor, "m_RoomRolloffFactor");
    transfer.Transfer(m_Diffusion, "m_Diffusion");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_LFReference, "m_LFReference");
    transfer.Transfer(m_RoomLF, "m_RoomLF");
}

void RegisterClass_AudioReverbZone();
