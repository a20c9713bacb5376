/*
 * Reads a local video file through the dynamically loaded codec functions and turns its first
 * video track into timed BGRA samples. Open probes the file for tracks, size and duration;
 * StartDecoding then sets up the codec, and NextFrame pulls one frame per call through
 * ConvertFrame. The calls must come in that order, with a GL context current for StartDecoding.
 * What a failed step leaves allocated stays in the members until the destructor frees it.
 */
#include "Platform/AVFoundation/VideoFileDecoder.h"

#include "Platform/AVFoundation/VideoCodecLibraries.h"
#include "Platform/GL/EAGLContext.h"

#include <cstring>

namespace {
// Counts files whose container opened, including those whose stream probing then fails.
int gOpenCount = 0;

std::string ErrorText(const VideoCodecFunctions& av, int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av.av_strerror(code, text, sizeof(text));
    return text;
}
}

int VideoFileDecoder::GetOpenCount()
{
    return gOpenCount;
}

VideoFileDecoder::~VideoFileDecoder()
{
    // Without the function table nothing can have been allocated. With it, a decoder stopped
    // halfway is fine too, as these free calls accept null objects.
    if (m_Av == nullptr)
        return;
    m_Av->sws_freeContext(m_Scaler);
    m_Av->av_packet_free(&m_Packet);
    m_Av->av_frame_free(&m_Frame);
    m_Av->avcodec_free_context(&m_Codec);
    m_Av->avformat_close_input(&m_Format);
}

bool VideoFileDecoder::Open(const std::string& path, std::string& error)
{
    m_Av = GetVideoCodecFunctions(error);
    if (m_Av == nullptr)
        return false;
    const VideoCodecFunctions& av = *m_Av;
    // Failures reach the caller through `error`; the libraries' own log stays quiet.
    av.av_log_set_level(AV_LOG_QUIET);
    AVDictionary* options = nullptr;
    // Limits the demuxer to local files, so a playlist that names a network address is not
    // followed.
    av.av_dict_set(&options, "protocol_whitelist", "file", 0);
    // "file:" keeps a name with a colon from being taken for another protocol.
    const std::string name = "file:" + path;
    const int result = av.avformat_open_input(&m_Format, name.c_str(), nullptr, &options);
    // avformat_open_input leaves the options it did not use in the dictionary, so it is freed on
    // success and failure alike.
    av.av_dict_free(&options);
    if (result < 0) {
        error = ErrorText(av, result);
        return false;
    }
    ++gOpenCount;
    const int info = av.avformat_find_stream_info(m_Format, nullptr);
    if (info < 0) {
        error = ErrorText(av, info);
        return false;
    }
    for (unsigned i = 0; i < m_Format->nb_streams; ++i) {
        const AVStream* stream = m_Format->streams[i];
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            ++m_AudioTracks;
        // The first video stream wins. A file without one still opens, giving its audio track
        // count and duration; StartDecoding is what refuses it.
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && m_VideoStream < 0) {
            m_VideoStream = static_cast<int>(i);
            m_Width = stream->codecpar->width;
            m_Height = stream->codecpar->height;
        }
    }
    if (m_VideoStream >= 0) {
        const AVStream* stream = m_Format->streams[m_VideoStream];
        // Stream durations count time_base units: 300 units of 1001/30000 become 300300/30000,
        // which is 10.01 seconds.
        if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
            m_Duration = CMTimeMake(stream->duration * stream->time_base.num, stream->time_base.den);
    }
    // The container's duration is the fallback, in microseconds: 2,500,000 is 2.5 seconds.
    if (!m_Duration.valid && m_Format->duration != AV_NOPTS_VALUE && m_Format->duration > 0)
        m_Duration = CMTimeMake(m_Format->duration, AV_TIME_BASE);
    return true;
}

