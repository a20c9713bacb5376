// Reads a local clip file with libavformat and libavcodec: what its streams are, and its
// first video stream's frames converted to BGRA one at a time. Only the "file" protocol is
// allowed, so no name makes the libraries open anything but a local file. The libraries are
// loaded when the first decoder opens a file; without them every open fails with the reason.
// Main thread.
#pragma once

#include "Platform/AVFoundation/CVPixelBuffer.h"

#include <string>

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;
struct VideoCodecFunctions;

class VideoFileDecoder {
public:
    VideoFileDecoder() = default;
    ~VideoFileDecoder();
    VideoFileDecoder(const VideoFileDecoder&) = delete;
    VideoFileDecoder& operator=(const VideoFileDecoder&) = delete;

    /// Opens the file and reads its stream layout; false with a description in `error`.
    bool Open(const std::string& path, std::string& error);
    /// Prepares decoding of the first video stream; false (with `error`) without one, without a
    /// current GL context to take the frames, for a frame side larger than that context's
    /// maximum texture size, or when no decoder exists.
    bool StartDecoding(std::string& error);
    /// The next frame in presentation order; false at the end of the stream or on an error.
    bool NextFrame(CMSampleBufferRef& sample);

    bool hasVideo() const { return m_VideoStream >= 0; }
    int audioTrackCount() const { return m_AudioTracks; }
    int width() const { return m_Width; }
    int height() const { return m_Height; }
    /// Invalid when the file does not say.
    CMTime duration() const { return m_Duration; }

    /// Files opened by every decoder of the process (tests: what was read).
    static int GetOpenCount();

private:
    bool ConvertFrame(CMSampleBufferRef& sample);

    const VideoCodecFunctions* m_Av = nullptr;
    AVFormatContext* m_Format = nullptr;
    AVCodecContext* m_Codec = nullptr;
    AVFrame* m_Frame = nullptr;
    AVPacket* m_Packet = nullptr;
    SwsContext* m_Scaler = nullptr;
    int m_VideoStream = -1;
    int m_AudioTracks = 0;
    int m_Width = 0;
    int m_Height = 0;
    CMTime m_Duration;
    bool m_Draining = false;
};
