// The sound system's plain types: result codes, mode bits, formats, the creation and reverb
// records and the callback signatures the engine hands to it. Shared by every class of the
// sound system and by the engine's audio module.
#pragma once

#include <cstdint>

namespace FMOD {
class System;
class Sound;
class Channel;
class ChannelGroup;
class DSP;
class Reverb;
}  // namespace FMOD

/// 0 is success; every other value names a failure (FMOD_ErrorString gives its text).
enum FMOD_RESULT {
    FMOD_OK = 0,
    FMOD_ERR_ALREADYLOCKED = 1,
    FMOD_ERR_BADCOMMAND = 2,
    FMOD_ERR_CHANNEL_ALLOC = 8,
    FMOD_ERR_DSP_CONNECTION = 10,
    FMOD_ERR_DSP_NOTFOUND = 13,
    FMOD_ERR_FILE_BAD = 18,
    FMOD_ERR_FILE_COULDNOTSEEK = 20,
    FMOD_ERR_FILE_EOF = 22,
    FMOD_ERR_FILE_NOTFOUND = 23,
    FMOD_ERR_FORMAT = 25,
    FMOD_ERR_INITIALIZED = 33,
    FMOD_ERR_INVALID_HANDLE = 36,
    FMOD_ERR_INVALID_PARAM = 37,
    FMOD_ERR_INVALID_POSITION = 38,
    FMOD_ERR_MEMORY = 43,
    FMOD_ERR_NOTREADY = 54,
    FMOD_ERR_OUTPUT_INIT = 60,
    FMOD_ERR_UNINITIALIZED = 79,
    FMOD_ERR_UNSUPPORTED = 80,
};
/// Number of result codes with a text of their own; any larger code is "Unknown error.".
enum { FMOD_RESULT_TEXT_COUNT = 96 };

typedef unsigned int FMOD_MODE;
enum : FMOD_MODE {
    FMOD_DEFAULT = 0x0,
    FMOD_LOOP_OFF = 0x1,
    FMOD_LOOP_NORMAL = 0x2,
    FMOD_LOOP_BIDI = 0x4,
    FMOD_2D = 0x8,
    FMOD_3D = 0x10,
    FMOD_HARDWARE = 0x20,
    FMOD_SOFTWARE = 0x40,
    FMOD_CREATESTREAM = 0x80,
    FMOD_CREATESAMPLE = 0x100,
    FMOD_CREATECOMPRESSEDSAMPLE = 0x200,
    FMOD_OPENUSER = 0x400,
    FMOD_OPENMEMORY = 0x800,
    FMOD_OPENRAW = 0x1000,
    FMOD_OPENONLY = 0x2000,
    FMOD_ACCURATETIME = 0x4000,
    FMOD_MPEGSEARCH = 0x8000,
    FMOD_3D_LOGROLLOFF = 0x100000,
    FMOD_3D_LINEARROLLOFF = 0x200000,
    FMOD_UNICODE = 0x1000000,
    FMOD_IGNORETAGS = 0x2000000,
    FMOD_3D_CUSTOMROLLOFF = 0x4000000,
    FMOD_OPENMEMORY_POINT = 0x10000000,
};
const FMOD_MODE FMOD_LOOP_MASK = FMOD_LOOP_OFF | FMOD_LOOP_NORMAL | FMOD_LOOP_BIDI;
const FMOD_MODE FMOD_DIMENSION_MASK = FMOD_2D | FMOD_3D;
const FMOD_MODE FMOD_ROLLOFF_MASK = FMOD_3D_LOGROLLOFF | FMOD_3D_LINEARROLLOFF | FMOD_3D_CUSTOMROLLOFF;

typedef unsigned int FMOD_TIMEUNIT;
enum : FMOD_TIMEUNIT { FMOD_TIMEUNIT_MS = 1, FMOD_TIMEUNIT_PCM = 2, FMOD_TIMEUNIT_PCMBYTES = 4, FMOD_TIMEUNIT_RAWBYTES = 8 };

enum FMOD_SOUND_FORMAT {
    FMOD_SOUND_FORMAT_NONE = 0,
    FMOD_SOUND_FORMAT_PCM8 = 1,
    FMOD_SOUND_FORMAT_PCM16 = 2,
    FMOD_SOUND_FORMAT_PCM24 = 3,
    FMOD_SOUND_FORMAT_PCM32 = 4,
    FMOD_SOUND_FORMAT_PCMFLOAT = 5,
};

