// The component that plays clips at its game object's position (class 82): one main channel
// (Play), any number of one-shot channels (PlayOneShot), and two channel groups of its own
// ("Dry Group" under "Wet Group") all its channels play through. It pushes its settings to
// every channel it owns, updates their 3D attributes, pan level and spread each frame, gives
// the distance rolloff through the sound system's rolloff callback, and registers its running
// sounds with the audio manager. Main thread only.
#pragma once

#include <vector>

#include "Platform/FMOD/FMODTypes.h"
#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Audio/AudioManagedObjects.h"
#include "Runtime/Audio/AudioSourceOneShot.h"
#include "Runtime/Core/Curves/AnimationCurve.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Transfer/AnimationCurveTransfer.h"

class AudioClip;

/// How a source's volume falls with distance ("rolloffMode").
enum AudioRolloffMode { kRolloffLogarithmic = 0, kRolloffLinear = 1, kRolloffCustom = 2 };

class AudioSource : public AudioBehaviour, public AudioManagedSource, public AudioSystemClient {
public:
    typedef AudioBehaviour Super;
    enum { kClassID = kAudioSourceClassID };

    explicit AudioSource(MemoryLabel label);
    /// Releases the groups, leaves the manager's lists and frees the one-shot records.
    ~AudioSource() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    /// Registers the "OnDidAddComponent" handler (AttachFilters).
    static void InitializeClass();

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// The clamps of the field table; curves without keys get their default keys.
    void CheckConsistency() override;
    void Reset() override;
    /// Unless the mode is 1, the behaviour's deactivation and the groups are released.
    void Deactivate(int mode) override;
    /// Plays on awake (play mode, not playing, active and enabled).
    void AddToManager() override;
    /// Stops everything.
    void RemoveFromManager() override;

    DECLARE_OBJECT_SERIALIZE()

    /// delay in seconds: 0 now, negative relative, positive absolute on the audio clock.
    void Play(double delay = 0.0) override;
    void PlayOneShot(AudioClip& clip, float volumeScale);
    void Stop(bool stopOneShots);
    void Pause() override;
    bool IsPlaying() override;
    void SetAudioClip(AudioClip* clip);
    AudioClip* GetAudioClip() const;

    void SetVolume(float volume);
    float GetVolume() const { return m_Volume; }
    /// NaN and infinities are refused with an error.
    void SetPitch(float pitch);
    float GetPitch() const { return m_Pitch; }
    void SetPriority(int priority);
    int GetPriority() const { return m_Priority; }
    void SetMute(bool mute);
    bool GetMute() const { return m_Mute; }
    void SetLoop(bool loop);
    bool GetLoop() const { return m_Loop; }
    void SetPan(float pan);
    float GetPan() const { return m_Pan2D; }
    void SetMinDistance(float distance);
    float GetMinDistance() const { return m_MinDistance; }
    void SetMaxDistance(float distance);
    float GetMaxDistance() const { return m_MaxDistance; }
    void SetDopplerLevel(float level);
    float GetDopplerLevel() const { return m_DopplerLevel; }
    void SetConeInsideAngle(float angle);
    void SetConeOutsideAngle(float angle);
    void SetConeOutsideVolume(float volume);
    void SetRolloffMode(int mode) { m_RolloffMode = mode; }
    int GetRolloffMode() const { return m_RolloffMode; }
    void SetPlayOnAwake(bool playOnAwake) { m_PlayOnAwake = playOnAwake; }
    AnimationCurve& GetRolloffCustomCurve() { return m_RolloffCustomCurve; }
    AnimationCurve& GetPanLevelCustomCurve() { return m_PanLevelCustomCurve; }
    AnimationCurve& GetSpreadCustomCurve() { return m_SpreadCustomCurve; }
    int GetOneShotCount() const { return int(m_OneShots.size()); }
    FMOD::ChannelGroup* GetDryGroup() const { return m_DryGroup; }
    FMOD::ChannelGroup* GetWetGroup() const { return m_WetGroup; }
    void SetBypassEffects(bool bypass) { m_BypassEffects = bypass; }
    void SetBypassListenerEffects(bool bypass) { m_BypassListenerEffects = bypass; }
    /// A script filter played as the source's sound (no clip), or null.
    FMOD::DSP* GetPlayingDSP() const { return m_DSPPlaying; }

    /// The filter DSPs of the game object in component order: each built-in filter's, then
    /// each script behaviour's script filter; with `create` the missing ones are made.
    void CollectFilterDSPs(std::vector<FMOD::DSP*>& dsps, bool create);
    /// Every filter DSP except a played one moves to the end of the wet group's chain.
    void AttachFilters();

