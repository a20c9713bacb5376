// Reads the decoded frames of a local asset's video track in presentation order, as BGRA
// sample buffers, through a track output added to the reader. Only file assets can be read.
// Main thread.
#pragma once

#include "Platform/AVFoundation/AVAsset.h"
#include "Platform/AVFoundation/CVPixelBuffer.h"

class VideoFileDecoder;

enum AVAssetReaderStatus {
    AVAssetReaderStatusUnknown,
    AVAssetReaderStatusReading,
    AVAssetReaderStatusCompleted,
    AVAssetReaderStatusFailed,
    AVAssetReaderStatusCancelled,
};

class AVAssetReaderTrackOutput {
public:
    /// The output for `track` with the pixel format of the output settings (only BGRA exists).
    AVAssetReaderTrackOutput(const AVAssetTrack& track, uint32_t pixelFormat);
    const AVAssetTrack& track() const { return m_Track; }
    uint32_t pixelFormat() const { return m_PixelFormat; }
    bool alwaysCopiesSampleData() const { return m_AlwaysCopies; }
    void setAlwaysCopiesSampleData(bool copies) { m_AlwaysCopies = copies; }
    /// The next frame; null at the end of the stream or when the reader is not reading.
    CMSampleBufferRef copyNextSampleBuffer();

private:
    friend class AVAssetReader;
    AVAssetTrack m_Track;
    uint32_t m_PixelFormat;
    bool m_AlwaysCopies = true;
    class AVAssetReader* m_Reader = nullptr;
};
typedef std::shared_ptr<AVAssetReaderTrackOutput> AVAssetReaderTrackOutputRef;

class AVAssetReader {
public:
    /// Null with `error` set for an asset that is not a readable local file.
    static std::shared_ptr<AVAssetReader> assetReaderWithAsset(const AVURLAssetRef& asset, NSError* error);
    ~AVAssetReader();

    AVAssetReaderStatus status() const { return m_Status; }
    const NSError& error() const { return m_Error; }
    void setTimeRange(const CMTime& start, const CMTime& duration);

    /// One output per reader, for a video track of the asset, before reading starts.
    bool canAddOutput(const AVAssetReaderTrackOutputRef& output) const;
    void addOutput(const AVAssetReaderTrackOutputRef& output);
    bool startReading();
    void cancelReading();

private:
    friend class AVAssetReaderTrackOutput;
    AVAssetReader() = default;
    CMSampleBufferRef NextSample();

    AVURLAssetRef m_Asset;
    AVAssetReaderTrackOutputRef m_Output;
    std::unique_ptr<VideoFileDecoder> m_Decoder;
    AVAssetReaderStatus m_Status = AVAssetReaderStatusUnknown;
    NSError m_Error;
    CMTime m_RangeStart;
    CMTime m_RangeDuration;
};
typedef std::shared_ptr<AVAssetReader> AVAssetReaderRef;