bool VideoFileDecoder::StartDecoding(std::string& error)
{
    if (m_Format == nullptr || m_VideoStream < 0) {
        error = "no video track";
        return false;
    }
    // Each frame becomes a texture of the current context, which bounds its size.
    const int maxSide = EAGLContext::GetCurrentMaxTextureSize();
    if (maxSide == 0) {
        error = "no GL context is current to take the video frames";
        return false;
    }
    if (m_Width <= 0 || m_Height <= 0 || m_Width > maxSide || m_Height > maxSide) {
        error = "video frame larger than the maximum texture size";
        return false;
    }
    const VideoCodecFunctions& av = *m_Av;
    const AVCodecParameters* parameters = m_Format->streams[m_VideoStream]->codecpar;
    const AVCodec* codec = av.avcodec_find_decoder(parameters->codec_id);
    if (codec == nullptr) {
        error = "no decoder for the video track";
        return false;
    }
    m_Codec = av.avcodec_alloc_context3(codec);
    if (m_Codec == nullptr || av.avcodec_parameters_to_context(m_Codec, parameters) < 0) {
        error = "cannot set up the video decoder";
        return false;
    }
    const int result = av.avcodec_open2(m_Codec, codec, nullptr);
    if (result < 0) {
        error = ErrorText(av, result);
        return false;
    }
    m_Frame = av.av_frame_alloc();
    m_Packet = av.av_packet_alloc();
    if (m_Frame == nullptr || m_Packet == nullptr) {
        error = "out of memory";
        return false;
    }
    return true;
}

// Asks the decoder for a frame first and feeds it packets only when it wants more. False, with a
// null sample, means either the end or a failure.
bool VideoFileDecoder::NextFrame(CMSampleBufferRef& sample)
{
    sample.reset();
    if (m_Codec == nullptr)
        return false;
    const VideoCodecFunctions& av = *m_Av;
    for (;;) {
        const int received = av.avcodec_receive_frame(m_Codec, m_Frame);
        if (received == 0)
            return ConvertFrame(sample);
        // EAGAIN asks for more input. While draining there is none left to give, so that and every
        // other code end the decoding.
        if (received != AVERROR(EAGAIN) || m_Draining)
            return false;
        const int read = av.av_read_frame(m_Format, m_Packet);
        // A read error is treated like the end of the file. The null packet makes the decoder give
        // out the frames it still holds back for reordering, which would otherwise be lost.
        if (read < 0) {
            m_Draining = true;
            av.avcodec_send_packet(m_Codec, nullptr);
            continue;
        }
        // Packets of other tracks are skipped. Each packet read holds a reference, so it is
        // released on both paths before the next read.
        if (m_Packet->stream_index == m_VideoStream && av.avcodec_send_packet(m_Codec, m_Packet) < 0) {
            av.av_packet_unref(m_Packet);
            return false;
        }
        av.av_packet_unref(m_Packet);
    }
}

bool VideoFileDecoder::ConvertFrame(CMSampleBufferRef& sample)
{
    const VideoCodecFunctions& av = *m_Av;
    // A stream whose frames change size past what was declared is refused, not scaled.
    if (m_Frame->width != m_Width || m_Frame->height != m_Height) {
        av.av_frame_unref(m_Frame);
        return false;
    }
    // The scaler is reused while its parameters stay the same and rebuilt if the frame's pixel
    // format changes. Source and target sizes are equal, so this converts the format without
    // resizing.
    m_Scaler = av.sws_getCachedContext(m_Scaler, m_Width, m_Height, static_cast<AVPixelFormat>(m_Frame->format), m_Width,
                                    m_Height, AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr, nullptr);
    if (m_Scaler == nullptr) {
        av.av_frame_unref(m_Frame);
        return false;
    }
    // A new buffer for each frame, so samples the caller still holds keep their pictures.
    CVPixelBufferRef pixels = std::make_shared<CVPixelBuffer>(m_Width, m_Height);
    // BGRA is packed into one plane, so the other three stay empty.
    uint8_t* planes[4] = {pixels->MutablePixels(), nullptr, nullptr, nullptr};
    int strides[4] = {static_cast<int>(pixels->bytesPerRow()), 0, 0, 0};
    av.sws_scale(m_Scaler, m_Frame->data, m_Frame->linesize, 0, m_Height, planes, strides);

    const AVStream* stream = m_Format->streams[m_VideoStream];
    int64_t pts = m_Frame->best_effort_timestamp;
    // A frame without a timestamp is placed at 0. Otherwise 45 units of 1/30 become 45/30, or 1.5
    // seconds.
    if (pts == AV_NOPTS_VALUE)
        pts = 0;
    sample = std::make_shared<CMSampleBuffer>();
    sample->imageBuffer = pixels;
    sample->presentationTimeStamp = CMTimeMake(pts * stream->time_base.num, stream->time_base.den);
    av.av_frame_unref(m_Frame);
    return true;
}
