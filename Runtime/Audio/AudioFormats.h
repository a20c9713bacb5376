// Audio types by file extension, as downloads and the module interface ask for them.
#pragma once

#include "Platform/FMOD/FMODTypes.h"

/// "ogg" Ogg Vorbis, "mp2"/"mp3" MPEG, "wav", "it", "xm", "s3m", "mod" (ASCII case ignored);
/// anything else (or null) FMOD_SOUND_TYPE_UNKNOWN.
FMOD_SOUND_TYPE AudioTypeFromExtension(const char* extension);
/// The type is known and is not Ogg Vorbis.
bool IsAudioFormatSupported(const char* extension);
/// A stored clip's type and sample format are one of these enums' values (a damaged file's may
/// be any number, which the enums cannot hold).
bool IsKnownSoundType(int type);
bool IsKnownSoundFormat(int format);
