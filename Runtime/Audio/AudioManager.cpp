// The manager's settings, lists, pause and scheduled starts, frame updates and registration.
#include "Runtime/Audio/AudioManager.h"

#include <vector>

#include "Platform/FMOD/FMOD.h"
#include "Runtime/Audio/AudioScriptBuffers.h"
#include "Runtime/Core/Utilities/LoadedValueChecks.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransferFunctions.h"

namespace {
// FMOD hands out the clock as two 32-bit halves. The high half is widened before the shift,
// because shifting a 32-bit value by 32 is undefined; hi 1 and lo 5 give 4294967301.
uint64_t ReadDSPClock(FMOD::System* system)
{
    unsigned int hi = 0, lo = 0;
    system->getDSPClock(&hi, &lo);
    return (uint64_t(hi) << 32) | lo;
}

/// The owners of a list, so the list may change while they are visited.
template <class T>
std::vector<T*> OwnersOf(const List<T>& list)
{
    // The copy holds plain pointers: a visited object may leave or change lists, but it must stay
    // alive until the caller's loop has ended.
    std::vector<T*> owners;
    for (T* owner : list)
        owners.push_back(owner);
    return owners;
}
}  // namespace

AudioManager::AudioManager(MemoryLabel label) : GlobalGameManager(label) {}

AudioManager::~AudioManager()
{
    // CloseFMOD lets the clients and groups go only while m_System is set, and it leaves the
    // pointer set, so the release has to follow it.
    CloseFMOD();
    if (m_System != nullptr)
        m_System->release();
    m_System = nullptr;
    m_ActiveSources.Clear();
    m_PausedSources.Clear();
    m_ScheduledSources.Clear();
    m_Listeners.Clear();
    m_ReverbZones.Clear();
}

IMPLEMENT_OBJECT_SERIALIZE(AudioManager)

void AudioManager::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    CheckLoadedInt("AudioManager", "Default Speaker Mode", m_DefaultSpeakerMode, FMOD_SPEAKERMODE_RAW,
                   FMOD_SPEAKERMODE_MAX - 1, FMOD_SPEAKERMODE_STEREO);
    if (m_System == nullptr)
    {
        InitFMOD();
        m_IsPaused = false;
        if (m_System == nullptr)
            return;
    }
    // A successful InitFMOD records the requested mode as the active one, so a system it has just
    // set up is not rebuilt here; a later load with a different mode is.
    if (m_DefaultSpeakerMode != m_ActiveSpeakerMode)
    {
        ReloadFMOD();
        if (m_System == nullptr)
            return;
    }
    ApplyVolume();
    // One unit is one metre.
    m_System->set3DSettings(m_DopplerFactor, 1.0f, m_RolloffScale);
}

// Sets the volume on the two UseVol groups only, so sounds placed directly in their IgnoreVol
// parents keep their level. SetVolume merely stores the number, which takes effect when
// AwakeAfterLoad calls this. The groups are null until InitFMOD creates them and again after
// CloseFMOD.
void AudioManager::ApplyVolume()
{
    m_AppliedVolume = m_Volume;
    if (m_FXUseVolGroup != nullptr)
        m_FXUseVolGroup->setVolume(m_AppliedVolume);
    if (m_NoFXUseVolGroup != nullptr)
        m_NoFXUseVolGroup->setVolume(m_AppliedVolume);
}

void AudioManager::SetListenerAttributes(const Vector3f& position, const Vector3f& velocity, const Vector3f& up,
                                         const Vector3f& forward)
{
    if (m_System == nullptr)
        return;
    const FMOD_VECTOR p{position.x, position.y, position.z};
    const FMOD_VECTOR v{velocity.x, velocity.y, velocity.z};
    const FMOD_VECTOR f{forward.x, forward.y, forward.z};
    const FMOD_VECTOR u{up.x, up.y, up.z};
    // FMOD takes forward before up, the reverse of this method's own parameter order. Listener 0
    // is the one driven here.
    m_System->set3DListenerAttributes(0, &p, &v, &f, &u);
}

// Starts at the object itself and climbs through the transform parents, stopping at the first
// rigidbody. An object without a transform, or with no parent, ends the climb with the dynamic
// mode.
int AudioManager::GetVelocityUpdateMode(GameObject& gameObject)
{
    for (GameObject* walk = &gameObject; walk != nullptr;)
    {
        if (walk->QueryComponentOfClass(kRigidbodyClassID) != nullptr)
            return kVelocityUpdateModeFixed;
        Transform* transform = walk->QueryComponent<Transform>();
        Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
        walk = parent != nullptr ? parent->GetGameObject() : nullptr;
    }
    return kVelocityUpdateModeDynamic;
}

void AudioManager::SetPause(bool pause)
{
    // A repeated request must stop here: a second pause would move m_PauseStartClock, and a second
    // resume would count the same pause twice.
    if (pause == m_IsPaused)
        return;
    m_IsPaused = pause;
    if (m_System == nullptr)
        return;
    const uint64_t now = ReadDSPClock(m_System);
    if (pause)
    {
        m_PauseStartClock = now;
        // Pausing relinks a source's listNode from the active to the paused list, so the loop
        // needs the copied owners. Sources that are not playing stay active, yet their one-shots
        // are paused too.
        for (AudioManagedSource* source : OwnersOf(m_ActiveSources))
        {
            if (source->IsPlaying())
            {
                source->Pause();
                m_PausedSources.PushBack(source->listNode);
            }
            source->PauseOneShots();
        }
        return;
    }
    // Measures the pause in DSP clock samples: paused at 48000 and resumed at 72000 gives 24000.
    // That amount shifts starts already handed to a channel, and the running total corrects
    // absolute starts scheduled later.
    const uint64_t pausedFor = now - m_PauseStartClock;
    m_PausedClockTotal += pausedFor;
    for (AudioManagedSource* source : OwnersOf(m_PausedSources))
    {
        source->Play(0.0);
        if (source->HasScheduledStart())
            source->ShiftScheduledTimes(pausedFor);
    }
    for (AudioManagedSource* source : OwnersOf(m_ActiveSources))
        source->ResumeOneShots();
}

