/*
 * Encodes solid-colour BGRA frames with FFV1 into a Matroska file. WriteSolidColourClip refills
 * one frame for each colour, sends it to the encoder and lets WritePackets move the packets that
 * are ready into the file; a null frame at the end flushes the rest before the trailer. The `ok`
 * flag carries the first failure past the remaining steps to a shared cleanup.
 */
#include "VideoClipWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
}

namespace {
bool WritePackets(AVCodecContext* codec, AVFormatContext* format, AVStream* stream, AVPacket* packet)
{
    for (;;) {
        const int result = avcodec_receive_packet(codec, packet);
        // EAGAIN (the encoder wants another frame) and EOF (it is flushed) both mean nothing more
        // to write now, so they count as success.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return true;
        if (result < 0)
            return false;
        // Each frame lasts one frame interval, so the clip's duration counts the last frame.
        packet->duration = 1;
        // From frame counts to the muxer's units: at 10 frames a second in a 1/1000 stream, pts 2
        // becomes 200 and duration 1 becomes 100.
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        if (av_interleaved_write_frame(format, packet) < 0)
            return false;
    }
}
}

ClipColour DistinctColour(int n)
{
    // The channels fit a byte for n from 0 to 10: 0 gives 20, 240, 60 and 10 gives 250, 50, 230;
    // at 11 red would be 273 and wrap to 17.
    return ClipColour{static_cast<uint8_t>(20 + 23 * n), static_cast<uint8_t>(240 - 19 * n),
                      static_cast<uint8_t>(60 + 17 * n)};
}

bool WriteSolidColourClip(const std::string& path, const std::vector<ClipColour>& colours, int width, int height,
                          int framesPerSecond)
{
    AVFormatContext* format = nullptr;
    if (avformat_alloc_output_context2(&format, nullptr, "matroska", path.c_str()) < 0)
        return false;
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_FFV1);
    AVStream* stream = encoder != nullptr ? avformat_new_stream(format, nullptr) : nullptr;
    AVCodecContext* codec = encoder != nullptr ? avcodec_alloc_context3(encoder) : nullptr;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    bool ok = stream != nullptr && codec != nullptr && frame != nullptr && packet != nullptr;
    if (ok) {
        codec->width = width;
        codec->height = height;
        codec->pix_fmt = AV_PIX_FMT_BGRA;
        codec->time_base = AVRational{1, framesPerSecond};
        codec->framerate = AVRational{framesPerSecond, 1};
        // Has to be set before the encoder opens, since the codec headers are produced then.
        if (format->oformat->flags & AVFMT_GLOBALHEADER)
            codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        ok = avcodec_open2(codec, encoder, nullptr) >= 0 &&
             avcodec_parameters_from_context(stream->codecpar, codec) >= 0;
        stream->time_base = codec->time_base;
    }
    ok = ok && avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0;
    ok = ok && avformat_write_header(format, nullptr) >= 0;
    if (ok) {
        frame->format = AV_PIX_FMT_BGRA;
        frame->width = width;
        frame->height = height;
        ok = av_frame_get_buffer(frame, 0) >= 0;
    }
    for (size_t i = 0; ok && i < colours.size(); ++i) {
        // The encoder may still hold the buffer of the previous frame; this detaches from it
        // before the pixels are overwritten.
        ok = av_frame_make_writable(frame) >= 0;
        for (int y = 0; ok && y < height; ++y) {
            uint8_t* row = frame->data[0] + static_cast<ptrdiff_t>(y) * frame->linesize[0];
            for (int x = 0; x < width; ++x) {
                row[x * 4 + 0] = colours[i].b;
                row[x * 4 + 1] = colours[i].g;
                row[x * 4 + 2] = colours[i].r;
                row[x * 4 + 3] = 255;
            }
        }
        frame->pts = static_cast<int64_t>(i);
        ok = ok && avcodec_send_frame(codec, frame) >= 0 && WritePackets(codec, format, stream, packet);
    }
    ok = ok && avcodec_send_frame(codec, nullptr) >= 0 && WritePackets(codec, format, stream, packet);
    ok = ok && av_write_trailer(format) >= 0;
    if (format->pb != nullptr)
        avio_closep(&format->pb);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    avformat_free_context(format);
    return ok;
}
