// Audio sources: groups, playback, one-shots, settings pushed to every channel, the per-frame
// 3D update and the distance rolloff.
#include "Runtime/Audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Platform/FMOD/FMOD.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioHost.h"
#include "Runtime/Audio/AudioLowPassFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransferFunctions.h"

namespace {

const float kMinPitchLimit = -3.0f;
const float kMaxPitchLimit = 3.0f;
const int kMaxPriority = 255;
const float kMaxDopplerLevel = 5.0f;
/// MaxDistance stays at least this much above MinDistance.
const float kMinDistanceGap = 0.000001f;
/// The logarithmic rolloff never divides by less.
const float kMinRolloffDistance = 0.000001f;
const float kFullCircleDegrees = 360.0f;
/// Room level of a channel that does not reach the reverb zones.
const int kReverbRoomOff = -10000;
/// Deactivation mode that keeps the groups.
const int kDeactivateKeepGroups = 1;

// The sound system's text of the failure, after the step that failed: a source has several
// groups and filters, and the text alone would not say which one.
void LogFMODFailure(FMOD_RESULT result, const char* what)
{
    if (result != FMOD_OK)
        ErrorString(FormatString("%s: %s", what, FMOD_ErrorString(result)).c_str());
}

void WarnDisabledSource(AudioSource& source)
{
    ReportLogMessage("Can not play a disabled audio source", 0, "", __LINE__, kLogModeScriptWarning, &source);
}

// Logs and returns false for NaN or infinity, so the caller can keep its old pitch. The pitch is
// multiplied into channel frequencies, where such a value would spread. `where` only names the
// caller in the message.
bool IsFinitePitch(float pitch, const char* where, Object* context)
{
    if (std::isnan(pitch))
    {
        ReportLogMessage(FormatString("Attempt to set pitch to NaN value in %s ignored!", where).c_str(), 0, "",
                         __LINE__, kLogModeError, context);
        return false;
    }
    if (std::isinf(pitch))
    {
        ReportLogMessage(FormatString("Attempt to set pitch to infinite value in %s ignored!", where).c_str(), 0, "",
                         __LINE__, kLogModeError, context);
        return false;
    }
    return true;
}

/// A curve's value at t, with t clamped into its key range; the only key's value for one key.
float EvaluateCurveClamped(const AnimationCurve& curve, float t)
{
    if (curve.GetKeyCount() == 0)
        return 0.0f;
    if (curve.GetKeyCount() == 1)
        return curve.GetKey(0).value;
    // With keys from 0 to 1, t = 1.8 is evaluated at 1, so past MaxDistance a curve holds its end
    // value and is not asked for a time outside its keys.
    const std::pair<float, float> range = curve.GetRange();
    return curve.Evaluate(std::min(std::max(t, range.first), range.second));
}

// Gives an empty curve the default keys and limits the value of a lone key to 0..1, so 1.7 becomes
// 1. Curves with two or more keys stay as they are.
void AddDefaultKeys(AnimationCurve& curve, const Keyframe* keys, int count)
{
    if (curve.GetKeyCount() == 0)
        curve.Assign(keys, keys + count);
    else if (curve.GetKeyCount() == 1)
    {
        // Copied out first, because Assign replaces the keys that this one is read from.
        Keyframe key = curve.GetKey(0);
        key.value = std::min(std::max(key.value, 0.0f), 1.0f);
        curve.Assign(&key, &key + 1);
    }
}

FMOD_VECTOR ToFMOD(const Vector3f& v)
{
    return FMOD_VECTOR{v.x, v.y, v.z};
}

// Both the component's own switch and its game object must be on; a source without a game object
// counts as inactive.
bool IsActiveAndEnabled(const AudioSource& source)
{
    GameObject* gameObject = source.GetGameObject();
    return source.GetEnabled() && gameObject != nullptr && gameObject->IsActive();
}

}  // namespace

// The fields are clamped before they are pushed, so the setters start from values in range and the
// curves already have keys. Without an audio manager there is nothing to push to.
AudioSource::AudioSource(MemoryLabel label) : AudioBehaviour(label)
{
    ClampFields();
    if (GetAudioManagerIfExists() != nullptr)
        ApplyChannelSettings();
}

AudioSource::~AudioSource()
{
    // Each one-shot's channel is stopped before the one-shot is deleted, because the channel's
    // user data holds the one-shot's address.
    for (AudioSourceOneShot* oneShot : m_OneShots)
    {
        if (oneShot->channel != nullptr)
            oneShot->channel->stop();
        delete oneShot;
    }
    m_OneShots.clear();
    if (m_Channel != nullptr)
        m_Channel->stop();
    m_Channel = nullptr;
    StopPlayingDSP();
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->RemoveSource(*this);
    // The source leaves both lists itself, so that a walk over them cannot reach a destroyed
    // object. The groups go last, after the channels routed through them have stopped.
    listNode.RemoveFromList();
    scheduleNode.RemoveFromList();
    ReleaseGroups();
}

