// The component that places the ears of the game (class 81): each frame it hands its position,
// velocity and orientation to the sound system as listener 0. The first listener on the
// manager's list is the one sources measure their distance to. Main thread only.
#pragma once

#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Audio/AudioManagedObjects.h"
#include "Runtime/Core/Math/Vector3f.h"

class AudioListener : public AudioBehaviour, public AudioManagedListener, public AudioSystemClient {
public:
    typedef AudioBehaviour Super;
    enum { kClassID = kAudioListenerClassID };

    explicit AudioListener(MemoryLabel label) : AudioBehaviour(label) {}
    /// Leaves the manager's list.
    ~AudioListener() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    /// Remembers the position and joins the manager's list.
    void AddToManager() override;
    void RemoveFromManager() override;

    /// Position, velocity (from the last position and the step's inverse delta time), up and
    /// forward to the sound system; then remembers the position.
    void DoUpdate();
    Vector3f GetLastPosition() const override { return m_LastPosition; }
    void AudioUpdate() override;
    void AudioFixedUpdate() override;
    /// No filters exist yet: nothing to release or re-attach.
    void ReleaseSoundSystemObjects() override {}
    void RestoreSoundSystemObjects() override {}

private:
    Vector3f m_LastPosition;
};

void RegisterClass_AudioListener();
