// The abstract base of the audio components that play or hear sound (class 180): a behaviour
// with no fields of its own.
#pragma once

#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ClassIDs.h"

class AudioBehaviour : public Behaviour {
public:
    typedef Behaviour Super;
    enum { kClassID = kAudioBehaviourClassID };

    explicit AudioBehaviour(MemoryLabel label) : Behaviour(label) {}

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
};

/// Registers class 180 "AudioBehaviour" (abstract), and Behaviour first when needed.
void RegisterClass_AudioBehaviour();