IMPLEMENT_OBJECT_SERIALIZE(AudioSource)

void AudioSource::InitializeClass()
{
    RegisterMessageHandler<&AudioSource::DidAddComponent>(kOnDidAddComponent);
}

// The new component may be a filter, so the filters of the whole object are attached again. Before
// the groups exist this does nothing.
void AudioSource::DidAddComponent(Component*)
{
    AttachFilters();
}

void AudioSource::CheckConsistency()
{
    Super::CheckConsistency();
    ClampFields();
}

// Brings loaded or reset fields into range without touching a channel; ApplyChannelSettings does
// the pushing.
void AudioSource::ClampFields()
{
    m_Volume = std::min(std::max(m_Volume, 0.0f), 1.0f);
    m_Pitch = std::min(std::max(m_Pitch, kMinPitchLimit), kMaxPitchLimit);
    m_Priority = std::min(std::max(m_Priority, 0), kMaxPriority);
    m_DopplerLevel = std::min(std::max(m_DopplerLevel, 0.0f), kMaxDopplerLevel);
    m_MinDistance = std::max(m_MinDistance, 0.0f);
    // Must follow the MinDistance line, since its lower bound is built from the clamped value: a
    // minimum of 2 with a maximum of 1 gives a maximum just above 2.
    m_MaxDistance = std::max(m_MaxDistance, m_MinDistance + kMinDistanceGap);
    m_Pan2D = std::min(std::max(m_Pan2D, -1.0f), 1.0f);
    // The curves' time axis is distance divided by MaxDistance. The defaults are a gain falling
    // from 1 at the source to 0 at MaxDistance, a constant pan level of 1 (fully 3D) and no
    // spread.
    const Keyframe rolloffKeys[] = {Keyframe(0.0f, 1.0f), Keyframe(1.0f, 0.0f)};
    const Keyframe panLevelKey[] = {Keyframe(0.0f, 1.0f)};
    const Keyframe spreadKey[] = {Keyframe(0.0f, 0.0f)};
    AddDefaultKeys(m_RolloffCustomCurve, rolloffKeys, 2);
    AddDefaultKeys(m_PanLevelCustomCurve, panLevelKey, 1);
    AddDefaultKeys(m_SpreadCustomCurve, spreadKey, 1);
}

void AudioSource::Reset()
{
    Super::Reset();
    m_PlayOnAwake = true;
    m_Volume = 1.0f;
    m_Pitch = 1.0f;
    m_Loop = false;
    m_Mute = false;
    m_Priority = 128;
    m_DopplerLevel = 1.0f;
    m_MinDistance = 1.0f;
    m_MaxDistance = 500.0f;
    m_Pan2D = 0.0f;
    m_RolloffMode = kRolloffLogarithmic;
    m_BypassEffects = false;
    m_BypassListenerEffects = false;
    m_BypassReverbZones = false;
    m_ConeInsideAngle = kFullCircleDegrees;
    m_ConeOutsideAngle = kFullCircleDegrees;
    m_ConeOutsideVolume = 1.0f;
    // The curves are emptied on purpose: CheckConsistency below reaches ClampFields, which fills
    // empty curves with the default keys.
    m_RolloffCustomCurve = AnimationCurve();
    m_PanLevelCustomCurve = AnimationCurve();
    m_SpreadCustomCurve = AnimationCurve();
    CheckConsistency();
}

void AudioSource::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    GameObject* gameObject = GetGameObject();
    const bool active = gameObject != nullptr && gameObject->IsActive();
    if (active)
        SetupGroups();
    ApplyChannelSettings();
    if (active && (mode & (kDidLoadFromFileAwakeFromLoad | kInstantiateOrCreateFromCodeAwakeFromLoad |
                           kActivateAwakeFromLoad)) != 0)
    {
        // Starts the movement tracking at the present place. Otherwise the first velocity would
        // span the gap from an old position: 100 units at 50 updates per second would read as 5000
        // units per second and bend the pitch through Doppler.
        if (Transform* transform = gameObject->QueryTransform())
            m_LastPosition = transform->GetPosition();
    }
    Super::AwakeAfterLoad(mode);
}

void AudioSource::Deactivate(int mode)
{
    // This mode returns before the base class as well, so none of the usual deactivation runs, not
    // just the release of the groups.
    if (mode == kDeactivateKeepGroups)
        return;
    Super::Deactivate(mode);
    ReleaseGroups();
}

void AudioSource::AddToManager()
{
    // The active check is made here too, although Play repeats it, because Play would log a
    // warning for a disabled source. A source that is already playing is not restarted.
    if (m_PlayOnAwake && IsPlayMode() && !IsPlaying() && IsActiveAndEnabled(*this))
        Play(0.0);
}

void AudioSource::RemoveFromManager()
{
    Stop(true);
}

AudioClip* AudioSource::GetAudioClip() const
{
    return m_AudioClip;
}

