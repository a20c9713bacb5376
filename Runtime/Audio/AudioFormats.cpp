// The extension table.
#include "Runtime/Audio/AudioFormats.h"

#include <string>

namespace {
// Finds the FMOD sound type for a file extension by a linear search of a small table, and tests
// raw integers from stored clips before they are treated as enum values. The functions keep no
// state.
struct ExtensionType {
    const char* extension;
    FMOD_SOUND_TYPE type;
};

const ExtensionType kExtensions[] = {
    {"ogg", FMOD_SOUND_TYPE_OGGVORBIS}, {"mp2", FMOD_SOUND_TYPE_MPEG}, {"mp3", FMOD_SOUND_TYPE_MPEG},
    {"wav", FMOD_SOUND_TYPE_WAV},       {"it", FMOD_SOUND_TYPE_IT},    {"xm", FMOD_SOUND_TYPE_XM},
    {"s3m", FMOD_SOUND_TYPE_S3M},       {"mod", FMOD_SOUND_TYPE_MOD},
};
}  // namespace

FMOD_SOUND_TYPE AudioTypeFromExtension(const char* extension)
{
    if (extension == nullptr)
        return FMOD_SOUND_TYPE_UNKNOWN;
    std::string lowered(extension);
    for (char& c : lowered)
    {
        // Only A to Z are folded, independent of the locale: "OGG" becomes "ogg", other bytes stay
        // as they are.
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    for (const ExtensionType& entry : kExtensions)
    {
        // The whole string must match, so ".wav" with its dot is unknown.
        if (lowered == entry.extension)
            return entry.type;
    }
    return FMOD_SOUND_TYPE_UNKNOWN;
}

bool IsAudioFormatSupported(const char* extension)
{
    const FMOD_SOUND_TYPE type = AudioTypeFromExtension(extension);
    // "mp3" gives true; "ogg" gives false although the table knows it, as does "txt", which it
    // lacks.
    return type != FMOD_SOUND_TYPE_UNKNOWN && type != FMOD_SOUND_TYPE_OGGVORBIS;
}

bool IsKnownSoundType(int type)
{
    // The accepted types are listed one by one, so a number between two of them is not let through
    // by a range test.
    switch (type)
    {
        case FMOD_SOUND_TYPE_UNKNOWN:
        case FMOD_SOUND_TYPE_AIFF:
        case FMOD_SOUND_TYPE_FLAC:
        case FMOD_SOUND_TYPE_IT:
        case FMOD_SOUND_TYPE_MOD:
        case FMOD_SOUND_TYPE_MPEG:
        case FMOD_SOUND_TYPE_OGGVORBIS:
        case FMOD_SOUND_TYPE_RAW:
        case FMOD_SOUND_TYPE_S3M:
        case FMOD_SOUND_TYPE_USER:
        case FMOD_SOUND_TYPE_WAV:
        case FMOD_SOUND_TYPE_XM:
        case FMOD_SOUND_TYPE_XMA:
        case FMOD_SOUND_TYPE_AUDIOQUEUE:
            return true;
        default:
            return false;
    }
}

bool IsKnownSoundFormat(int format)
{
    // Relies on the enum keeping the PCM formats in one run from NONE to PCMFLOAT; the compressed
    // formats that follow are refused.
    return format >= FMOD_SOUND_FORMAT_NONE && format <= FMOD_SOUND_FORMAT_PCMFLOAT;
}
