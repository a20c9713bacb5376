#include "Classes/Orvel/VideoPlayer.h"

#include "Platform/AVFoundation/AVAudioSession.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Runtime/Core/Log/LogAssert.h"

namespace {
const int kItemStatusContext = 1;
const int kPlayerItemContext = 2;

bool gAudioRouteChanged = false;
}

VideoPlayerView::~VideoPlayerView()
{
    setPlayer(nullptr);
}

VideoPlayer::VideoPlayer()
    : _duration(CMTimeZero()), _curTime(CMTimeZero()), _curFrameTimestamp(CMTimeZero()),
      _lastFrameTimestamp(CMTimeZero()), m_Alive(std::make_shared<int>(0))
{
}

VideoPlayer::~VideoPlayer()
{
    cleanupCVTextureCache();
    cleanupAssetReader();
    cleanupPlayer();
}

bool VideoPlayer::IsAudioRouteChangePending()
{
    return gAudioRouteChanged;
}

void VideoPlayer::ResetAudioRouteChanged()
{
    gAudioRouteChanged = false;
}

bool VideoPlayer::CanPlayToTexture(const std::string& url)
{
    const AVURLAssetRef asset = AVURLAsset::URLAssetWithURL(url);
    return asset && asset->isFileURL();
}

bool VideoPlayer::loadVideo(const std::string& url)
{
    const AVURLAssetRef asset = AVURLAsset::URLAssetWithURL(url);
    if (!asset)
        return false;
    const std::vector<std::string> keys = {"tracks", "playable"};
    std::weak_ptr<int> alive = m_Alive;
    asset->loadValuesAsynchronouslyForKeys(keys, [this, alive, asset, keys]() {
        NSRunLoop::mainRunLoop()->PerformAfterDelay(
            [this, alive, asset, keys]() {
                if (!alive.expired())
                    prepareAsset(asset, keys);
            },
            0.0);
    });
    return true;
}

void VideoPlayer::prepareAsset(const AVURLAssetRef& asset, const std::vector<std::string>& keys)
{
    for (const std::string& key : keys) {
        NSError error;
        if (asset->statusOfValueForKey(key, &error) == AVKeyValueStatusFailed) {
            reportError(error, "prepareAsset");
            return;
        }
    }
    if (!asset->isPlayable()) {
        reportErrorWithString("Item cannot be played", "prepareAsset");
        return;
    }

    NSNotificationCenter& center = NSNotificationCenter::defaultCenter();
    if (_playerItem) {
        _playerItem->removeObserver(this, "status");
        center.removeObserver(this, AVPlayerItemDidPlayToEndTimeNotification);
        _playerItem.reset();
    }
    // The new item is not ready yet: readiness, and the delegate's call, come with its status.
    // Kept from the item before, a second load would answer ready, tell its delegate so and
    // play before its own item is ready.
    _assetReady = false;
    _playerReady = false;
    _playerItem = AVPlayerItem::playerItemWithAsset(asset);
    _playerItem->addObserver(this, "status", NSKeyValueObservingOptionNew | NSKeyValueObservingOptionInitial,
                             kItemStatusContext);
    const void* item = _playerItem.get();
    center.addObserver(this, [this](const NSNotification&) { playerItemDidReachEnd(); },
                       AVPlayerItemDidPlayToEndTimeNotification, item);

    if (!_player) {
        _player = AVPlayer::playerWithPlayerItem(_playerItem);
        _player->addObserver(this, "currentItem", NSKeyValueObservingOptionNew | NSKeyValueObservingOptionInitial,
                             kPlayerItemContext);
        _player->setAllowsExternalPlayback(false);
        AVAudioSession::sharedInstance().setActive(true);
        center.addObserver(this, [this](const NSNotification&) { audioRouteChanged(); },
                           AVAudioSessionRouteChangeNotification, nullptr);
    }

    if (_player->currentItem() != _playerItem)
        _player->replaceCurrentItemWithPlayerItem(_playerItem);
    else
        _player->seekToTime(CMTimeZero());
}