void AudioSource::SetAudioClip(AudioClip* clip)
{
    // Compares instance ids, with 0 for no clip. Setting the same clip again leaves playback
    // running, while a different one stops the main channel and the one-shots before the swap.
    const int32_t id = clip != nullptr ? clip->GetInstanceID() : 0;
    if (id == m_AudioClip.GetInstanceID())
        return;
    Stop(true);
    m_AudioClip = PPtr<AudioClip>(id);
}

// Groups.

void AudioSource::SetupGroups()
{
    // May be called repeatedly: groups are created only when missing, but routing, filter activity
    // and reverb are applied on each call, which is how a changed bypass flag reaches the sound
    // system. Without a sound system nothing happens.
    AudioManager* manager = GetAudioManagerIfExists();
    FMOD::System* system = manager != nullptr ? manager->GetFMODSystem() : nullptr;
    if (system == nullptr)
        return;
    if (m_DryGroup == nullptr)
        LogFMODFailure(system->createChannelGroup("Dry Group", &m_DryGroup), "AudioSource: creating the dry group");
    if (m_WetGroup == nullptr)
        LogFMODFailure(system->createChannelGroup("Wet Group", &m_WetGroup), "AudioSource: creating the wet group");
    FMOD::ChannelGroup* target = m_BypassListenerEffects ? manager->GetNoFXUseVolGroup() : manager->GetFXUseVolGroup();
    if (target != nullptr && m_DryGroup != nullptr && m_WetGroup != nullptr)
    {
        // The filters sit on the wet group. Bypassing effects links the dry group straight to the
        // target and so leaves them out of the path; otherwise sound runs from dry to wet to
        // target.
        if (m_BypassEffects)
            LogFMODFailure(target->addGroup(m_DryGroup), "AudioSource: attaching the dry group");
        else
        {
            LogFMODFailure(m_WetGroup->addGroup(m_DryGroup), "AudioSource: attaching the dry group");
            LogFMODFailure(target->addGroup(m_WetGroup), "AudioSource: attaching the wet group");
        }
    }
    // The filters process only without BypassEffects; they are made inactive, not bypassed,
    // since bypass belongs to the filters' own enabled state.
    if (GameObject* gameObject = GetGameObject())
    {
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
        {
            AudioFilter* filter = dynamic_cast<AudioFilter*>(gameObject->GetComponentPtrAtIndex(i));
            if (FMOD::DSP* dsp = filter != nullptr ? filter->GetOrCreateDSP() : nullptr)
                LogFMODFailure(dsp->setActive(!m_BypassEffects), "AudioSource: setting a filter's activity");
        }
    }
    // Zeroed as a whole because Room is the one field set here and the full structure is handed to
    // FMOD.
    FMOD_REVERB_CHANNELPROPERTIES reverb;
    std::memset(&reverb, 0, sizeof(reverb));
    reverb.Room = m_BypassReverbZones ? kReverbRoomOff : 0;
    ForEachChannel([&](FMOD::Channel* channel, float) { channel->setReverbProperties(&reverb); });
}

void AudioSource::ReleaseGroups()
{
    if (m_DryGroup != nullptr)
        LogFMODFailure(m_DryGroup->release(), "AudioSource: releasing the dry group");
    if (m_WetGroup != nullptr)
        LogFMODFailure(m_WetGroup->release(), "AudioSource: releasing the wet group");
    // The pointers are cleared even if a release failed, so the next SetupGroups creates new
    // groups and does not reuse released ones.
    m_DryGroup = nullptr;
    m_WetGroup = nullptr;
}

// Filters.

void AudioSource::CollectFilterDSPs(std::vector<FMOD::DSP*>& dsps, bool create)
{
    // Appends the DSPs in component order, which matters to PlayFilterDSP because it plays the
    // first one. With `create` false only existing DSPs are listed, so detaching does not build
    // filters just to remove them.
    GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr)
        return;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        Component* component = gameObject->GetComponentPtrAtIndex(i);
        FMOD::DSP* dsp = nullptr;
        if (AudioFilter* filter = dynamic_cast<AudioFilter*>(component))
            dsp = create ? filter->GetOrCreateDSP() : filter->GetDSP();
        else if (MonoBehaviour* behaviour = dynamic_cast<MonoBehaviour*>(component))
            dsp = create ? behaviour->GetOrCreateAudioFilterDSP() : behaviour->GetAudioFilterDSP();
        if (dsp != nullptr)
            dsps.push_back(dsp);
    }
}

void AudioSource::AttachFilters()
{
    if (m_WetGroup == nullptr)
        return;
    std::vector<FMOD::DSP*> dsps;
    CollectFilterDSPs(dsps, true);
    for (FMOD::DSP* dsp : dsps)
    {
        // The DSP that is being played is the sound of the main channel itself; adding it to the
        // wet group as an effect would tear it out of that role.
        if (dsp == m_DSPPlaying)
            continue;
        // Removed before it is added, since the DSP may still be connected from an earlier call.
        // This lets AttachFilters run again whenever something starts or a component is added.
        LogFMODFailure(dsp->remove(), "AudioSource: detaching a filter");
        LogFMODFailure(m_WetGroup->addDSP(dsp), "AudioSource: attaching a filter");
    }
}

