// Reverb zones: presets, clamps and the zone's 3D reverb.
#include "Runtime/Audio/AudioReverbZone.h"

#include <algorithm>

#include "Platform/FMOD/FMOD.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/ReverbPresets.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransferFunctions.h"

namespace {
// Keeps one FMOD 3D reverb in step with a zone component. AddToManager creates or reactivates the
// reverb and then lists the zone; from there AudioUpdate refreshes position and distances, while
// the sound properties go out through UpdateProperties. GetReverbProperties is the single place
// that chooses between a preset row and the zone's own fields, and both ApplyPreset and
// UpdateProperties read from it. The reverb pointer may be null at any time, when there is no FMOD
// system or creation failed, and the methods that use it test for that.
const float kDefaultMinDistance = 10.0f;
const float kDefaultMaxDistance = 15.0f;
// A table row rather than a user preset, so a fresh zone takes its reverb values from the table.
const int kDefaultPreset = 1;
const int kMinLevel = -10000;
// Fields of a user preset that the properties fix.
const int kUserEnvironment = -1;
const float kUserModulationTime = 0.25f;
const unsigned int kUserPresetFlags = 0x33F;

// Both bounds must have the value's exact type for T to be deduced, which is why integer fields
// use integer bounds and float fields use literals with an f.
template <class T>
T Clamp(T value, T low, T high)
{
    return std::min(std::max(value, low), high);
}
}  // namespace

AudioReverbZone::AudioReverbZone(MemoryLabel label)
    : Behaviour(label), m_MinDistance(kDefaultMinDistance), m_MaxDistance(kDefaultMaxDistance), m_ReverbPreset(kDefaultPreset)
{
    // The reverb fields are still zero here and get their first real values from the preset, which
    // the initialiser list has already set.
    ApplyPreset();
}

AudioReverbZone::~AudioReverbZone()
{
    if (m_Reverb != nullptr)
        m_Reverb->release();
    m_Reverb = nullptr;
    listNode.RemoveFromList();
}

IMPLEMENT_OBJECT_SERIALIZE(AudioReverbZone)

void AudioReverbZone::Reset()
{
    Super::Reset();
    m_MinDistance = kDefaultMinDistance;
    m_MaxDistance = kDefaultMaxDistance;
    m_ReverbPreset = kDefaultPreset;
    // Reads m_ReverbPreset, so it must follow the assignment above.
    ApplyPreset();
}

void AudioReverbZone::CheckConsistency()
{
    Super::CheckConsistency();
    m_MinDistance = std::max(m_MinDistance, 0.0f);
    // Uses the minimum just corrected, so the order matters: 20 and 15 become 20 and 20, and -5
    // and -8 become 0 and 0.
    m_MaxDistance = std::max(m_MaxDistance, m_MinDistance);
    m_Room = Clamp(m_Room, kMinLevel, 0);
    m_RoomHF = Clamp(m_RoomHF, kMinLevel, 0);
    m_DecayTime = Clamp(m_DecayTime, 0.1f, 20.0f);
    m_DecayHFRatio = Clamp(m_DecayHFRatio, 0.1f, 2.0f);
    m_Reflections = Clamp(m_Reflections, kMinLevel, 1000);
    m_ReflectionsDelay = Clamp(m_ReflectionsDelay, 0.0f, 0.3f);
    m_ReverbLevel = Clamp(m_ReverbLevel, kMinLevel, 2000);
    m_ReverbDelay = Clamp(m_ReverbDelay, 0.0f, 0.1f);
    m_HFReference = Clamp(m_HFReference, 1000.0f, 20000.0f);
    m_RoomRolloffFactor = Clamp(m_RoomRolloffFactor, 0.0f, 10.0f);
    m_Diffusion = Clamp(m_Diffusion, 0.0f, 100.0f);
    m_Density = Clamp(m_Density, 0.0f, 100.0f);
    m_LFReference = Clamp(m_LFReference, 20.0f, 1000.0f);
    m_RoomLF = Clamp(m_RoomLF, kMinLevel, 0);
}

FMOD_REVERB_PROPERTIES AudioReverbZone::GetReverbProperties() const
{
    // The row is returned by value, so a caller can't alter the shared table.
    if (const FMOD_REVERB_PROPERTIES* preset = GetReverbPreset(m_ReverbPreset))
        return *preset;
    // The braces zero the whole structure, so a member not assigned below never holds garbage.
    FMOD_REVERB_PROPERTIES properties{};
    properties.Instance = 0;
    properties.Environment = kUserEnvironment;
    properties.EnvDiffusion = 1.0f;
    properties.Room = m_Room;
    properties.RoomHF = m_RoomHF;
    properties.RoomLF = m_RoomLF;
    properties.DecayTime = m_DecayTime;
    properties.DecayHFRatio = m_DecayHFRatio;
    properties.DecayLFRatio = 1.0f;
    properties.Reflections = m_Reflections;
    properties.ReflectionsDelay = m_ReflectionsDelay;
    properties.Reverb = m_ReverbLevel;
    properties.ReverbDelay = m_ReverbDelay;
    properties.ModulationTime = kUserModulationTime;
    properties.ModulationDepth = 0.0f;
    properties.HFReference = m_HFReference;
    properties.LFReference = m_LFReference;
    properties.Diffusion = m_Diffusion;
    properties.Density = m_Density;
    properties.Flags = kUserPresetFlags;
    return properties;
}

