// The playback state of one asset: its status ("status" is observable), duration, audio mix,
// and the end-of-playback notification its player posts. An item becomes ready to play (or
// fails) on the run-loop turn after a player takes it. Main thread.
#pragma once

#include "Platform/AVFoundation/AVAsset.h"
#include "Platform/Foundation/NSKeyValueObserving.h"

extern const char* const AVPlayerItemDidPlayToEndTimeNotification;

enum AVPlayerItemStatus { AVPlayerItemStatusUnknown, AVPlayerItemStatusReadyToPlay, AVPlayerItemStatusFailed };

struct AVAudioMixInputParameters {
    int trackID = 0;
    float volume = 1.0f;
    CMTime time;
};

class AVPlayerItem : public NSKeyValueObservable, public std::enable_shared_from_this<AVPlayerItem> {
public:
    static std::shared_ptr<AVPlayerItem> playerItemWithAsset(const AVURLAssetRef& asset);

    const AVURLAssetRef& asset() const { return m_Asset; }
    AVPlayerItemStatus status() const { return m_Status; }
    const NSError& error() const { return m_Error; }
    /// Invalid until ready and for assets that do not say.
    CMTime duration() const { return m_Status == AVPlayerItemStatusReadyToPlay ? m_Asset->duration() : CMTime(); }

    void setAudioMix(const std::vector<AVAudioMixInputParameters>& mix) { m_AudioMix = mix; }
    const std::vector<AVAudioMixInputParameters>& audioMix() const { return m_AudioMix; }

    /// The player's side: schedules the status change for the next run-loop turn.
    void AttachToPlayer();

private:
    AVPlayerItem() = default;

    AVURLAssetRef m_Asset;
    AVPlayerItemStatus m_Status = AVPlayerItemStatusUnknown;
    NSError m_Error;
    std::vector<AVAudioMixInputParameters> m_AudioMix;
    bool m_Attached = false;
};
typedef std::shared_ptr<AVPlayerItem> AVPlayerItemRef;