void AudioManager::AddPlayingSource(AudioManagedSource& source, bool paused)
{
    (paused ? m_PausedSources : m_ActiveSources).PushBack(source.listNode);
}

// Only queues the source; the start time is worked out by ProcessScheduledSources in the next
// Update. The sign of delay matters there.
void AudioManager::ScheduleSource(AudioManagedSource& source, double delay)
{
    source.scheduleNode.delay = delay;
    m_ScheduledSources.PushBack(source.scheduleNode);
}

// A source has two nodes: listNode for the active or paused list and scheduleNode for the waiting
// list. Both must go, or a later loop would still visit the source.
void AudioManager::RemoveSource(AudioManagedSource& source)
{
    source.listNode.RemoveFromList();
    source.scheduleNode.RemoveFromList();
}

void AudioManager::ProcessScheduledSources()
{
    for (AudioManagedSource* source : OwnersOf(m_ScheduledSources))
    {
        FMOD::Channel* channel = source->GetMainChannel();
        const double delay = source->scheduleNode.delay;
        if (delay != 0.0 && channel != nullptr)
        {
            int rate = 0;
            m_System->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
            uint64_t start = 0;
            // A positive delay is an absolute time on a clock that stands still during pauses, so
            // the paused total is added: 2.0 s at 48000 Hz with 24000 samples paused starts at
            // 120000. A negative delay counts from now: -0.5 s at clock 100000 starts at 124000.
            // Zero sets no start time.
            if (delay > 0.0)
                start = uint64_t(delay * rate) + m_PausedClockTotal;
            else
                start = uint64_t(-delay * rate) + ReadDSPClock(m_System);
            channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, unsigned(start >> 32), unsigned(start & 0xFFFFFFFFu));
            source->SetHasScheduledStart(true);
        }
        // The channel is unpaused only after its delay is set, so it cannot sound before its start
        // time.
        const bool paused = source->GetPausedFlag() || m_IsPaused;
        if (channel != nullptr)
            channel->setPaused(paused);
        AddPlayingSource(*source, paused);
    }
    m_ScheduledSources.Clear();
}

void AudioManager::Update()
{
    if (m_System == nullptr)
        return;
    // Scheduled sources go first so that those starting now are in the active list for this
    // frame's loop. Listeners precede the sources that measure distances to them, and the system's
    // update comes last to take up the frame's changes.
    ProcessScheduledSources();
    for (AudioManagedListener* listener : OwnersOf(m_Listeners))
        listener->AudioUpdate();
    for (AudioManagedSource* source : OwnersOf(m_ActiveSources))
        source->AudioUpdate();
    for (AudioManagedZone* zone : OwnersOf(m_ReverbZones))
        zone->AudioUpdate();
    m_System->update();
}

void AudioManager::FixedUpdate()
{
    if (m_System == nullptr)
        return;
    for (AudioManagedListener* listener : OwnersOf(m_Listeners))
        listener->AudioFixedUpdate();
    for (AudioManagedSource* source : OwnersOf(m_ActiveSources))
        source->AudioFixedUpdate();
}

void AudioManager::AddListener(AudioManagedListener& listener)
{
    m_Listeners.PushBack(listener.listNode);
}

void AudioManager::RemoveListener(AudioManagedListener& listener)
{
    listener.listNode.RemoveFromList();
}

AudioManagedListener* AudioManager::GetFirstListener() const
{
    const ListNode<AudioManagedListener>* first = m_Listeners.First();
    return first != nullptr ? first->GetOwner() : nullptr;
}

void AudioManager::AddReverbZone(AudioManagedZone& zone)
{
    m_ReverbZones.PushBack(zone.listNode);
}

void AudioManager::RemoveReverbZone(AudioManagedZone& zone)
{
    zone.listNode.RemoveFromList();
}

AudioManager* GetAudioManagerIfExists()
{
    Object* manager = GetManagerPtrFromContext(ManagerContext::kAudioManager);
    // The class is checked before the static cast, so a slot holding some other object yields null
    // as an empty one does.
    if (manager == nullptr || !manager->IsDerivedFrom(AudioManager::kClassID))
        return nullptr;
    return static_cast<AudioManager*>(manager);
}

AudioManager& GetAudioManager()
{
    return *GetAudioManagerIfExists();
}

void RegisterClass_AudioManager()
{
    // The base class has to be registered first, because the registration below names it as the
    // parent.
    if (!Object::IsClassIDRegistered(GlobalGameManager::kClassID))
        RegisterClass_GlobalGameManager();
    Object::RegisterClass(AudioManager::kClassID, GlobalGameManager::kClassID, "AudioManager", sizeof(AudioManager),
                          CreateObjectOfClass<AudioManager>, false);
}