void AudioSource::DetachFilters()
{
    std::vector<FMOD::DSP*> dsps;
    CollectFilterDSPs(dsps, false);
    for (FMOD::DSP* dsp : dsps)
        LogFMODFailure(dsp->remove(), "AudioSource: detaching a filter");
}

void AudioSource::PlayFilterDSP()
{
    // Sound for a source without a clip: the first filter on the object acts as the generator. It
    // must be a script filter; if a built-in filter comes first, the warning is logged even when a
    // script filter follows.
    std::vector<FMOD::DSP*> dsps;
    CollectFilterDSPs(dsps, true);
    if (dsps.empty())
        return;
    AudioCustomFilter* scriptFilter = AudioCustomFilter::FromDSP(dsps.front());
    if (scriptFilter == nullptr)
    {
        GameObject* gameObject = GetGameObject();
        const EngineString text = FormatString(
            "Only custom filters can be played. Please add a custom filter or an audioclip to the audiosource (%s).",
            gameObject != nullptr ? gameObject->GetName() : "");
        ReportLogMessage(text.c_str(), 0, "", __LINE__, kLogModeScriptWarning, this);
        return;
    }
    AudioManager& manager = GetAudioManager();
    scriptFilter->SetPlayer(this);
    m_DSPPlaying = dsps.front();
    // Takes the DSP off the wet group, where AttachFilters may have put it, before it becomes a
    // channel's source.
    m_DSPPlaying->remove();
    FMOD::Channel* channel = nullptr;
    // The `true` starts the channel paused, so Play can apply settings and position before
    // anything is heard. On failure m_Channel stays null and Play gives up.
    const FMOD_RESULT result = manager.GetFMODSystem()->playDSP(FMOD_CHANNEL_FREE, m_DSPPlaying, true, &channel);
    LogFMODFailure(result, "AudioSource: playing a script filter");
    if (result != FMOD_OK || channel == nullptr)
        return;
    m_Channel = channel;
    LogFMODFailure(m_Channel->setMode(FMOD_3D), "AudioSource: playing a script filter");
}

void AudioSource::StopPlayingDSP()
{
    if (m_DSPPlaying == nullptr)
        return;
    m_DSPPlaying->remove();
    if (AudioCustomFilter* scriptFilter = AudioCustomFilter::FromDSP(m_DSPPlaying))
    {
        // Cleared only if this source is still the player, so that stopping here does not cut off
        // another source that has since taken over the filter.
        if (scriptFilter->GetPlayer() == this)
            scriptFilter->SetPlayer(nullptr);
    }
    m_DSPPlaying = nullptr;
}

// Settings.

template <class Operation>
void AudioSource::ForEachChannel(Operation operation)
{
    // The main channel gets a scale of 1 and each one-shot its own volumeScale. SetVolume uses the
    // scale; the other setters ignore it.
    if (m_Channel != nullptr)
        operation(m_Channel, 1.0f);
    for (AudioSourceOneShot* oneShot : m_OneShots)
        if (oneShot->channel != nullptr)
            operation(oneShot->channel, oneShot->volumeScale);
}

// Pushes the stored fields by passing each one through its own setter, so clamping and channel
// calls live in one place. MinDistance goes before MaxDistance because SetMaxDistance uses it as a
// lower bound.
void AudioSource::ApplyChannelSettings()
{
    SetConeOutsideAngle(m_ConeOutsideAngle);
    SetConeInsideAngle(m_ConeInsideAngle);
    SetConeOutsideVolume(m_ConeOutsideVolume);
    SetupGroups();
    SetDopplerLevel(m_DopplerLevel);
    SetPitch(m_Pitch);
    SetPriority(m_Priority);
    SetMinDistance(m_MinDistance);
    SetMaxDistance(m_MaxDistance);
    SetPan(m_Pan2D);
    SetVolume(m_Volume);
    SetLoop(m_Loop);
    SetMute(m_Mute);
    AudioClip* clip = GetAudioClip();
    if (clip != nullptr && m_Channel != nullptr)
        m_Channel->setMode(clip->Is3D() ? FMOD_3D : FMOD_2D);
}

void AudioSource::SetVolume(float volume)
{
    m_Volume = std::min(std::max(volume, 0.0f), 1.0f);
    // The scale is applied to the channel alone and the stored volume stays unscaled: a volume of
    // 0.5 and a one-shot scale of 0.4 give that channel 0.2.
    ForEachChannel([&](FMOD::Channel* channel, float scale) { channel->setVolume(m_Volume * scale); });
}

