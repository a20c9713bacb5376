/*
 * Turns a URL string into an asset and, on request, finds its tracks, duration and playability.
 * The factory only parses the text; loadValuesAsynchronouslyForKeys sets the status to loading and
 * queues Load on the main run loop, which reads a file through a short-lived decoder and accepts
 * any other URL as it is. One status covers all the keys, so read the results after the completion
 * has run.
 */
#include "Platform/AVFoundation/AVAsset.h"

#include "Platform/AVFoundation/VideoFileDecoder.h"
#include "Platform/Foundation/NSRunLoop.h"

#include <cctype>

const char* const AVMediaTypeVideo = "vide";
const char* const AVMediaTypeAudio = "soun";

std::shared_ptr<AVURLAsset> AVURLAsset::URLAssetWithURL(const std::string& url)
{
    // Needs a non-empty scheme and something after its colon: "file:" and ":x" both give null.
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= url.size())
        return nullptr;
    for (size_t i = 0; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return nullptr;
    }
    std::shared_ptr<AVURLAsset> asset(new AVURLAsset());
    asset->m_URL = url;
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme == "file" && url.compare(colon, 3, "://") == 0) {
        asset->m_IsFile = true;
        // "file://localhost/path" and "file:///path" both name the local path.
        std::string rest = url.substr(colon + 3);
        if (rest.compare(0, 9, "localhost") == 0)
            rest = rest.substr(9);
        asset->m_Path = rest;
    }
    return asset;
}

void AVURLAsset::loadValuesAsynchronouslyForKeys(const std::vector<std::string>&,
                                                 const std::function<void()>& completion)
{
    // Only the first request leaves the unknown state; a repeated one still gets its completion,
    // but Load does not read the file twice.
    if (m_Status == AVKeyValueStatusUnknown)
        m_Status = AVKeyValueStatusLoading;
    std::weak_ptr<AVURLAsset> weak = shared_from_this();
    NSRunLoop::mainRunLoop()->PerformAfterDelay(
        [weak, completion]() {
            // The weak pointer lets the asset go before its turn comes; the completion runs even
            // then.
            if (std::shared_ptr<AVURLAsset> asset = weak.lock())
                asset->Load();
            completion();
        },
        0.0);
}

void AVURLAsset::Load()
{
    if (m_Status != AVKeyValueStatusLoading)
        return;
    if (!m_IsFile) {
        // Recorded only: nothing is fetched, so there is nothing to describe.
        m_Playable = true;
        m_Status = AVKeyValueStatusLoaded;
        return;
    }
    VideoFileDecoder decoder;
    std::string error;
    if (!decoder.Open(m_Path, error)) {
        m_Error.localizedDescription = "The operation could not be completed";
        m_Error.localizedFailureReason = error;
        m_Status = AVKeyValueStatusFailed;
        return;
    }
    int nextID = 1;
    if (decoder.hasVideo()) {
        AVAssetTrack track;
        // IDs count up from 1, video first: a video with two audio tracks gets 1, 2 and 3.
        track.trackID = nextID++;
        track.mediaType = AVMediaTypeVideo;
        track.naturalWidth = static_cast<float>(decoder.width());
        track.naturalHeight = static_cast<float>(decoder.height());
        m_Tracks.push_back(track);
    }
    for (int i = 0; i < decoder.audioTrackCount(); ++i) {
        AVAssetTrack track;
        track.trackID = nextID++;
        track.mediaType = AVMediaTypeAudio;
        m_Tracks.push_back(track);
    }
    m_Duration = decoder.duration();
    // A file that opens but has no tracks is loaded, not failed, and is unplayable.
    m_Playable = !m_Tracks.empty();
    m_Status = AVKeyValueStatusLoaded;
}

AVKeyValueStatus AVURLAsset::statusOfValueForKey(const std::string&, NSError* error) const
{
    if (m_Status == AVKeyValueStatusFailed && error != nullptr)
        *error = m_Error;
    return m_Status;
}

std::vector<AVAssetTrack> AVURLAsset::tracksWithMediaType(const std::string& mediaType) const
{
    std::vector<AVAssetTrack> tracks;
    for (const AVAssetTrack& track : m_Tracks) {
        if (track.mediaType == mediaType)
            tracks.push_back(track);
    }
    return tracks;
}