    // For the manager.
    void PauseOneShots() override;
    void ResumeOneShots() override;
    void ShiftScheduledTimes(uint64_t ticks) override;
    bool HasScheduledStart() const override { return m_HasScheduledStart; }
    void SetHasScheduledStart(bool scheduled) override { m_HasScheduledStart = scheduled; }
    bool GetPausedFlag() const override { return m_PausedFlag; }
    FMOD::Channel* GetMainChannel() override { return m_Channel; }
    void AudioUpdate() override;
    void AudioFixedUpdate() override;
    /// Stops everything and releases the groups (the sound system closes).
    void ReleaseSoundSystemObjects() override;
    void RestoreSoundSystemObjects() override;

    /// A channel of this source ended (its clip reuses the stream instance).
    void ChannelFinished(FMOD::Channel* channel);
    /// The source a channel plays for (main or one-shot), or null.
    static AudioSource* FromChannel(FMOD::Channel* channel);
    /// The gain at that distance by the source's rolloff mode, in [0, 1].
    static float RolloffCallback(FMOD::Channel* channel, float distance);
    float GetRolloffGain(float distance) const;

    /// Settings pushed to every channel, then the 3D/2D mode after the clip.
    void ApplyChannelSettings();

private:
    /// The field clamps and the curves' default keys.
    void ClampFields();
    void SetupGroups();
    void ReleaseGroups();
    void DidAddComponent(Component* component);
    /// The existing filter DSPs leave the graph.
    void DetachFilters();
    /// Without a clip: plays the first filter when it is a script filter.
    void PlayFilterDSP();
    /// Takes a played script filter off the channel it played on.
    void StopPlayingDSP();
    void UpdateChannels();
    bool Update3DAttributes(FMOD::Channel* channel);
    bool CanPlay();
    void LeaveManagerWhenSilent();
    template <class Operation>
    void ForEachChannel(Operation operation);

    PPtr<AudioClip> m_AudioClip;
    bool m_PlayOnAwake = true;
    float m_Volume = 1.0f;
    float m_Pitch = 1.0f;
    bool m_Loop = false;
    bool m_Mute = false;
    int m_Priority = 128;
    float m_DopplerLevel = 1.0f;
    float m_MinDistance = 1.0f;
    float m_MaxDistance = 500.0f;
    float m_Pan2D = 0.0f;
    int m_RolloffMode = kRolloffLogarithmic;
    bool m_BypassEffects = false;
    bool m_BypassListenerEffects = false;
    bool m_BypassReverbZones = false;
    AnimationCurve m_RolloffCustomCurve;
    AnimationCurve m_PanLevelCustomCurve;
    AnimationCurve m_SpreadCustomCurve;

    float m_ConeInsideAngle = 360.0f;
    float m_ConeOutsideAngle = 360.0f;
    float m_ConeOutsideVolume = 1.0f;
    FMOD::Channel* m_Channel = nullptr;
    std::vector<AudioSourceOneShot*> m_OneShots;
    FMOD::ChannelGroup* m_DryGroup = nullptr;
    FMOD::ChannelGroup* m_WetGroup = nullptr;
    bool m_HasScheduledStart = false;
    Vector3f m_LastPosition;
    bool m_PausedFlag = true;
    FMOD::DSP* m_DSPPlaying = nullptr;
};

template <class TransferFunction>
void AudioSource::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    const int kPlayOnAwakeFlags = 0x800;
    transfer.Transfer(m_AudioClip, "m_audioClip");
    transfer.Transfer(m_PlayOnAwake, "m_PlayOnAwake", kPlayOnAwakeFlags);
    transfer.Align();
    transfer.Transfer(m_Volume, "m_Volume");
    transfer.Transfer(m_Pitch, "m_Pitch");
    transfer.Transfer(m_Loop, "Loop");
    transfer.Transfer(m_Mute, "Mute");
    transfer.Align();
    transfer.Transfer(m_Priority, "Priority");
    transfer.Transfer(m_DopplerLevel, "DopplerLevel");
    transfer.Transfer(m_MinDistance, "MinDistance");
    transfer.Transfer(m_MaxDistance, "MaxDistance");
    transfer.Transfer(m_Pan2D, "Pan2D");
    transfer.Transfer(m_RolloffMode, "rolloffMode");
    transfer.Transfer(m_BypassEffects, "BypassEffects");
    transfer.Transfer(m_BypassListenerEffects, "BypassListenerEffects");
    transfer.Transfer(m_BypassReverbZones, "BypassReverbZones");
    transfer.Align();
    transfer.Transfer(m_RolloffCustomCurve, "rolloffCustomCurve");
    transfer.Transfer(m_PanLevelCustomCurve, "panLevelCustomCurve");
    transfer.Transfer(m_SpreadCustomCurve, "spreadCustomCurve");
}

void RegisterClass_AudioSource();
