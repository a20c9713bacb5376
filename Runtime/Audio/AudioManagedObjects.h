// What the audio manager asks of the audio components on its lists and of every object holding
// sound-system objects. The components (sources, listeners, reverb zones, clips) implement these
// and embed the list nodes, so the manager drives them without knowing their classes.
// Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Core/Math/Vector3f.h"

namespace FMOD {
class Channel;
}

class AudioManagedSource;

/// A source's node in the scheduled list, with its start delay in seconds (0 now, negative
/// relative, positive absolute on the audio clock).
class AudioScheduleNode : public ListNode<AudioManagedSource> {
public:
    explicit AudioScheduleNode(AudioManagedSource* owner) : ListNode<AudioManagedSource>(owner) {}
    double delay = 0.0;
};

/// An object that holds sound-system objects: it lets them go when the sound system closes and
/// makes them again after it was re-initialised.
class AudioSystemClient {
public:
    virtual ~AudioSystemClient() {}
    virtual void ReleaseSoundSystemObjects() = 0;
    virtual void RestoreSoundSystemObjects() = 0;
};

/// A source as the manager's active, paused and scheduled lists see it.
class AudioManagedSource {
public:
    AudioManagedSource() : listNode(this), scheduleNode(this) {}
    virtual ~AudioManagedSource() {}

    /// The started, unpaused or paused sound (the active or paused list).
    ListNode<AudioManagedSource> listNode;
    AudioScheduleNode scheduleNode;

    virtual bool IsPlaying() = 0;
    /// Sets the paused flag and pauses the main channel.
    virtual void Pause() = 0;
    virtual void PauseOneShots() = 0;
    /// Sets every one-shot channel to the manager's pause state.
    virtual void ResumeOneShots() = 0;
    virtual void Play(double delay) = 0;
    /// Moves a scheduled start later by that many DSP-clock ticks.
    virtual void ShiftScheduledTimes(uint64_t ticks) = 0;
    virtual bool HasScheduledStart() const = 0;
    virtual void SetHasScheduledStart(bool scheduled) = 0;
    virtual bool GetPausedFlag() const = 0;
    /// Null without a main channel.
    virtual FMOD::Channel* GetMainChannel() = 0;
    /// Object slots 23 and 24 of the source.
    virtual void AudioUpdate() = 0;
    virtual void AudioFixedUpdate() = 0;
};

/// A listener on the manager's list.
class AudioManagedListener {
public:
    AudioManagedListener() : listNode(this) {}
    virtual ~AudioManagedListener() {}
    ListNode<AudioManagedListener> listNode;
    /// Where the listener was at its last update; sources measure their distance to it.
    virtual Vector3f GetLastPosition() const = 0;
    virtual void AudioUpdate() = 0;
    virtual void AudioFixedUpdate() = 0;
};

/// A reverb zone on the manager's list.
class AudioManagedZone {
public:
    AudioManagedZone() : listNode(this) {}
    virtual ~AudioManagedZone() {}
    ListNode<AudioManagedZone> listNode;
    virtual void AudioUpdate() = 0;
};
