// The WAV output over libsndfile; samples are converted here so a 16-bit source comes back exact.
#include "Platform/FMOD/WavFileOutput.h"

#include <sndfile.h>

#include <cmath>
#include <vector>

namespace FMOD {
// Opens the file before building the object, so every instance holds an open handle; Write then
// appends converted blocks until the destructor closes it.
WavFileOutput* WavFileOutput::Create(const std::string& path, int rate, int channels)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr)
        return nullptr;
    WavFileOutput* output = new WavFileOutput();
    output->m_File = file;
    output->m_Channels = channels;
    return output;
}

WavFileOutput::~WavFileOutput()
{
    // Closing also finalises the lengths in the WAV header.
    sf_close(static_cast<SNDFILE*>(m_File));
}

void WavFileOutput::Write(const float* samples, unsigned int frames)
{
    std::vector<short> pcm(size_t(frames) * size_t(m_Channels));
    for (size_t i = 0; i < pcm.size(); ++i)
    {
        // NaN and infinity become silence, as lrint has no defined result for them. 1.0 gives
        // 32768, cut to 32767 below; -1.0 fits exactly.
        long value = std::isfinite(samples[i]) ? std::lrint(double(samples[i]) * 32768.0) : 0;
        if (value > 32767)
            value = 32767;
        if (value < -32768)
            value = -32768;
        pcm[i] = short(value);
    }
    // Counts frames, not samples: 64 stereo frames consume 128 shorts.
    sf_writef_short(static_cast<SNDFILE*>(m_File), pcm.data(), sf_count_t(frames));
}
}  // namespace FMOD