enum FMOD_SOUND_TYPE {
    FMOD_SOUND_TYPE_UNKNOWN = 0,
    FMOD_SOUND_TYPE_AIFF = 2,
    FMOD_SOUND_TYPE_FLAC = 6,
    FMOD_SOUND_TYPE_IT = 10,
    FMOD_SOUND_TYPE_MOD = 12,
    FMOD_SOUND_TYPE_MPEG = 13,
    FMOD_SOUND_TYPE_OGGVORBIS = 14,
    FMOD_SOUND_TYPE_RAW = 16,
    FMOD_SOUND_TYPE_S3M = 17,
    FMOD_SOUND_TYPE_USER = 19,
    FMOD_SOUND_TYPE_WAV = 20,
    FMOD_SOUND_TYPE_XM = 21,
    FMOD_SOUND_TYPE_XMA = 22,
    FMOD_SOUND_TYPE_AUDIOQUEUE = 24,
};

enum FMOD_SPEAKERMODE {
    FMOD_SPEAKERMODE_RAW = 0,
    FMOD_SPEAKERMODE_MONO = 1,
    FMOD_SPEAKERMODE_STEREO = 2,
    FMOD_SPEAKERMODE_QUAD = 3,
    FMOD_SPEAKERMODE_SURROUND = 4,
    FMOD_SPEAKERMODE_5POINT1 = 5,
    FMOD_SPEAKERMODE_7POINT1 = 6,
    /// Stereo output carrying a matrix-encoded surround mix; accepted by every driver.
    FMOD_SPEAKERMODE_PROLOGIC = 7,
    FMOD_SPEAKERMODE_MAX = 8,
};

/// Where the mix goes. The two non-real-time outputs mix only when the caller asks
/// (System::mixOffline), so the DSP clock is the caller's.
enum FMOD_OUTPUTTYPE {
    FMOD_OUTPUTTYPE_AUTODETECT = 0,
    FMOD_OUTPUTTYPE_UNKNOWN = 1,
    FMOD_OUTPUTTYPE_NOSOUND = 2,
    FMOD_OUTPUTTYPE_WAVWRITER = 3,
    FMOD_OUTPUTTYPE_NOSOUND_NRT = 4,
    FMOD_OUTPUTTYPE_WAVWRITER_NRT = 5,
};

typedef unsigned int FMOD_CAPS;
typedef unsigned int FMOD_INITFLAGS;
enum : FMOD_INITFLAGS { FMOD_INIT_NORMAL = 0, FMOD_INIT_ENABLE_PROFILE = 0x20 };

/// Channel index of playSound and playDSP asking for any free channel.
enum { FMOD_CHANNEL_FREE = -1 };

enum FMOD_DELAYTYPE {
    FMOD_DELAYTYPE_END_MS = 0,
    /// Start at a DSP-clock time (output samples since init).
    FMOD_DELAYTYPE_DSPCLOCK_START = 1,
    /// Stop at a DSP-clock time.
    FMOD_DELAYTYPE_DSPCLOCK_END = 2,
};

typedef unsigned int FMOD_MEMORY_TYPE;
enum : FMOD_MEMORY_TYPE {
    FMOD_MEMORY_NORMAL = 0x0,
    FMOD_MEMORY_STREAM_FILE = 0x1,
    FMOD_MEMORY_STREAM_DECODE = 0x2,
    FMOD_MEMORY_SAMPLEDATA = 0x4,
    FMOD_MEMORY_DSP_OUTPUTBUFFER = 0x8,
    FMOD_MEMORY_ALL = 0xFFFFFFFF,
};

enum FMOD_SYSTEM_CALLBACKTYPE {
    /// The list of output devices changed; the callback may pick another driver.
    FMOD_SYSTEM_CALLBACKTYPE_DEVICELISTCHANGED = 0,
};

enum FMOD_DSP_TYPE {
    FMOD_DSP_TYPE_UNKNOWN = 0,
    FMOD_DSP_TYPE_MIXER = 1,
    FMOD_DSP_TYPE_OSCILLATOR = 2,
    FMOD_DSP_TYPE_LOWPASS = 3,
    FMOD_DSP_TYPE_HIGHPASS = 5,
    FMOD_DSP_TYPE_ECHO = 6,
    FMOD_DSP_TYPE_DISTORTION = 8,
    FMOD_DSP_TYPE_CHORUS = 12,
    FMOD_DSP_TYPE_SFXREVERB = 17,
    /// No DSP: what a filter component carries when it makes no effect of its own.
    FMOD_DSP_TYPE_NONE = 0x10000,
};

struct FMOD_VECTOR {
    float x, y, z;
};

