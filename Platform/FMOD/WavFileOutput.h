// A 16-bit PCM WAV file the mix is written into, through libsndfile. Used under the system lock.
#pragma once

#include <string>

namespace FMOD {
class WavFileOutput {
public:
    /// Null when the file cannot be created.
    static WavFileOutput* Create(const std::string& path, int rate, int channels);
    ~WavFileOutput();
    /// Interleaved floats, rounded to 16 bits (x 32768, saturated).
    void Write(const float* samples, unsigned int frames);

private:
    WavFileOutput() = default;
    void* m_File = nullptr;
    int m_Channels = 0;
};
}  // namespace FMOD
