// Plays a video URL into a view (the view's player layer shows it) or into GL textures: an
// asset reader pulls the frames in step with the player's clock and video sampling turns the
// one due into a texture. Readiness and the end of playback go to a delegate. Nothing else in
// the system creates one. Main thread.
#pragma once

#include "Classes/Orvel/CMVideoSampling.h"
#include "Platform/AVFoundation/AVAssetReader.h"
#include "Platform/AVFoundation/AVPlayer.h"
#include "Platform/AVFoundation/AVPlayerLayer.h"
#include "Platform/UIKit/CGGeometry.h"
#include "Platform/UIKit/UIView.h"

#include <memory>
#include <string>
#include <vector>

class VideoPlayerDelegate {
public:
    virtual ~VideoPlayerDelegate() = default;
    /// Once for each loaded video, when its item is ready to play.
    virtual void onPlayerReady() = 0;
    virtual void onPlayerDidFinishPlayingVideo() = 0;
};

/// A view whose layer is a player layer.
class VideoPlayerView : public UIView {
public:
    ~VideoPlayerView() override;
    AVPlayerLayer& layer() { return m_Layer; }
    const AVPlayerRef& player() const { return m_Layer.player(); }
    void setPlayer(const AVPlayerRef& player) { m_Layer.setPlayer(player); }

private:
    AVPlayerLayer m_Layer;
};

class VideoPlayer : public NSKeyValueObserver {
public:
    VideoPlayer();
    ~VideoPlayer() override;
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    static bool CanPlayToTexture(const std::string& url);

    /// Starts loading; NO when no asset can be made for the URL.
    bool loadVideo(const std::string& url);
    bool playToView(VideoPlayerView* view) { return _play(view); }
    bool playToTexture() { return _play(nullptr); }

    bool isPlaying() const;
    void pause();
    void resume();
    void rewind();
    /// Whole seconds: the time has timescale 1.
    void seekTo(float seconds);
    void seekToTimestamp(const CMTime& time);

    /// The texture of the first frame after the player's current time; 0 when none.
    unsigned curFrameTexture();
    bool setAudioVolume(float volume);

    bool readyToPlay() const { return _playerReady; }
    CGSize videoSize() const { return _videoSize; }
    CMTime duration() const { return _duration; }
    float durationSeconds() const;
    VideoPlayerDelegate* delegate() const { return m_Delegate; }
    void setDelegate(VideoPlayerDelegate* delegate) { m_Delegate = delegate; }

    void reportError(const NSError& error, const char* category);
    void reportErrorWithString(const char* text, const char* category);

    void cleanupCVTextureCache();
    void cleanupAssetReader();
    void cleanupPlayer();
    void unloadPlayer();

    void playerItemDidReachEnd();
    void audioRouteChanged();
    void observeValueForKeyPath(const std::string& keyPath, const void* object, int context) override;

    // Tests.
    const AVPlayerRef& player() const { return _player; }
    const AVPlayerItemRef& playerItem() const { return _playerItem; }
    const CMVideoSampling& videoSampling() const { return _videoSampling; }
    bool HasReader() const { return static_cast<bool>(_reader); }
    /// The flag all players share: the audio route changed and no frame request acted on it yet.
    static bool IsAudioRouteChangePending();
    static void ResetAudioRouteChanged();

private:
    void prepareAsset(const AVURLAssetRef& asset, const std::vector<std::string>& keys);
    bool _play(VideoPlayerView* view);
    void prepareReader();

    VideoPlayerDelegate* m_Delegate = nullptr;
    AVPlayerItemRef _playerItem;
    AVPlayerRef _player;
    AVAssetReaderRef _reader;
    AVAssetReaderTrackOutputRef _videoOut;
    CMSampleBufferRef _cmSampleBuffer;
    CMVideoSampling _videoSampling;
    CMTime _duration;
    CMTime _curTime;
    CMTime _curFrameTimestamp;
    CMTime _lastFrameTimestamp;
    CGSize _videoSize = {0.0f, 0.0f};
    bool _playerReady = false;
    bool _assetReady = false;
    bool _itemReady = false;
    /// Asynchronous completions hold it weakly: a player that is gone gets none.
    std::shared_ptr<int> m_Alive;
};