void AudioSource::SetPitch(float pitch)
{
    if (!IsFinitePitch(pitch, "AudioSource::SetPitch", this))
        return;
    m_Pitch = pitch;
    ForEachChannel([&](FMOD::Channel* channel, float) {
        FMOD::Sound* sound = nullptr;
        float frequency = 0.0f;
        // Starts from the sound's default rate, not the channel's current one, so repeated calls
        // do not add up: 44100 Hz at pitch 1.5 is 66150 Hz each time. A channel that reports no
        // sound is left as it is.
        if (channel->getCurrentSound(&sound) != FMOD_OK || sound == nullptr ||
            sound->getDefaults(&frequency, nullptr, nullptr, nullptr) != FMOD_OK)
            return;
        channel->setFrequency(frequency * m_Pitch);
    });
}

void AudioSource::SetPriority(int priority)
{
    m_Priority = std::min(std::max(priority, 0), kMaxPriority);
    ForEachChannel([&](FMOD::Channel* channel, float) { channel->setPriority(m_Priority); });
}

void AudioSource::SetMute(bool mute)
{
    m_Mute = mute;
    ForEachChannel([&](FMOD::Channel* channel, float) { channel->setMute(m_Mute); });
}

void AudioSource::SetLoop(bool loop)
{
    m_Loop = loop;
    if (m_Channel != nullptr)
        m_Channel->setMode(m_Loop ? FMOD_LOOP_NORMAL : FMOD_LOOP_OFF);
    // One-shots are set to not loop whatever m_Loop says. A looping one would not end by itself,
    // so UpdateChannels would keep it and the source would stay with the manager.
    for (AudioSourceOneShot* oneShot : m_OneShots)
        if (oneShot->channel != nullptr)
            oneShot->channel->setMode(FMOD_LOOP_OFF);
}

void AudioSource::SetPan(float pan)
{
    m_Pan2D = std::min(std::max(pan, -1.0f), 1.0f);
    ForEachChannel([&](FMOD::Channel* channel, float) { channel->setPan(m_Pan2D); });
}

void AudioSource::SetMinDistance(float distance)
{
    m_MinDistance = std::max(distance, 0.0f);
    ForEachChannel([&](FMOD::Channel* channel, float) { channel->set3DMinMaxDistance(m_MinDistance, m_MaxDistance); });
}

void AudioSource::SetMaxDistance(float distance)
{
    m_MaxDistance = std::max(distance, m_MinDistance);
    ForEachChannel([&](FMOD::Channel* channel, float) { channel->set3DMinMaxDistance(m_MinDistance, m_MaxDistance); });
}

void AudioSource::SetDopplerLevel(float level)
{
    m_DopplerLevel = std::min(std::max(level, 0.0f), kMaxDopplerLevel);
    ForEachChannel([&](FMOD::Channel* channel, float) { channel->set3DDopplerLevel(m_DopplerLevel); });
}

// FMOD takes the three cone values in one call, so each cone setter sends the other two stored
// values along with its own.
void AudioSource::SetConeInsideAngle(float angle)
{
    m_ConeInsideAngle = angle;
    ForEachChannel([&](FMOD::Channel* channel, float) {
        channel->set3DConeSettings(m_ConeInsideAngle, m_ConeOutsideAngle, m_ConeOutsideVolume);
    });
}

void AudioSource::SetConeOutsideAngle(float angle)
{
    m_ConeOutsideAngle = angle;
    ForEachChannel([&](FMOD::Channel* channel, float) {
        channel->set3DConeSettings(m_ConeInsideAngle, m_ConeOutsideAngle, m_ConeOutsideVolume);
    });
}

void AudioSource::SetConeOutsideVolume(float volume)
{
    m_ConeOutsideVolume = std::min(std::max(volume, 0.0f), 1.0f);
    ForEachChannel([&](FMOD::Channel* channel, float) {
        channel->set3DConeSettings(m_ConeInsideAngle, m_ConeOutsideAngle, m_ConeOutsideVolume);
    });
}

// Playback.

bool AudioSource::CanPlay()
{
    // Shared gate of Play and PlayOneShot. Missing or disabled audio fails silently, while a
    // disabled source is reported to the script author. After a true result the callers use the
    // manager and its sound system without checking again.
    AudioManager* manager = GetAudioManagerIfExists();
    if (manager == nullptr || manager->IsAudioDisabled() || manager->GetFMODSystem() == nullptr)
        return false;
    if (!IsActiveAndEnabled(*this))
    {
        WarnDisabledSource(*this);
        return false;
    }
    return true;
}

