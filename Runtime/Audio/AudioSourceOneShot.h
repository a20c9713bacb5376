// One PlayOneShot playback of a source: its channel, the clip and the volume scale. The
// channel's user data is the record's address with bit 0 set.
#pragma once

namespace FMOD {
class Channel;
}
class AudioClip;
class AudioSource;

struct AudioSourceOneShot {
    FMOD::Channel* channel = nullptr;
    AudioClip* clip = nullptr;
    float volumeScale = 1.0f;
    AudioSource* source = nullptr;
};

/// The bit that marks a one-shot record in a channel's user data.
enum { kOneShotUserDataTag = 1 };
