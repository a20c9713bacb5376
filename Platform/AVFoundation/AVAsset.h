// A media asset named by a URL. Its keys ("tracks", "playable", "duration") load on the next
// turn of the main run loop. A file URL is read with VideoFileDecoder; any other URL is a
// recorded asset: playable, without tracks or duration, and never fetched. Main thread.
#pragma once

#include "Platform/AVFoundation/CMTime.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

/// An error as the framework reports it.
struct NSError {
    std::string localizedDescription;
    /// Empty when there is none.
    std::string localizedFailureReason;
};

enum AVKeyValueStatus {
    AVKeyValueStatusUnknown,
    AVKeyValueStatusLoading,
    AVKeyValueStatusLoaded,
    AVKeyValueStatusFailed,
};

extern const char* const AVMediaTypeVideo;
extern const char* const AVMediaTypeAudio;

struct AVAssetTrack {
    int trackID = 0;
    std::string mediaType;
    float naturalWidth = 0.0f;
    float naturalHeight = 0.0f;
};

class AVURLAsset : public std::enable_shared_from_this<AVURLAsset> {
public:
    /// Null for text that is not an absolute URL ("scheme:" followed by something).
    static std::shared_ptr<AVURLAsset> URLAssetWithURL(const std::string& url);

    const std::string& URL() const { return m_URL; }
    bool isFileURL() const { return m_IsFile; }
    /// The local path of a file URL.
    const std::string& filePath() const { return m_Path; }

    /// Loads the keys on the next run-loop turn, then calls `completion` there.
    void loadValuesAsynchronouslyForKeys(const std::vector<std::string>& keys, const std::function<void()>& completion);
    AVKeyValueStatus statusOfValueForKey(const std::string& key, NSError* error) const;

    bool isPlayable() const { return m_Playable; }
    std::vector<AVAssetTrack> tracksWithMediaType(const std::string& mediaType) const;
    /// Invalid until loaded and for assets that do not say.
    CMTime duration() const { return m_Duration; }

private:
    AVURLAsset() = default;
    void Load();

    std::string m_URL;
    std::string m_Path;
    bool m_IsFile = false;
    AVKeyValueStatus m_Status = AVKeyValueStatusUnknown;
    NSError m_Error;
    bool m_Playable = false;
    std::vector<AVAssetTrack> m_Tracks;
    CMTime m_Duration;
};
typedef std::shared_ptr<AVURLAsset> AVURLAssetRef;