struct FMOD_DSP_STATE;
typedef FMOD_RESULT (*FMOD_DSP_READCALLBACK)(FMOD_DSP_STATE* state, float* inbuffer, float* outbuffer,
                                             unsigned int length, int inchannels, int outchannels);

/// A custom DSP: its read callback gets each block of the signal passing its place.
struct FMOD_DSP_DESCRIPTION {
    char name[32];
    int channels;
    FMOD_DSP_READCALLBACK read;
    void* userdata;
};

/// Handed to a custom DSP's read callback.
struct FMOD_DSP_STATE {
    FMOD::DSP* instance;
    void* plugindata;
};

struct FMOD_CREATESOUNDEXINFO;
typedef FMOD_RESULT (*FMOD_SOUND_PCMREADCALLBACK)(FMOD::Sound* sound, void* data, unsigned int datalen);
typedef FMOD_RESULT (*FMOD_SOUND_PCMSETPOSCALLBACK)(FMOD::Sound* sound, int subsound, unsigned int position,
                                                     FMOD_TIMEUNIT postype);
typedef FMOD_RESULT (*FMOD_FILE_OPENCALLBACK)(const char* name, int unicode, unsigned int* filesize, void** handle,
                                               void** userdata);
typedef FMOD_RESULT (*FMOD_FILE_CLOSECALLBACK)(void* handle, void* userdata);
typedef FMOD_RESULT (*FMOD_FILE_READCALLBACK)(void* handle, void* buffer, unsigned int sizebytes,
                                               unsigned int* bytesread, void* userdata);
typedef FMOD_RESULT (*FMOD_FILE_SEEKCALLBACK)(void* handle, unsigned int pos, void* userdata);

/// Extra information for createSound; zero it and set cbsize. Fields left 0 are not used.
struct FMOD_CREATESOUNDEXINFO {
    int cbsize;
    /// Bytes of memory data, of the file region at fileoffset, or of a user sound's PCM data.
    unsigned int length;
    unsigned int fileoffset;
    int numchannels;
    int defaultfrequency;
    FMOD_SOUND_FORMAT format;
    /// Bytes per PCM-read callback of a user stream (0: a default).
    unsigned int decodebuffersize;
    FMOD_SOUND_PCMREADCALLBACK pcmreadcallback;
    FMOD_SOUND_PCMSETPOSCALLBACK pcmsetposcallback;
    FMOD_FILE_OPENCALLBACK useropen;
    FMOD_FILE_CLOSECALLBACK userclose;
    FMOD_FILE_READCALLBACK userread;
    FMOD_FILE_SEEKCALLBACK userseek;
    FMOD_SOUND_TYPE suggestedsoundtype;
    /// 0 hardware decoder first, 1 software only (the software decoder is the only one here).
    int audioqueuepolicy;
    void* userdata;
};

/// A 3D reverb's (or the reverb unit's) properties; levels in millibels.
struct FMOD_REVERB_PROPERTIES {
    int Instance;
    int Environment;
    float EnvDiffusion;
    int Room;
    int RoomHF;
    int RoomLF;
    float DecayTime;
    float DecayHFRatio;
    float DecayLFRatio;
    int Reflections;
    float ReflectionsDelay;
    int Reverb;
    float ReverbDelay;
    float ModulationTime;
    float ModulationDepth;
    float HFReference;
    float LFReference;
    float Diffusion;
    float Density;
    unsigned int Flags;
};

/// A channel's send into the reverb: Room -10000 sends nothing.
struct FMOD_REVERB_CHANNELPROPERTIES {
    int Direct;
    int Room;
    unsigned int Flags;
    FMOD::DSP* ConnectionPoint;
};

typedef FMOD_RESULT (*FMOD_SYSTEM_CALLBACK)(FMOD::System* system, FMOD_SYSTEM_CALLBACKTYPE type, void* data1,
                                             void* data2);
typedef float (*FMOD_3D_ROLLOFFCALLBACK)(FMOD::Channel* channel, float distance);

typedef void* (*FMOD_MEMORY_ALLOCCALLBACK)(unsigned int size, FMOD_MEMORY_TYPE type, const char* sourcestr);
typedef void* (*FMOD_MEMORY_REALLOCCALLBACK)(void* ptr, unsigned int size, FMOD_MEMORY_TYPE type,
                                              const char* sourcestr);
typedef void (*FMOD_MEMORY_FREECALLBACK)(void* ptr, FMOD_MEMORY_TYPE type, const char* sourcestr);

/// Called by the sound system around the work of its own threads that runs engine callbacks
/// (custom DSP reads, PCM reads of user streams); see System::setCallbackThreadHooks.
typedef void (*FMOD_CALLBACK_THREAD_HOOK)(void* userdata);
