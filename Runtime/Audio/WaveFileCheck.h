// The check of a PCM WAV file's header against its bytes, which both the data builder (before it
// stores a sound) and the audio clip (before it decodes one) make: the same bytes pass or fail both.
#pragma once

#include "Platform/FMOD/FMODTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/// The bytes begin with the RIFF and WAVE signatures.
bool HasWaveSignature(const uint8_t* bytes, size_t size);

/// The sample format of a PCM WAV file: its chunks must lie inside the file and hold a PCM
/// "fmt " (an extensible one naming PCM as its sub-format) of 1 to 8 channels at a rate a clip
/// plays from a file, of 8, 16, 24 or 32 bits a sample, whose block align is the bytes of one
/// frame of those, and a "data" chunk of at least one byte. Otherwise false with the problem as
/// a predicate ("is a WAV file whose chunk 'data' runs past its end"). What the header says
/// that does not stop the samples from being read (a byte rate that is not the rate times the
/// block align, which only repeats them; a data chunk that ends inside a frame, whose last bytes
/// are left out) is added to `warnings`, each as a predicate.
bool ReadWaveFormat(const uint8_t* bytes, size_t size, FMOD_SOUND_FORMAT& format, std::string& problem,
                    std::vector<std::string>& warnings);