void VideoPlayer::observeValueForKeyPath(const std::string& keyPath, const void* object, int context)
{
    if (context == kPlayerItemContext) {
        if (_player && _player->currentItem())
            _itemReady = true;
    } else if (context == kItemStatusContext) {
        if (!_playerItem || object != static_cast<const NSKeyValueObservable*>(_playerItem.get()))
            return;
        const AVPlayerItemStatus status = _playerItem->status();
        if (status == AVPlayerItemStatusFailed) {
            reportError(_playerItem->error(), "prepareAsset");
        } else if (status == AVPlayerItemStatusReadyToPlay) {
            const std::vector<AVAssetTrack> video = _playerItem->asset()->tracksWithMediaType(AVMediaTypeVideo);
            if (!video.empty())
                _videoSize = CGSizeMake(video[0].naturalWidth, video[0].naturalHeight);
            _duration = _playerItem->duration();
            if (!_duration.valid)
                _duration = _playerItem->asset()->duration();
            _assetReady = true;
        }
    } else {
        (void)keyPath;
        return;
    }
    if (_assetReady && _itemReady) {
        _playerReady = true;
        if (m_Delegate != nullptr)
            m_Delegate->onPlayerReady();
    }
}

bool VideoPlayer::_play(VideoPlayerView* view)
{
    if (!_playerReady)
        return false;
    if (view != nullptr)
        view->setPlayer(_player);
    else
        prepareReader();
    _lastFrameTimestamp = _curFrameTimestamp = CMTimeZero();
    _player->play();
    return true;
}

void VideoPlayer::prepareReader()
{
    if (!_playerReady)
        return;
    _reader.reset();
    _videoOut.reset();

    const AVURLAssetRef& asset = _playerItem->asset();
    if (!asset->isFileURL()) {
        reportErrorWithString("non-file url. no video to texture.", "prepareReader");
        return;
    }
    // A creation error is reported and the steps go on, as they do on the platform: without a
    // reader there is no time range to set and no output can be added, which is reported too.
    NSError error;
    _reader = AVAssetReader::assetReaderWithAsset(asset, &error);
    if (!_reader)
        reportError(error, "prepareReader");
    else
        _reader->setTimeRange(CMTimeZero(), _duration);

    const std::vector<AVAssetTrack> video = asset->tracksWithMediaType(AVMediaTypeVideo);
    _videoOut = std::make_shared<AVAssetReaderTrackOutput>(video.empty() ? AVAssetTrack() : video[0],
                                                           kCVPixelFormatType_32BGRA);
    _videoOut->setAlwaysCopiesSampleData(false);

    if (!_reader || !_reader->canAddOutput(_videoOut)) {
        reportErrorWithString("canAddOutput returned false", "prepareReader");
        return;
    }
    _reader->addOutput(_videoOut);
    if (!_reader->startReading()) {
        reportError(_reader->error(), "prepareReader");
        return;
    }
    cleanupCVTextureCache();
    InitVideoSampling(&_videoSampling);
}

bool VideoPlayer::isPlaying() const
{
    return _playerReady && _player->rate() != 0.0f;
}

void VideoPlayer::pause()
{
    if (_playerReady && _player->rate() != 0.0f)
        _player->pause();
}

void VideoPlayer::resume()
{
    if (_playerReady && _player->rate() == 0.0f)
        _player->play();
}

void VideoPlayer::rewind()
{
    seekToTimestamp(CMTimeZero());
}

void VideoPlayer::seekTo(float seconds)
{
    seekToTimestamp(CMTimeMake(static_cast<int64_t>(seconds), 1));
}

void VideoPlayer::seekToTimestamp(const CMTime& time)
{
    if (_player)
        _player->seekToTime(time);
    _lastFrameTimestamp = _curFrameTimestamp = time;
}

