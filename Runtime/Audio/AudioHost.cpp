// The installed audio host.
#include "Runtime/Audio/AudioHost.h"

namespace {
// Keeps one table of callbacks for the whole process and answers with a neutral default wherever
// an entry is null.
AudioHost s_Host;
}

void SetAudioHost(const AudioHost& host)
{
    s_Host = host;
}

float GetAudioInverseDeltaTime()
{
    return s_Host.inverseDeltaTime != nullptr ? s_Host.inverseDeltaTime() : 0.0f;
}

bool GetAudioRigidbodyVelocity(GameObject& gameObject, Vector3f& velocity)
{
    // Without a callback the velocity is left untouched, so callers may read it only after true.
    return s_Host.rigidbodyVelocity != nullptr && s_Host.rigidbodyVelocity(gameObject, velocity);
}

void GetAudioSessionSettings(bool& prepareForRecording, bool& overrideIPodMusic)
{
    // Both are set first, so a callback that writes just one leaves the other off.
    prepareForRecording = false;
    overrideIPodMusic = false;
    if (s_Host.audioSessionSettings != nullptr)
        s_Host.audioSessionSettings(prepareForRecording, overrideIPodMusic);
}
