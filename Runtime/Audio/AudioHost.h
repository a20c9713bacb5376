// What the audio components ask of the layers above them, installed by the player: the time
// manager's inverse delta time of the current step and a rigidbody's velocity. Unset entries
// answer 0 and "no rigidbody". Main thread only.
#pragma once

#include "Runtime/Core/Math/Vector3f.h"

class GameObject;

struct AudioHost {
    float (*inverseDeltaTime)() = nullptr;
    /// True and the velocity when the game object has a rigidbody.
    bool (*rigidbodyVelocity)(GameObject& gameObject, Vector3f& velocity) = nullptr;
};

void SetAudioHost(const AudioHost& host);
float GetAudioInverseDeltaTime();
bool GetAudioRigidbodyVelocity(GameObject& gameObject, Vector3f& velocity);