void AudioSource::Play(double delay)
{
    if (!CanPlay())
        return;
    AudioManager& manager = GetAudioManager();
    SetupGroups();
    AudioClip* clip = GetAudioClip();
    // A clip that is not ready ends the call before the running channel is touched, so whatever
    // was playing goes on.
    if (clip != nullptr && !clip->IsReadyToPlay())
        return;
    if (m_Channel != nullptr)
    {
        // The groups may have been released and created again since this channel started, so it is
        // routed to the current dry group.
        m_Channel->setChannelGroup(m_DryGroup);
        bool paused = false;
        // A paused channel is continued, not restarted: its position is kept and `delay` is not
        // used. A channel that is not paused is stopped and replaced below.
        if (m_Channel->getPaused(&paused) == FMOD_OK && paused)
        {
            // Resume where it was.
            ApplyChannelSettings();
            const bool globalPause = manager.GetIsPaused();
            m_Channel->setPaused(globalPause);
            if (clip != nullptr)
                m_Channel->setMode(clip->Is3D() ? FMOD_3D : FMOD_2D);
            manager.AddPlayingSource(*this, globalPause);
            return;
        }
        // One-shots keep playing; only the main channel and a played script filter end here.
        Stop(false);
    }
    if (clip != nullptr)
        m_Channel = clip->CreateChannel(this);
    else
        PlayFilterDSP();
    if (m_Channel == nullptr)
        return;
    m_Channel->setChannelGroup(m_DryGroup);
    AttachFilters();
    // Stored as a plain AudioSource pointer without the tag, which is how FromChannel tells the
    // main channel from a one-shot.
    m_Channel->setUserData(static_cast<AudioSource*>(this));
    ApplyChannelSettings();
    Update3DAttributes(m_Channel);
    m_Channel->setPosition(0, FMOD_TIMEUNIT_PCM);
    // The delay and all settings are in place before setPaused lets the channel run; the other
    // order could let out a moment of sound with the wrong start time, volume or position.
    manager.ScheduleSource(*this, delay);
    m_PausedFlag = false;
    // Under a global pause the channel stays paused, and the manager is told so when it takes the
    // source in.
    const bool globalPause = manager.GetIsPaused();
    m_Channel->setPaused(globalPause);
    manager.AddPlayingSource(*this, globalPause);
}

void AudioSource::PlayOneShot(AudioClip& clip, float volumeScale)
{
    if (!CanPlay())
        return;
    AudioManager& manager = GetAudioManager();
    SetupGroups();
    AudioSourceOneShot* oneShot = new AudioSourceOneShot();
    oneShot->channel = clip.CreateChannel(this);
    AttachFilters();
    oneShot->clip = &clip;
    oneShot->volumeScale = volumeScale;
    oneShot->source = this;
    // Given up before it enters m_OneShots, so entries in the list have a channel. Stop,
    // PauseOneShots, ResumeOneShots and UpdateChannels use it without a null check.
    if (oneShot->channel == nullptr)
    {
        delete oneShot;
        return;
    }
    // The tag is merged into the address, so its bits must be zero in every one-shot's address.
    // FromChannel tests them and masks them off to get the pointer back.
    oneShot->channel->setUserData(reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(oneShot) | kOneShotUserDataTag));
    if (m_DryGroup != nullptr)
        oneShot->channel->setChannelGroup(m_DryGroup);
    GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    const FMOD_VECTOR position = ToFMOD(transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0));
    const FMOD_VECTOR velocity{0.0f, 0.0f, 0.0f};
    oneShot->channel->set3DAttributes(&position, &velocity);
    m_OneShots.push_back(oneShot);
    // Has to come after the push_back, because the setters reach one-shots through the list;
    // earlier, the new channel would miss its scaled volume, pitch and other settings.
    ApplyChannelSettings();
    const bool globalPause = manager.GetIsPaused();
    oneShot->channel->setPaused(globalPause);
    manager.AddPlayingSource(*this, globalPause);
}

// Called wherever a channel may have ended. The filters sit on the wet group shared by the main
// channel and the one-shots, so they are detached only when the last of these is gone.
void AudioSource::LeaveManagerWhenSilent()
{
    if (!m_OneShots.empty() || m_Channel != nullptr)
        return;
    DetachFilters();
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->RemoveSource(*this);
}

void AudioSource::Stop(bool stopOneShots)
{
    m_HasScheduledStart = false;
    if (m_Channel != nullptr)
        m_Channel->stop();
    m_Channel = nullptr;
    if (stopOneShots)
    {
        for (AudioSourceOneShot* oneShot : m_OneShots)
        {
            oneShot->channel->stop();
            delete oneShot;
        }
        m_OneShots.clear();
    }
    StopPlayingDSP();
    LeaveManagerWhenSilent();
}

// Holds the main channel in place for a later Play to continue; one-shots have their own
// PauseOneShots. The flag makes IsPlaying look at the channel's real state.
void AudioSource::Pause()
{
    m_PausedFlag = true;
    if (m_Channel != nullptr)
        m_Channel->setPaused(true);
}

void AudioSource::PauseOneShots()
{
    for (AudioSourceOneShot* oneShot : m_OneShots)
        oneShot->channel->setPaused(true);
}

void AudioSource::ResumeOneShots()
{
    AudioManager* manager = GetAudioManagerIfExists();
    // One-shots stay paused while the manager is globally paused.
    const bool paused = manager != nullptr && manager->GetIsPaused();
    for (AudioSourceOneShot* oneShot : m_OneShots)
        oneShot->channel->setPaused(paused);
}

bool AudioSource::IsPlaying()
{
    bool paused = false;
    if (m_Channel == nullptr || m_Channel->getPaused(&paused) != FMOD_OK)
        return false;
    // If Pause was not called, having a valid channel is enough, so a source held by the global
    // pause still counts as playing. After Pause the channel must be both playing and not paused.
    if (!m_PausedFlag)
        return true;
    bool playing = false;
    m_Channel->isPlaying(&playing);
    return playing && !paused;
}

