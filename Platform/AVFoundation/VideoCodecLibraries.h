// The entry points of the video decoding libraries (libavformat, libavcodec, libswscale and
// libavutil), loaded when a clip is first opened instead of linked into the executable: those
// libraries bring in over ninety more (codecs, TLS, network, image and font libraries) that every
// start of the player would otherwise map and relocate. The major versions are those of the
// headers the decoder was compiled with. Any thread; loaded once per process.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <string>
#include <vector>

struct VideoCodecFunctions {
    decltype(&::av_strerror) av_strerror;
    decltype(&::av_log_set_level) av_log_set_level;
    decltype(&::av_dict_set) av_dict_set;
    decltype(&::av_dict_free) av_dict_free;
    decltype(&::av_frame_alloc) av_frame_alloc;
    decltype(&::av_frame_free) av_frame_free;
    decltype(&::av_frame_unref) av_frame_unref;
    decltype(&::av_packet_alloc) av_packet_alloc;
    decltype(&::av_packet_free) av_packet_free;
    decltype(&::av_packet_unref) av_packet_unref;
    decltype(&::avformat_open_input) avformat_open_input;
    decltype(&::avformat_find_stream_info) avformat_find_stream_info;
    decltype(&::avformat_close_input) avformat_close_input;
    decltype(&::av_read_frame) av_read_frame;
    decltype(&::avcodec_find_decoder) avcodec_find_decoder;
    decltype(&::avcodec_alloc_context3) avcodec_alloc_context3;
    decltype(&::avcodec_parameters_to_context) avcodec_parameters_to_context;
    decltype(&::avcodec_open2) avcodec_open2;
    decltype(&::avcodec_free_context) avcodec_free_context;
    decltype(&::avcodec_send_packet) avcodec_send_packet;
    decltype(&::avcodec_receive_frame) avcodec_receive_frame;
    decltype(&::sws_getCachedContext) sws_getCachedContext;
    decltype(&::sws_scale) sws_scale;
    decltype(&::sws_freeContext) sws_freeContext;
};

/// The file names of the libraries, in load order (each one's dependencies before it).
std::vector<std::string> GetVideoCodecLibraryNames();

/// The entry points, the libraries loaded on the first call; null when a library or an entry
/// point is missing, with `error` saying which ("the video decoding libraries could not be
/// loaded: ..."). A failure is final for the process.
const VideoCodecFunctions* GetVideoCodecFunctions(std::string& error);

/// Loads the entry points from the named libraries into `functions` (what the call above does once;
/// tests name missing libraries). False with `error` set when one is missing.
bool LoadVideoCodecFunctions(const std::vector<std::string>& libraryNames, VideoCodecFunctions& functions,
                             std::string& error);