void AudioReverbZone::ApplyPreset()
{
    // A full copy is taken before any field is written. With preset 30, which has no row, the copy
    // is built from the fields and writing it back leaves them unchanged; with preset 3 the row
    // replaces them.
    const FMOD_REVERB_PROPERTIES properties = GetReverbProperties();
    m_Room = properties.Room;
    m_RoomHF = properties.RoomHF;
    m_DecayTime = properties.DecayTime;
    m_DecayHFRatio = properties.DecayHFRatio;
    m_Reflections = properties.Reflections;
    m_ReflectionsDelay = properties.ReflectionsDelay;
    m_ReverbLevel = properties.Reverb;
    m_ReverbDelay = properties.ReverbDelay;
    m_HFReference = properties.HFReference;
    m_Diffusion = properties.Diffusion;
    m_Density = properties.Density;
    m_RoomLF = properties.RoomLF;
    m_LFReference = properties.LFReference;
    m_RoomRolloffFactor = 0.0f;
}

bool AudioReverbZone::Set3DAttributes()
{
    GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    // Needs both a reverb to move and a transform to read; if either is missing, nothing is sent
    // and the result is false.
    if (m_Reverb == nullptr || transform == nullptr)
        return false;
    const Vector3f position = transform->GetPosition();
    const FMOD_VECTOR fmodPosition{position.x, position.y, position.z};
    m_Reverb->set3DAttributes(&fmodPosition, m_MinDistance, m_MaxDistance);
    return true;
}

void AudioReverbZone::UpdateProperties()
{
    if (m_Reverb == nullptr)
        return;
    // The result is ignored on purpose of the flow: a zone without a transform still gets its
    // properties sent.
    Set3DAttributes();
    const FMOD_REVERB_PROPERTIES properties = GetReverbProperties();
    m_Reverb->setProperties(&properties);
}

void AudioReverbZone::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // Brings the loaded fields in line with the loaded preset, so the getters agree with what
    // UpdateProperties sends next.
    ApplyPreset();
    UpdateProperties();
}

void AudioReverbZone::Init()
{
    AudioManager* manager = GetAudioManagerIfExists();
    FMOD::System* system = manager != nullptr ? manager->GetFMODSystem() : nullptr;
    // Leaving here is not final: AddToManager still lists the zone, and RestoreSoundSystemObjects
    // can run Init again once a system exists.
    if (system == nullptr)
        return;
    if (m_Reverb == nullptr)
    {
        const FMOD_RESULT result = system->createReverb(&m_Reverb);
        if (result != FMOD_OK)
        {
            ErrorString(FormatString("AudioReverbZone: %s", FMOD_ErrorString(result)).c_str());
            // Keeps the rule that a non-null pointer means a usable reverb, and lets a later Init
            // try again.
            m_Reverb = nullptr;
        }
    }
    // Stands outside the creation block because RemoveFromManager only switches the reverb off. A
    // zone that is enabled again reuses the same object and needs it switched back on.
    if (m_Reverb != nullptr)
        m_Reverb->setActive(true);
    UpdateProperties();
    // Lets FMOD process the new reverb and its 3D attributes at once instead of at the next
    // regular update.
    system->update();
}

void AudioReverbZone::AddToManager()
{
    Init();
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->AddReverbZone(*this);
}

void AudioReverbZone::RemoveFromManager()
{
    // Deactivated, not released, so the object stays ready for the next AddToManager.
    if (m_Reverb != nullptr)
        m_Reverb->setActive(false);
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->RemoveReverbZone(*this);
    // Also runs when there is no manager, so the node is unlinked in either case.
    listNode.RemoveFromList();
}

void AudioReverbZone::AudioUpdate()
{
    // Picks up a moved transform and changed distances. A changed preset, room level or decay time
    // is not sent from here and needs UpdateProperties.
    Set3DAttributes();
}

void AudioReverbZone::ReleaseSoundSystemObjects()
{
    if (m_Reverb != nullptr)
        m_Reverb->release();
    // The null makes the next Init create a fresh reverb and keeps the destructor from releasing
    // this one twice. The zone stays in the manager's list.
    m_Reverb = nullptr;
}

void AudioReverbZone::RestoreSoundSystemObjects()
{
    // A zone that is not added gets its reverb later, when AddToManager runs Init.
    if (IsAddedToManager())
        Init();
}

void RegisterClass_AudioReverbZone()
{
    // The base class is registered first if nobody has done so, which lets this function be called
    // before or after the base's own registration.
    if (!Object::IsClassIDRegistered(Behaviour::kClassID))
        RegisterClass_Behaviour();
    Object::RegisterClass(AudioReverbZone::kClassID, Behaviour::kClassID, "AudioReverbZone", sizeof(AudioReverbZone),
                          CreateObjectOfClass<AudioReverbZone>, false);
}
