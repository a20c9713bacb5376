// libsndfile behind the decoder, through its virtual I/O over memory or user callbacks.
#include "Platform/FMOD/SoundDecoder.h"


#include <sndfile.h>

#include <cstring>
#include <string>
#include <vector>

namespace FMOD {
// Wraps libsndfile so that encoded or headerless audio, held in memory or reached through user
// callbacks, reads as interleaved frames. OpenMemory and OpenUserFile fill a Source and pass it to
// OpenHandle, which opens the library on the virtual I/O table and records the format; the library
// then calls the Source functions for its bytes. ReadFloat and ReadNative read on from the current
// frame and Seek moves it, so their order matters. ConvertToFloat is the counterpart of ReadNative
// and expects the sample layout it writes.
int BytesPerSample(FMOD_SOUND_FORMAT format)
{
    switch (format)
    {
    case FMOD_SOUND_FORMAT_PCM8: return 1;
    case FMOD_SOUND_FORMAT_PCM16: return 2;
    case FMOD_SOUND_FORMAT_PCM24: return 3;
    case FMOD_SOUND_FORMAT_PCM32: return 4;
    case FMOD_SOUND_FORMAT_PCMFLOAT: return 4;
    default: return 0;
    }
}

// Counts single samples, not frames. Dividing by the magnitude of the lowest value maps that value
// to exactly -1 and keeps the highest just under 1: for PCM16, -32768 gives -1.0 and 32767 gives
// 0.99997. An unknown format gives silence.
void ConvertToFloat(FMOD_SOUND_FORMAT format, const uint8_t* source, float* destination, size_t samples)
{
    for (size_t i = 0; i < samples; ++i)
    {
        switch (format)
        {
        case FMOD_SOUND_FORMAT_PCM8: destination[i] = int8_t(source[i]) / 128.0f; break;
        case FMOD_SOUND_FORMAT_PCM16: {
            int16_t value;
            // Copied out through memcpy because the source is a byte pointer with no promised
            // alignment.
            std::memcpy(&value, source + i * 2, 2);
            destination[i] = value / 32768.0f;
            break;
        }
        case FMOD_SOUND_FORMAT_PCM24: {
            const uint8_t* p = source + i * 3;
            // The three little-endian bytes go into the top of the word, so the shift back down
            // carries the sign: 00 00 80 becomes 80000000 (hex), then -8388608, which is -1.0.
            int32_t value = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
            destination[i] = value / 8388608.0f;
            break;
        }
        case FMOD_SOUND_FORMAT_PCM32: {
            int32_t value;
            std::memcpy(&value, source + i * 4, 4);
            // Divided in double, which holds every 32-bit integer exactly; the value is rounded
            // once, on the way to float.
            destination[i] = float(value / 2147483648.0);
            break;
        }
        case FMOD_SOUND_FORMAT_PCMFLOAT: std::memcpy(destination + i, source + i * 4, 4); break;
        default: destination[i] = 0.0f; break;
        }
    }
}

/// Where the decoder's bytes come from: memory, or the user file callbacks.
struct SoundDecoder::Source {
    // Used for memory only and not owned: the bytes must outlive the decoder.
    const uint8_t* data = nullptr;
    sf_count_t size = 0;
    sf_count_t position = 0;
    // A full copy, so the callbacks stay at hand after the caller's record is gone.
    FMOD_CREATESOUNDEXINFO exinfo{};
    void* handle = nullptr;
    // Starts as the record's value; useropen gets its address and may replace it for the later
    // callbacks.
    void* userdata = nullptr;
    bool user = false;
    // Set once useropen has succeeded, so that userclose is called only for a file that was really
    // opened.
    bool opened = false;
};

namespace {
sf_count_t SourceLength(void* user)
{
    return static_cast<SoundDecoder::Source*>(user)->size;
}

sf_count_t SourceSeek(sf_count_t offset, int whence, void* user)
{
    SoundDecoder::Source& source = *static_cast<SoundDecoder::Source*>(user);
    sf_count_t target = offset;
    if (whence == SEEK_CUR)
        target = source.position + offset;
    else if (whence == SEEK_END)
        target = source.size + offset;
    // The end itself is a valid target, where reads give 0; anything beyond it or before 0 is
    // refused and the position stays.
    if (target < 0 || target > source.size)
        return -1;
    // The position moves only after the callback agrees, so a failed seek leaves it as it was. The
    // cast loses nothing: a user file's size comes from an unsigned int, and target is no larger.
    if (source.user && source.exinfo.userseek != nullptr &&
        source.exinfo.userseek(source.handle, static_cast<unsigned int>(target), source.userdata) != FMOD_OK)
        return -1;
    source.position = target;
    return target;
}

sf_count_t SourceRead(void* buffer, sf_count_t count, void* user)
{
    SoundDecoder::Source& source = *static_cast<SoundDecoder::Source*>(user);
    if (count <= 0)
        return 0;
    if (source.user)
    {
        unsigned int read = 0;
        // The callback takes a 32-bit count, so a larger request is cut down and simply returns
        // fewer bytes.
        const unsigned int ask = count > 0x7FFFFFFF ? 0x7FFFFFFFu : static_cast<unsigned int>(count);
        const FMOD_RESULT result = source.exinfo.userread(source.handle, buffer, ask, &read, source.userdata);
        // End of file is not a failure here: bytes delivered along with it are kept.
        if (result != FMOD_OK && result != FMOD_ERR_FILE_EOF)
            return 0;
        // A callback that claims more than it was asked for is not believed.
        if (read > ask)
            read = ask;
        source.position += read;
        return read;
    }
    const sf_count_t available = source.size - source.position;
    const sf_count_t n = count < available ? count : available;
    if (n <= 0)
        return 0;
    std::memcpy(buffer, source.data + source.position, size_t(n));
    source.position += n;
    return n;
}

// Files are opened for reading only; this fills the table's write slot and reports nothing
// written.
sf_count_t SourceWrite(const void*, sf_count_t, void*)
{
    return 0;
}

sf_count_t SourceTell(void* user)
{
    return static_cast<SoundDecoder::Source*>(user)->position;
}

// The entries must stay in the order of the library's struct: length, seek, read, write, tell.
SF_VIRTUAL_IO s_VirtualIO = {SourceLength, SourceSeek, SourceRead, SourceWrite, SourceTell};

FMOD_SOUND_TYPE TypeOfMajorFormat(int format)
{
    switch (format & SF_FORMAT_TYPEMASK)
    {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX:
    case SF_FORMAT_RF64: return FMOD_SOUND_TYPE_WAV;
    case SF_FORMAT_AIFF: return FMOD_SOUND_TYPE_AIFF;
    case SF_FORMAT_OGG: return FMOD_SOUND_TYPE_OGGVORBIS;
    case SF_FORMAT_FLAC: return FMOD_SOUND_TYPE_FLAC;
    case SF_FORMAT_RAW: return FMOD_SOUND_TYPE_RAW;
#ifdef SF_FORMAT_MPEG
    case SF_FORMAT_MPEG: return FMOD_SOUND_TYPE_MPEG;
#endif
    default: return FMOD_SOUND_TYPE_UNKNOWN;
    }
}

/// The lines of the library's log that find fault with the header: a size it corrected ("data :
/// 5410 (should be 4410)"), or an error or warning it read past.
std::string ReadHeaderComplaints(SNDFILE* file)
{
    // Zeroed, and the library is told of one byte less, so the text is always terminated. A longer
    // log is cut at this size.
    char log[4096] = {};
    sf_command(file, SFC_GET_LOG_INFO, log, int(sizeof(log) - 1));
    std::string complaints;
    const char* line = log;
    while (*line != '\0')
    {
        const char* end = std::strchr(line, '\n');
        const std::string text(line, end != nullptr ? size_t(end - line) : std::strlen(line));
        line = end != nullptr ? end + 1 : line + text.size();
        // The log indents the fields it lists and pads their names into columns.
        std::string complaint;
        // Drops leading spaces and shrinks each run of spaces to one, so "  data :   5410" becomes
        // "data : 5410" and the prefix tests below match indented lines too.
        for (char c : text)
            if (c != ' ' || (!complaint.empty() && complaint.back() != ' '))
                complaint += c;
        if (complaint.find("should be") != std::string::npos || complaint.compare(0, 5, "Error") == 0 ||
            complaint.compare(0, 7, "Warning") == 0 || complaint.compare(0, 3, "***") == 0)
            complaints += (complaints.empty() ? "" : "; ") + complaint;
    }
    return complaints;
}

FMOD_SOUND_FORMAT NativeFormatOf(int format)
{
    switch (format & SF_FORMAT_SUBMASK)
    {
    case SF_FORMAT_PCM_S8:
    // Unsigned 8-bit shares this format with signed because ReadNative writes signed bytes for
    // both.
    case SF_FORMAT_PCM_U8: return FMOD_SOUND_FORMAT_PCM8;
    case SF_FORMAT_PCM_16: return FMOD_SOUND_FORMAT_PCM16;
    case SF_FORMAT_PCM_24: return FMOD_SOUND_FORMAT_PCM24;
    case SF_FORMAT_PCM_32: return FMOD_SOUND_FORMAT_PCM32;
    // Whatever is not integer PCM, such as Vorbis or float data, is decoded to float.
    default: return FMOD_SOUND_FORMAT_PCMFLOAT;
    }
}

/// The library's sample subtype of a PCM format (8-bit PCM is signed); 0 for any other format.
int RawSubtypeOf(FMOD_SOUND_FORMAT format)
{
    switch (format)
    {
    case FMOD_SOUND_FORMAT_PCM8: return SF_FORMAT_PCM_S8;
    case FMOD_SOUND_FORMAT_PCM16: return SF_FORMAT_PCM_16;
    case FMOD_SOUND_FORMAT_PCM24: return SF_FORMAT_PCM_24;
    case FMOD_SOUND_FORMAT_PCM32: return SF_FORMAT_PCM_32;
    case FMOD_SOUND_FORMAT_PCMFLOAT: return SF_FORMAT_FLOAT;
    default: return 0;
    }
}
}  // namespace

std::unique_ptr<SoundDecoder> SoundDecoder::OpenMemory(const uint8_t* data, size_t size, FMOD_RESULT& result,
                                                       const RawPCMLayout* raw)
{
    std::unique_ptr<SoundDecoder> decoder(new SoundDecoder());
    // Held on the heap because the library keeps the plain pointer it is given for as long as the
    // file is open.
    decoder->m_Source.reset(new Source());
    decoder->m_Source->data = data;
    decoder->m_Source->size = sf_count_t(size);
    if (!decoder->OpenHandle(result, raw))
        return nullptr;
    return decoder;
}

std::unique_ptr<SoundDecoder> SoundDecoder::OpenUserFile(const char* name, const FMOD_CREATESOUNDEXINFO& exinfo,
                                                         FMOD_RESULT& result, const RawPCMLayout* raw)
{
    if (exinfo.useropen == nullptr || exinfo.userread == nullptr)
    {
        result = FMOD_ERR_INVALID_PARAM;
        return nullptr;
    }
    std::unique_ptr<SoundDecoder> decoder(new SoundDecoder());
    decoder->m_Source.reset(new Source());
    Source& source = *decoder->m_Source;
    source.user = true;
    source.exinfo = exinfo;
    source.userdata = exinfo.userdata;
    unsigned int fileSize = 0;
    // On failure `opened` is still false, so dropping the decoder does not call userclose.
    result = exinfo.useropen(name, 0, &fileSize, &source.handle, &source.userdata);
    if (result != FMOD_OK)
        return nullptr;
    // Set before OpenHandle: if the library rejects the contents, destroying the decoder still
    // closes the user's file.
    source.opened = true;
    source.size = fileSize;
    if (!decoder->OpenHandle(result, raw))
        return nullptr;
    return decoder;
}

bool SoundDecoder::OpenHandle(FMOD_RESULT& result, const RawPCMLayout* raw)
{
    // For a file with a header the library wants the format field zero and fills the record
    // itself; for raw data it has nothing to go by but what is set here.
    SF_INFO info{};
    if (raw != nullptr)
    {
        const int subtype = RawSubtypeOf(raw->format);
        if (subtype == 0 || raw->channels < 1 || raw->channels > 16 || raw->frequency <= 0)
        {
            result = FMOD_ERR_FORMAT;
            return false;
        }
        info.format = SF_FORMAT_RAW | subtype | SF_ENDIAN_LITTLE;
        info.channels = raw->channels;
        info.samplerate = raw->frequency;
    }
    SNDFILE* file = sf_open_virtual(&s_VirtualIO, SFM_READ, &info, m_Source.get());
    if (file == nullptr || info.channels <= 0 || info.samplerate <= 0)
    {
        // Closed by hand because m_File is not set yet, and the destructor closes only what is in
        // m_File.
        if (file != nullptr)
            sf_close(file);
        result = FMOD_ERR_FORMAT;
        return false;
    }
    m_File = file;
    KeepHeaderComplaints(file);
    m_Channels = info.channels;
    m_Frequency = info.samplerate;
    // A negative count is stored as 0.
    m_Frames = info.frames > 0 ? uint64_t(info.frames) : 0;
    m_Type = TypeOfMajorFormat(info.format);
    m_Format = NativeFormatOf(info.format);
    result = FMOD_OK;
    return true;
}

void SoundDecoder::KeepHeaderComplaints(void* file)
{
    m_HeaderComplaints = ReadHeaderComplaints(static_cast<SNDFILE*>(file));
}

SoundDecoder::~SoundDecoder()
{
    // The library is closed first, while the Source and the user's handle it reads through are
    // still usable; only then is the user's file closed. m_File is null when the open failed.
    if (m_File != nullptr)
        sf_close(static_cast<SNDFILE*>(m_File));
    if (m_Source && m_Source->opened && m_Source->exinfo.userclose != nullptr)
        m_Source->exinfo.userclose(m_Source->handle, m_Source->userdata);
}

// Reads on from the current frame; the result is short at the end of the data and 0 on an error.
size_t SoundDecoder::ReadFloat(float* destination, size_t frames)
{
    const sf_count_t read = sf_readf_float(static_cast<SNDFILE*>(m_File), destination, sf_count_t(frames));
    return read > 0 ? size_t(read) : 0;
}

size_t SoundDecoder::ReadNative(uint8_t* destination, size_t frames)
{
    SNDFILE* file = static_cast<SNDFILE*>(m_File);
    const size_t samples = frames * size_t(m_Channels);
    sf_count_t read = 0;
    switch (m_Format)
    {
    case FMOD_SOUND_FORMAT_PCM8: {
        // Samples are read as 16-bit and the high byte is kept: 7F00 (hex) gives 7F. This also
        // turns unsigned file data into signed bytes, because the library hands out signed
        // samples.
        std::vector<short> wide(samples);
        read = sf_readf_short(file, wide.data(), sf_count_t(frames));
        for (size_t i = 0; i < size_t(read > 0 ? read : 0) * size_t(m_Channels); ++i)
            destination[i] = uint8_t(int8_t(wide[i] >> 8));
        break;
    }
    case FMOD_SOUND_FORMAT_PCM16: read = sf_readf_short(file, reinterpret_cast<short*>(destination), sf_count_t(frames)); break;
    case FMOD_SOUND_FORMAT_PCM24: {
        std::vector<int> wide(samples);
        read = sf_readf_int(file, wide.data(), sf_count_t(frames));
        // Only frames really read are converted, so a short read leaves the rest of destination
        // untouched.
        for (size_t i = 0; i < size_t(read > 0 ? read : 0) * size_t(m_Channels); ++i)
        {
            // The library scales samples to the full 32 bits, so the low byte is dropped and the
            // rest stored lowest byte first, as ConvertToFloat expects: 12345600 (hex) is written
            // as 56 34 12.
            const uint32_t value = uint32_t(wide[i]) >> 8;
            destination[i * 3] = uint8_t(value);
            destination[i * 3 + 1] = uint8_t(value >> 8);
            destination[i * 3 + 2] = uint8_t(value >> 16);
        }
        break;
    }
    case FMOD_SOUND_FORMAT_PCM32: read = sf_readf_int(file, reinterpret_cast<int*>(destination), sf_count_t(frames)); break;
    default: read = sf_readf_float(file, reinterpret_cast<float*>(destination), sf_count_t(frames)); break;
    }
    return read > 0 ? size_t(read) : 0;
}

// Counts frames from the start, not bytes or samples; the next read begins there. The library
// returns -1 when it cannot seek, which becomes false.
bool SoundDecoder::Seek(uint64_t frame)
{
    return sf_seek(static_cast<SNDFILE*>(m_File), sf_count_t(frame), SEEK_SET) >= 0;
}
}  // namespace FMOD
