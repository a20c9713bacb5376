/*
 * Hands out the frames of one file's video track, pulled one at a time through an output object.
 * The caller makes a reader, adds one output, may set a time range, calls startReading and then
 * asks the output for samples, which it gets from NextSample. The status moves one way, so a
 * reader that has finished, failed or been cancelled cannot be started again. The reader owns its
 * output, which holds only a raw pointer back.
 */
#include "Platform/AVFoundation/AVAssetReader.h"

#include <cstdio>

#include "Platform/AVFoundation/VideoFileDecoder.h"

AVAssetReaderTrackOutput::AVAssetReaderTrackOutput(const AVAssetTrack& track, uint32_t pixelFormat)
    : m_Track(track), m_PixelFormat(pixelFormat)
{
}

CMSampleBufferRef AVAssetReaderTrackOutput::copyNextSampleBuffer()
{
    return m_Reader != nullptr ? m_Reader->NextSample() : nullptr;
}

std::shared_ptr<AVAssetReader> AVAssetReader::assetReaderWithAsset(const AVURLAssetRef& asset, NSError* error)
{
    // Opened only to learn whether the file can be read; the decoder opens the path itself in
    // startReading.
    std::FILE* file = asset && asset->isFileURL() ? std::fopen(asset->filePath().c_str(), "rb") : nullptr;
    if (file == nullptr) {
        if (error != nullptr)
            error->localizedDescription = "Cannot open";
        return nullptr;
    }
    std::fclose(file);
    std::shared_ptr<AVAssetReader> reader(new AVAssetReader());
    reader->m_Asset = asset;
    return reader;
}

AVAssetReader::~AVAssetReader()
{
    // The output may outlive the reader; clearing its pointer makes later copyNextSampleBuffer
    // calls return null.
    if (m_Output)
        m_Output->m_Reader = nullptr;
}

void AVAssetReader::setTimeRange(const CMTime& start, const CMTime& duration)
{
    m_RangeStart = start;
    m_RangeDuration = duration;
}

bool AVAssetReader::canAddOutput(const AVAssetReaderTrackOutputRef& output) const
{
    return output && !m_Output && m_Status == AVAssetReaderStatusUnknown && output->m_Reader == nullptr &&
           output->track().mediaType == AVMediaTypeVideo && output->pixelFormat() == kCVPixelFormatType_32BGRA;
}

void AVAssetReader::addOutput(const AVAssetReaderTrackOutputRef& output)
{
    if (!canAddOutput(output))
        return;
    m_Output = output;
    output->m_Reader = this;
}

bool AVAssetReader::startReading()
{
    if (m_Status != AVAssetReaderStatusUnknown || !m_Output)
        return false;
    m_Decoder.reset(new VideoFileDecoder());
    std::string error;
    if (!m_Decoder->Open(m_Asset->filePath(), error) || !m_Decoder->StartDecoding(error)) {
        m_Decoder.reset();
        m_Error.localizedDescription = "The operation could not be completed";
        m_Error.localizedFailureReason = error;
        m_Status = AVAssetReaderStatusFailed;
        return false;
    }
    m_Status = AVAssetReaderStatusReading;
    return true;
}

void AVAssetReader::cancelReading()
{
    // Completed and failed are kept; cancelling before the start counts too and makes startReading
    // return false.
    if (m_Status == AVAssetReaderStatusReading || m_Status == AVAssetReaderStatusUnknown)
        m_Status = AVAssetReaderStatusCancelled;
    m_Decoder.reset();
}

CMSampleBufferRef AVAssetReader::NextSample()
{
    if (m_Status != AVAssetReaderStatusReading)
        return nullptr;
    CMSampleBufferRef sample;
    while (m_Decoder->NextFrame(sample)) {
        const CMTime& pts = sample->presentationTimeStamp;
        // With a start of 2 s and a duration of 3 s, a frame at 1.9 s is skipped, one at 2 s is
        // returned and one at 5 s ends the reading. Stopping at the first late frame relies on
        // presentation order. Without a valid start the duration is ignored.
        if (m_RangeStart.valid && CMTimeCompare(pts, m_RangeStart) < 0)
            continue;
        if (m_RangeStart.valid && m_RangeDuration.valid &&
            CMTimeGetSeconds(pts) >= CMTimeGetSeconds(m_RangeStart) + CMTimeGetSeconds(m_RangeDuration))
            break;
        return sample;
    }
    m_Status = AVAssetReaderStatusCompleted;
    m_Decoder.reset();
    return nullptr;
}
