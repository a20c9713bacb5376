// The component that places the ears of the game (class 81): each frame it hands its position,
// velocity and orientation to the sound system as listener 0, and it attaches the filters on its
// game object to the manager's "FX_IgnoreVol" group, so they process every source that does not
// bypass listener effects. The first listener on the manager's list is the one sources measure
// their distance to. Main thread only.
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
    /// Registers the "OnDidAddComponent" handler (ApplyFilters).
    static void InitializeClass();

    /// Remembers the position, joins the manager's list and attaches the filters.
    void AddToManager() override;
    void RemoveFromManager() override;

    /// Position, velocity (from the last position and the step's inverse delta time), up and
    /// forward to the sound system; then remembers the position.
    void DoUpdate();
    Vector3f GetLastPosition() const override { return m_LastPosition; }
    void AudioUpdate() override;
    void AudioFixedUpdate() override;
    /// The built-in filters of the game object release their DSPs.
    void ReleaseSoundSystemObjects() override;
    /// The filter chain attached again.
    void RestoreSoundSystemObjects() override { ApplyFilters(); }
    /// Each built-in filter's DSP, else each script filter's, in component order (made when
    /// missing), moves to the end of the "FX_IgnoreVol" group's chain.
    void ApplyFilters();

private:
    void DidAddComponent(Component* component);

    Vector3f m_LastPosition;
};

void RegisterClass_AudioListener();
