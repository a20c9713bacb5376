// What the audio components ask of the layers above them, installed by the player: the time
// manager's inverse delta time of the current step, a rigidbody's velocity and the player
// settings of the audio session. Unset entries answer 0, "no rigidbody" and both settings off.
// Main thread only.
#pragma once

#include "Runtime/Core/Math/Vector3f.h"

class GameObject;

struct AudioHost {
    float (*inverseDeltaTime)() = nullptr;
    /// True and the velocity when the game object has a rigidbody.
    bool (*rigidbodyVelocity)(GameObject& gameObject, Vector3f& velocity) = nullptr;
    /// Whether the audio session prepares for recording and overrides the music the device plays.
    void (*audioSessionSettings)(bool& prepareForRecording, bool& overrideIPodMusic) = nullptr;
};

void SetAudioHost(const AudioHost& host);
float GetAudioInverseDeltaTime();
bool GetAudioRigidbodyVelocity(GameObject& gameObject, Vector3f& velocity);
void GetAudioSessionSettings(bool& prepareForRecording, bool& overrideIPodMusic);