void AudioSource::ShiftScheduledTimes(uint64_t ticks)
{
    unsigned int hi = 0;
    unsigned int lo = 0;
    if (m_Channel == nullptr || !m_HasScheduledStart ||
        m_Channel->getDelay(FMOD_DELAYTYPE_DSPCLOCK_START, &hi, &lo) != FMOD_OK)
        return;
    // The halves are joined so that the carry crosses them: hi 1, lo 0xFFFFFFF0 plus 0x20 ticks
    // gives hi 2, lo 0x10.
    const uint64_t start = ((uint64_t(hi) << 32) | lo) + ticks;
    m_Channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, unsigned(start >> 32), unsigned(start & 0xFFFFFFFFu));
}

void AudioSource::ChannelFinished(FMOD::Channel* channel)
{
    if (channel == nullptr)
        return;
    // The ended channel may be the main one or a one-shot. The pointer is dropped or the one-shot
    // deleted here, then the source leaves the manager if nothing else is sounding.
    if (channel == m_Channel)
    {
        m_HasScheduledStart = false;
        m_Channel->stop();
        m_Channel = nullptr;
        StopPlayingDSP();
    }
    for (size_t i = 0; i < m_OneShots.size(); ++i)
    {
        if (m_OneShots[i]->channel != channel)
            continue;
        channel->stop();
        delete m_OneShots[i];
        m_OneShots.erase(m_OneShots.begin() + std::ptrdiff_t(i));
        break;
    }
    LeaveManagerWhenSilent();
}

AudioSource* AudioSource::FromChannel(FMOD::Channel* channel)
{
    void* userData = nullptr;
    if (channel == nullptr || channel->getUserData(&userData) != FMOD_OK || userData == nullptr)
        return nullptr;
    // Undoes the tagging of PlayOneShot: a tagged value leads to the one-shot and from there to
    // its source, an untagged one is the source itself.
    const uintptr_t value = reinterpret_cast<uintptr_t>(userData);
    if ((value & kOneShotUserDataTag) != 0)
        return reinterpret_cast<AudioSourceOneShot*>(value & ~uintptr_t(kOneShotUserDataTag))->source;
    return static_cast<AudioSource*>(userData);
}

// Per frame.

void AudioSource::AudioUpdate()
{
    // This and AudioFixedUpdate test opposite conditions, so a source is updated by one of them
    // and its movement is measured against one kind of time step.
    if (!UpdatesInFixedStep())
        UpdateChannels();
}

void AudioSource::AudioFixedUpdate()
{
    if (UpdatesInFixedStep())
        UpdateChannels();
}

void AudioSource::UpdateChannels()
{
    if (!IsActiveAndEnabled(*this))
        return;
    // The index moves on only when an entry is kept, since erasing shifts the next one into slot
    // i. One-shots that finished or lost their channel are freed here.
    for (size_t i = 0; i < m_OneShots.size();)
    {
        bool playing = false;
        FMOD::Channel* channel = m_OneShots[i]->channel;
        if (channel->isPlaying(&playing) == FMOD_OK && playing && Update3DAttributes(channel))
        {
            ++i;
            continue;
        }
        channel->stop();
        delete m_OneShots[i];
        m_OneShots.erase(m_OneShots.begin() + std::ptrdiff_t(i));
    }
    if (m_Channel != nullptr)
    {
        bool paused = false;
        const FMOD_RESULT result = m_Channel->getPaused(&paused);
        // FMOD reports an invalid handle once the channel has ended or been taken for another
        // sound. The pointer is then dropped without a stop call, as it no longer refers to this
        // source's channel.
        if (result == FMOD_ERR_INVALID_HANDLE)
        {
            m_HasScheduledStart = false;
            m_Channel = nullptr;
        }
        else if (!paused)
            Update3DAttributes(m_Channel);
    }
    LeaveManagerWhenSilent();
}

