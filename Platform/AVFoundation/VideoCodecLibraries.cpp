// Loading the video decoding libraries at first use.
#include "Platform/AVFoundation/VideoCodecLibraries.h"

#include "Platform/Foundation/LibraryLoading.h"

namespace {
// Opens the error text of both failures: a library that does not open and an entry point that is
// not found.
const char* const kLoadFailure = "the video decoding libraries could not be loaded: ";

// The stem "libavcodec" with major 60 gives "libavcodec.so.60". The major is part of the name
// because struct layouts and signatures may differ between majors, and the decoder reads those
// structs directly.
std::string LibraryName(const char* stem, int major)
{
    return std::string(stem) + ".so." + std::to_string(major);
}
}

std::vector<std::string> GetVideoCodecLibraryNames()
{
    // The version macros come from the headers at compile time, so building against other headers
    // changes these names without an edit here.
    return {LibraryName("libavutil", LIBAVUTIL_VERSION_MAJOR), LibraryName("libswscale", LIBSWSCALE_VERSION_MAJOR),
            LibraryName("libavcodec", LIBAVCODEC_VERSION_MAJOR), LibraryName("libavformat", LIBAVFORMAT_VERSION_MAJOR)};
}

// Works in two steps, opening every library and then looking up each entry point across all the
// handles. After a false return `functions` may be partly filled, so none of its pointers may be
// called.
bool LoadVideoCodecFunctions(const std::vector<std::string>& libraryNames, VideoCodecFunctions& functions,
                             std::string& error)
{
    std::vector<void*> handles;
    if (!OpenLibraries(libraryNames, handles, kLoadFailure, error))
        return false;
    std::string missing;
    // The && chain stops at the first entry that is not found, so the error names that one alone.
    // A member added to VideoCodecFunctions needs its own line here, or its pointer is never
    // resolved.
    bool found = ResolveEntry(handles, "av_strerror", functions.av_strerror, missing) &&
                 ResolveEntry(handles, "av_log_set_level", functions.av_log_set_level, missing) &&
                 ResolveEntry(handles, "av_dict_set", functions.av_dict_set, missing) &&
                 ResolveEntry(handles, "av_dict_free", functions.av_dict_free, missing) &&
                 ResolveEntry(handles, "av_frame_alloc", functions.av_frame_alloc, missing) &&
                 ResolveEntry(handles, "av_frame_free", functions.av_frame_free, missing) &&
                 ResolveEntry(handles, "av_frame_unref", functions.av_frame_unref, missing) &&
                 ResolveEntry(handles, "av_packet_alloc", functions.av_packet_alloc, missing) &&
                 ResolveEntry(handles, "av_packet_free", functions.av_packet_free, missing) &&
                 ResolveEntry(handles, "av_packet_unref", functions.av_packet_unref, missing) &&
                 ResolveEntry(handles, "avformat_open_input", functions.avformat_open_input, missing) &&
                 ResolveEntry(handles, "avformat_find_stream_info", functions.avformat_find_stream_info, missing) &&
                 ResolveEntry(handles, "avformat_close_input", functions.avformat_close_input, missing) &&
                 ResolveEntry(handles, "av_read_frame", functions.av_read_frame, missing) &&
                 ResolveEntry(handles, "avcodec_find_decoder", functions.avcodec_find_decoder, missing) &&
                 ResolveEntry(handles, "avcodec_alloc_context3", functions.avcodec_alloc_context3, missing) &&
                 ResolveEntry(handles, "avcodec_parameters_to_context", functions.avcodec_parameters_to_context, missing) &&
                 ResolveEntry(handles, "avcodec_open2", functions.avcodec_open2, missing) &&
                 ResolveEntry(handles, "avcodec_free_context", functions.avcodec_free_context, missing) &&
                 ResolveEntry(handles, "avcodec_send_packet", functions.avcodec_send_packet, missing) &&
                 ResolveEntry(handles, "avcodec_receive_frame", functions.avcodec_receive_frame, missing) &&
                 ResolveEntry(handles, "sws_getCachedContext", functions.sws_getCachedContext, missing) &&
                 ResolveEntry(handles, "sws_scale", functions.sws_scale, missing) &&
                 ResolveEntry(handles, "sws_freeContext", functions.sws_freeContext, missing);
    if (!found) {
        // If `missing` holds "av_dict_set", the text ends in "could not be loaded: av_dict_set is
        // missing".
        error = kLoadFailure + missing + " is missing";
        // Closing is right only on this path: after a success the resolved pointers lead into
        // these libraries and would dangle.
        CloseLibraries(handles);
    }
    // The libraries of a successful load stay for the process's life.
    return found;
}

const VideoCodecFunctions* GetVideoCodecFunctions(std::string& error)
{
    // Ties the one-time load to the standard library names; LoadVideoCodecFunctions itself keeps
    // no state and can be called again with other names.
    return LoadLibraryFunctionsOnce<VideoCodecFunctions>(
        [](VideoCodecFunctions& functions, std::string& failure) {
            return LoadVideoCodecFunctions(GetVideoCodecLibraryNames(), functions, failure);
        },
        error);
}
