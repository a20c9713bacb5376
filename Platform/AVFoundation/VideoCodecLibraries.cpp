// Loading the video decoding libraries at first use.
#include "Platform/AVFoundation/VideoCodecLibraries.h"

#include <dlfcn.h>
#include <mutex>

namespace {
const char* const kLoadFailure = "the video decoding libraries could not be loaded: ";

std::string LibraryName(const char* stem, int major)
{
    return std::string(stem) + ".so." + std::to_string(major);
}

/// Looks `name` up in the loaded libraries into `entry`; false when absent.
template <class Function>
bool Resolve(const std::vector<void*>& handles, const char* name, Function& entry, std::string& missing)
{
    for (void* handle : handles)
        if (void* address = dlsym(handle, name)) {
            entry = reinterpret_cast<Function>(address);
            return true;
        }
    missing = name;
    return false;
}
}

std::vector<std::string> GetVideoCodecLibraryNames()
{
    return {LibraryName("libavutil", LIBAVUTIL_VERSION_MAJOR), LibraryName("libswscale", LIBSWSCALE_VERSION_MAJOR),
            LibraryName("libavcodec", LIBAVCODEC_VERSION_MAJOR), LibraryName("libavformat", LIBAVFORMAT_VERSION_MAJOR)};
}

bool LoadVideoCodecFunctions(const std::vector<std::string>& libraryNames, VideoCodecFunctions& functions,
                             std::string& error)
{
    std::vector<void*> handles;
    for (const std::string& name : libraryNames) {
        void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const char* reason = dlerror();
            error = kLoadFailure + (reason != nullptr ? std::string(reason) : name);
            for (void* loaded : handles)
                dlclose(loaded);
            return false;
        }
        handles.push_back(handle);
    }
    std::string missing;
    bool found = Resolve(handles, "av_strerror", functions.av_strerror, missing) &&
                 Resolve(handles, "av_log_set_level", functions.av_log_set_level, missing) &&
                 Resolve(handles, "av_dict_set", functions.av_dict_set, missing) &&
                 Resolve(handles, "av_dict_free", functions.av_dict_free, missing) &&
                 Resolve(handles, "av_frame_alloc", functions.av_frame_alloc, missing) &&
                 Resolve(handles, "av_frame_free", functions.av_frame_free, missing) &&
                 Resolve(handles, "av_frame_unref", functions.av_frame_unref, missing) &&
                 Resolve(handles, "av_packet_alloc", functions.av_packet_alloc, missing) &&
                 Resolve(handles, "av_packet_free", functions.av_packet_free, missing) &&
                 Resolve(handles, "av_packet_unref", functions.av_packet_unref, missing) &&
                 Resolve(handles, "avformat_open_input", functions.avformat_open_input, missing) &&
                 Resolve(handles, "avformat_find_stream_info", functions.avformat_find_stream_info, missing) &&
                 Resolve(handles, "avformat_close_input", functions.avformat_close_input, missing) &&
                 Resolve(handles, "av_read_frame", functions.av_read_frame, missing) &&
                 Resolve(handles, "avcodec_find_decoder", functions.avcodec_find_decoder, missing) &&
                 Resolve(handles, "avcodec_alloc_context3", functions.avcodec_alloc_context3, missing) &&
                 Resolve(handles, "avcodec_parameters_to_context", functions.avcodec_parameters_to_context, missing) &&
                 Resolve(handles, "avcodec_open2", functions.avcodec_open2, missing) &&
                 Resolve(handles, "avcodec_free_context", functions.avcodec_free_context, missing) &&
                 Resolve(handles, "avcodec_send_packet", functions.avcodec_send_packet, missing) &&
                 Resolve(handles, "avcodec_receive_frame", functions.avcodec_receive_frame, missing) &&
                 Resolve(handles, "sws_getCachedContext", functions.sws_getCachedContext, missing) &&
                 Resolve(handles, "sws_scale", functions.sws_scale, missing) &&
                 Resolve(handles, "sws_freeContext", functions.sws_freeContext, missing);
    if (!found) {
        error = kLoadFailure + missing + " is missing";
        for (void* loaded : handles)
            dlclose(loaded);
    }
    // The libraries of a successful load stay for the process's life.
    return found;
}

const VideoCodecFunctions* GetVideoCodecFunctions(std::string& error)
{
    static std::once_flag s_Once;
    static VideoCodecFunctions s_Functions;
    static bool s_Loaded = false;
    static std::string s_Error;
    std::call_once(s_Once, [] { s_Loaded = LoadVideoCodecFunctions(GetVideoCodecLibraryNames(), s_Functions, s_Error); });
    if (!s_Loaded) {
        error = s_Error;
        return nullptr;
    }
    return &s_Functions;
}