// False means the channel is null or its handle invalid, and makes UpdateChannels drop a one-shot.
// A missing transform returns true, so such a one-shot plays on without 3D updates.
bool AudioSource::Update3DAttributes(FMOD::Channel* channel)
{
    bool playing = false;
    if (channel == nullptr || channel->isPlaying(&playing) == FMOD_ERR_INVALID_HANDLE)
        return false;
    GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    if (transform == nullptr)
        return true;
    const Vector3f position = transform->GetPosition();
    Vector3f velocity;
    // The physics velocity is preferred; otherwise it comes from the distance moved: 0.5 units in
    // a step of 0.02 s is 25 units per second.
    if (!GetAudioRigidbodyVelocity(*gameObject, velocity))
        velocity = (position - m_LastPosition) * GetAudioInverseDeltaTime();
    FMOD_VECTOR orientation = ToFMOD(DirectionOrZero(transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f))));
    channel->set3DConeOrientation(&orientation);
    const FMOD_VECTOR fmodPosition = ToFMOD(position);
    const FMOD_VECTOR fmodVelocity = ToFMOD(velocity);
    channel->set3DAttributes(&fmodPosition, &fmodVelocity);
    AudioManager* manager = GetAudioManagerIfExists();
    if (AudioManagedListener* listener = manager != nullptr ? manager->GetFirstListener() : nullptr)
    {
        const float distance = Magnitude(position - listener->GetLastPosition());
        // Normalised distance shared by both curves and the low-pass filter: 125 units with a
        // MaxDistance of 500 gives 0.25. Beyond MaxDistance it exceeds 1, and the curve helper
        // clamps it.
        const float t = m_MaxDistance > 0.0f ? distance / m_MaxDistance : 0.0f;
        channel->set3DPanLevel(EvaluateCurveClamped(m_PanLevelCustomCurve, t));
        if (GetAudioClip() != nullptr)
            channel->set3DSpread(kFullCircleDegrees * EvaluateCurveClamped(m_SpreadCustomCurve, t));
        if (AudioLowPassFilter* lowPass = gameObject->QueryComponent<AudioLowPassFilter>())
            lowPass->ApplyDistance(t);
    }
    m_LastPosition = position;
    return true;
}

// Rolloff.

float AudioSource::GetRolloffGain(float distance) const
{
    const float minDistance = m_MinDistance;
    const float maxDistance = m_MaxDistance;
    float gain = 1.0f;
    switch (m_RolloffMode)
    {
        case kRolloffLogarithmic:
        {
            AudioManager* manager = GetAudioManagerIfExists();
            const float scale = manager != nullptr ? manager->GetRolloffScale() : 1.0f;
            float d = distance;
            // The scale stretches only the part beyond MinDistance: minimum 1, distance 5 and
            // scale 2 give d = 1 + 2 * 4 = 9 and a gain of 1/9. Closer than MinDistance the
            // quotient exceeds 1 and is cut to 1 at the end.
            if (minDistance < d && scale != 1.0f)
                d = minDistance + scale * (d - minDistance);
            gain = minDistance / std::max(d, kMinRolloffDistance);
            break;
        }
        case kRolloffLinear:
            // With a minimum of 1 and a maximum of 5, distance 2 gives 3/4. Past the maximum the
            // result is negative and ends as 0; an empty range gives full gain and avoids the
            // division by zero.
            gain = maxDistance - minDistance > 0.0f ? (maxDistance - distance) / (maxDistance - minDistance) : 1.0f;
            break;
        case kRolloffCustom:
            gain = maxDistance > 0.0f ? m_RolloffCustomCurve.Evaluate(distance / maxDistance) : 1.0f;
            break;
        default:
            break;
    }
    // Has to precede the clamp: comparisons with NaN are false, so min and max would pass it
    // through to the mixer.
    if (std::isnan(gain))
        return 0.0f;
    return std::min(std::max(gain, 0.0f), 1.0f);
}

float AudioSource::RolloffCallback(FMOD::Channel* channel, float distance)
{
    // Static because FMOD calls it with just a channel; the source is found through the user data.
    // A channel without a source is silent.
    AudioSource* source = FromChannel(channel);
    return source != nullptr ? source->GetRolloffGain(distance) : 0.0f;
}

// Sound-system teardown and restore.

void AudioSource::ReleaseSoundSystemObjects()
{
    // Stopping comes first, so no channel is using the DSPs and groups released below. The
    // source's fields are untouched, which lets RestoreSoundSystemObjects apply them again.
    Stop(true);
    if (GameObject* gameObject = GetGameObject())
    {
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
        {
            Component* component = gameObject->GetComponentPtrAtIndex(i);
            if (AudioFilter* filter = dynamic_cast<AudioFilter*>(component))
                filter->ReleaseDSP();
            else if (MonoBehaviour* behaviour = dynamic_cast<MonoBehaviour*>(component))
            {
                if (AudioCustomFilter* scriptFilter = static_cast<AudioCustomFilter*>(behaviour->GetAudioCustomFilter()))
                    scriptFilter->Cleanup();
            }
        }
    }
    ReleaseGroups();
}

void AudioSource::RestoreSoundSystemObjects()
{
    // Rebuilds the routing and settings only. The channels were dropped on release, so playback
    // does not resume from here.
    GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && gameObject->IsActive())
        SetupGroups();
    ApplyChannelSettings();
}

void RegisterClass_AudioSource()
{
    // The base class must be registered before a class that names it as parent; the check keeps it
    // from being registered twice.
    if (!Object::IsClassIDRegistered(AudioBehaviour::kClassID))
        RegisterClass_AudioBehaviour();
    Object::RegisterClass(AudioSource::kClassID, AudioBehaviour::kClassID, "AudioSource", sizeof(AudioSource),
                          CreateObjectOfClass<AudioSource>, false);
    AudioManager::SetRolloffCallback(AudioSource::RolloffCallback);
}