unsigned VideoPlayer::curFrameTexture()
{
    if (!_reader)
        return 0;
    const unsigned current = CurrentVideoSamplingTexture(&_videoSampling);
    const CMTime now = _player ? _player->currentTime() : CMTimeZero();

    // A route change (headphones out) pauses the system's playback, so the next frame request
    // restarts a paused player. The flag is cleared here: a player paused after that stays paused.
    if (gAudioRouteChanged) {
        gAudioRouteChanged = false;
        if (_player && _player->rate() == 0.0f)
            _player->setRate(1.0f);
    }

    if (CMTimeCompare(now, _curTime) == 0 || _reader->status() != AVAssetReaderStatusReading)
        return current;

    _curTime = now;
    while (_reader->status() == AVAssetReaderStatusReading) {
        if (CMTimeCompare(_curFrameTimestamp, _curTime) > 0)
            break;
        _cmSampleBuffer.reset();
        _cmSampleBuffer = _videoOut->copyNextSampleBuffer();
        if (!_cmSampleBuffer) {
            cleanupCVTextureCache();
            return 0;
        }
        _curFrameTimestamp = _cmSampleBuffer->presentationTimeStamp;
    }

    if (CMTimeCompare(_lastFrameTimestamp, _curFrameTimestamp) < 0) {
        _lastFrameTimestamp = _curFrameTimestamp;
        return SampleVideoFrame(&_videoSampling, _cmSampleBuffer, static_cast<int>(_videoSize.width),
                                static_cast<int>(_videoSize.height));
    }
    return current;
}

bool VideoPlayer::setAudioVolume(float volume)
{
    if (!_playerReady)
        return false;
    std::vector<AVAudioMixInputParameters> mix;
    for (const AVAssetTrack& track : _playerItem->asset()->tracksWithMediaType(AVMediaTypeAudio)) {
        AVAudioMixInputParameters parameters;
        parameters.trackID = track.trackID;
        parameters.volume = volume;
        parameters.time = CMTimeZero();
        mix.push_back(parameters);
    }
    _playerItem->setAudioMix(mix);
    return true;
}

float VideoPlayer::durationSeconds() const
{
    return _duration.valid ? static_cast<float>(CMTimeGetSeconds(_duration)) : 0.0f;
}

void VideoPlayer::reportError(const NSError& error, const char* category)
{
    PrintToConsole("[%s]Error: %s\n", category, error.localizedDescription.c_str());
    if (!error.localizedFailureReason.empty())
        PrintToConsole("%s\n", error.localizedFailureReason.c_str());
}

void VideoPlayer::reportErrorWithString(const char* text, const char* category)
{
    PrintToConsole("[%s]Error: %s\n", category, text);
}

void VideoPlayer::cleanupCVTextureCache()
{
    _cmSampleBuffer.reset();
    FreeVideoSampling(&_videoSampling);
}

void VideoPlayer::cleanupAssetReader()
{
    if (_reader)
        _reader->cancelReading();
    _reader.reset();
    _videoOut.reset();
}

void VideoPlayer::cleanupPlayer()
{
    NSNotificationCenter& center = NSNotificationCenter::defaultCenter();
    if (_player) {
        center.removeObserver(this, AVAudioSessionRouteChangeNotification);
        if (_player->currentItem())
            _player->currentItem()->removeObserver(this, "status");
        _player->removeObserver(this, "currentItem");
        _player->pause();
        _player.reset();
    }
    if (_playerItem) {
        center.removeObserver(this, AVPlayerItemDidPlayToEndTimeNotification);
        _playerItem.reset();
    }
}

void VideoPlayer::unloadPlayer()
{
    cleanupCVTextureCache();
    cleanupAssetReader();
    cleanupPlayer();
    _videoSize = CGSizeMake(0.0f, 0.0f);
    _duration = _curTime = _curFrameTimestamp = _lastFrameTimestamp = CMTimeZero();
    _playerReady = _assetReady = _itemReady = false;
}

void VideoPlayer::playerItemDidReachEnd()
{
    if (m_Delegate != nullptr)
        m_Delegate->onPlayerDidFinishPlayingVideo();
}

void VideoPlayer::audioRouteChanged()
{
    gAudioRouteChanged = true;
}
