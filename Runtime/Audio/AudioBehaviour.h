// The abstract base of the audio components that play or hear sound (class 180): a behaviour
// with no fields of its own that takes its velocity once per frame or in the fixed step.
#pragma once

#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ClassIDs.h"

class AudioBehaviour : public Behaviour {
public:
    typedef Behaviour Super;
    enum { kClassID = kAudioBehaviourClassID };

    explicit AudioBehaviour(MemoryLabel label) : Behaviour(label) {}

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

protected:
    /// Whether the per-frame work runs in the fixed step (a rigidbody on the object or an
    /// ancestor) rather than the frame update; resolved on first use and kept.
    bool UpdatesInFixedStep();

private:
    int m_VelocityUpdateMode = 0;
};

/// The unit vector of v, or the zero vector when v is no longer than 0.00001.
Vector3f DirectionOrZero(const Vector3f& v);

/// Registers class 180 "AudioBehaviour" (abstract), and Behaviour first when needed.
void RegisterClass_AudioBehaviour();
