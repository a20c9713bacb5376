// Sound creation from paths, memory, user callbacks and raw PCM; sample access; the streaming read.
#include "Platform/FMOD/Sound.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "Platform/FMOD/SoundDecoder.h"
#include "Platform/FMOD/SoundSystemStandIn.h"
#include "Platform/FMOD/System.h"

namespace FMOD {
namespace {
// Turns a path, a block of memory, user file callbacks or a user PCM callback into a sound, then
// serves its frames as floats. Creation runs through CreateSoundImpl, which either takes PCM as it
// stands or opens a SoundDecoder; a sample is decoded whole at once, while a stream keeps its
// decoder or callback for later. Fetch hands frames out: samples are converted from m_Samples, and
// streams go through ReadStreamFrames, which decodes into m_Window and copies from there.
// m_DecodeCursor records which frame the source delivers next. Fetch and the read helpers take no
// lock of their own.
enum { kDefaultUserChunkBytes = 16384, kWindowFrames = 4096 };

// The mutex is recursive because user callbacks run while it is held: a PCM callback that calls
// back into its sound on the same thread locks it a second time without deadlock.
#define SOUND_CALL() std::lock_guard<std::recursive_mutex> soundLock(m_System->m_Mutex)

/// UTF-16 (zero-terminated) to UTF-8.
std::string Utf8FromUtf16(const char16_t* text)
{
    std::string out;
    for (size_t i = 0; text[i] != 0; ++i)
    {
        uint32_t code = text[i];
        // Joins a surrogate pair into one code point. D83D DE00 gives 10000 + (3D << 10) + 200 =
        // 1F600 (hex). Reading text[i + 1] stays inside the string because text[i] is not the
        // terminator, so the next unit is at worst the terminator itself.
        if (code >= 0xD800 && code < 0xDC00 && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
        {
            code = 0x10000 + ((code - 0xD800) << 10) + (uint32_t(text[i + 1]) - 0xDC00);
            ++i;
        }
        if (code < 0x80)
            out += char(code);
        else if (code < 0x800)
        {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        }
        else if (code < 0x10000)
        {
            // Three bytes carry 4 + 6 + 6 bits: 20AC becomes E2 82 AC.
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
        else
        {
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }
    return out;
}

/// The file's bytes from offset (length 0: to the end) into buffer.
FMOD_RESULT ReadFileRegion(const std::string& path, unsigned int offset, unsigned int length,
                           Memory::Buffer<uint8_t>& buffer)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return FMOD_ERR_FILE_NOTFOUND;
    FMOD_RESULT result = FMOD_OK;
    // Stays -1 when the seek or the tell fails, which the next check reports as a bad file.
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        size = std::ftell(file);
    // The sum is made in 64 bits, so a large offset plus length cannot wrap round and pass. With a
    // 1000-byte file and offset 900, length 200 is refused (1100 > 1000), while length 0 reads the
    // last 100 bytes.
    if (size < 0 || uint64_t(offset) > uint64_t(size) || (length != 0 && uint64_t(offset) + length > uint64_t(size)))
        result = FMOD_ERR_FILE_BAD;
    else
    {
        const size_t count = length != 0 ? length : size_t(size) - offset;
        if (!buffer.Resize(count))
            result = FMOD_ERR_MEMORY;
        else if (std::fseek(file, long(offset), SEEK_SET) != 0 || std::fread(buffer.Data(), 1, count, file) != count)
            result = FMOD_ERR_FILE_BAD;
    }
    // Errors after the open only set result instead of returning, so each of them still reaches
    // this close.
    std::fclose(file);
    return result;
}
}  // namespace

Sound::Sound(System* system) : m_System(system) {}

// Sound's destructor is private; this type is a friend, which lets a unique_ptr free a half-built
// sound.
void SoundDeleter::operator()(Sound* sound) const
{
    delete sound;
}

// Defined here, where SoundDecoder is a complete type; the header only declares it, and
// m_Decoder's unique_ptr needs the full type to delete it. Members die in reverse order, so
// m_Decoder goes before the m_StreamBytes it may be reading from.
Sound::~Sound() = default;

// Adds only the stream bit; the lock, the checks and the clearing of *sound are left to
// createSound.
FMOD_RESULT System::createStream(const char* name_or_data, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo,
                                 Sound** sound)
{
    return createSound(name_or_data, mode | FMOD_CREATESTREAM, exinfo, sound);
}

FMOD_RESULT System::createSound(const char* name_or_data, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo,
                                Sound** sound)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    // An injected failure is any result other than FMOD_OK, which is zero. It is taken before the
    // arguments are looked at, so *sound is left untouched in that case.
    if (FMOD_RESULT injected = StandIn::TakeInjectedFailure("System::createSound"))
        return injected;
    if (sound == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *sound = nullptr;
    if (!m_Initialized)
        return FMOD_ERR_UNINITIALIZED;
    return CreateSoundImpl(name_or_data, mode, exinfo, sound);
}

// Expects the caller to hold the system's lock and to have checked sound. The new object stays in
// a unique_ptr until every step that can fail is over, so each early return frees it and leaves
// *sound null.
FMOD_RESULT System::CreateSoundImpl(const char* name_or_data, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo,
                                    Sound** sound)
{
    const bool user = (mode & FMOD_OPENUSER) != 0;
    const bool memory = (mode & (FMOD_OPENMEMORY | FMOD_OPENMEMORY_POINT)) != 0;
    // File callbacks count only when neither OPENUSER nor a memory mode is set; those modes win
    // over a filled-in useropen.
    const bool userFile = !user && !memory && exinfo != nullptr && exinfo->useropen != nullptr;
    if ((user || memory) && exinfo == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    // With OPENUSER the data comes from the callback, so a null name is accepted there and nowhere
    // else.
    if (!user && name_or_data == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    if (exinfo != nullptr && exinfo->cbsize != int(sizeof(FMOD_CREATESOUNDEXINFO)))
        return FMOD_ERR_INVALID_PARAM;
    if (exinfo != nullptr && exinfo->suggestedsoundtype == FMOD_SOUND_TYPE_XMA)
        return FMOD_ERR_FORMAT;
    // There is no hardware decoder here: a sound that asks for it is of an unsupported format,
    // and the caller may ask again for the software decoder.
    if (exinfo != nullptr && exinfo->suggestedsoundtype == FMOD_SOUND_TYPE_AUDIOQUEUE)
    {
        ++m_Stats.hardwareDecoderRequests;
        return FMOD_ERR_FORMAT;
    }
    const bool raw = (mode & FMOD_OPENRAW) != 0;
    // Headerless PCM is laid out as the creation record says.
    if (raw && exinfo == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    const RawPCMLayout rawLayout =
        raw ? RawPCMLayout{exinfo->format, exinfo->numchannels, exinfo->defaultfrequency} : RawPCMLayout{};

    std::unique_ptr<Sound, SoundDeleter> created(new Sound(this));
    created->m_Mode = mode;
    // A mode that names no dimension or no loop kind gets 2D and loop-off, so m_Mode holds a bit
    // of both groups from the start. setMode keeps it so, because it replaces a group only with a
    // non-empty choice.
    if ((mode & FMOD_DIMENSION_MASK) == 0)
        created->m_Mode |= FMOD_2D;
    if ((mode & FMOD_LOOP_MASK) == 0)
        created->m_Mode |= FMOD_LOOP_OFF;
    if (exinfo != nullptr)
        created->m_UserData = exinfo->userdata;
    const bool stream = (mode & FMOD_CREATESTREAM) != 0;

    // Raw PCM from a file or from file callbacks does not come here; it goes to the decoder below
    // with rawLayout. Raw PCM in memory is copied here even for OPENMEMORY_POINT, so that sound
    // does not depend on the caller's block afterwards.
    if (user || (raw && memory))
    {
        // PCM of the creation record's format: from a user callback, or raw bytes in memory.
        const int bytes = BytesPerSample(exinfo->format);
        // BytesPerSample gives 0 for a format that is not plain PCM. Refusing it, and a channel
        // count below 1, keeps frameBytes above zero for the division below.
        if (bytes == 0 || exinfo->numchannels < 1 || exinfo->numchannels > 16 || exinfo->defaultfrequency <= 0)
            return FMOD_ERR_FORMAT;
        created->m_Type = user ? FMOD_SOUND_TYPE_USER : FMOD_SOUND_TYPE_RAW;
        created->m_Format = exinfo->format;
        created->m_Channels = exinfo->numchannels;
        created->m_Frequency = float(exinfo->defaultfrequency);
        const size_t frameBytes = size_t(bytes) * size_t(exinfo->numchannels);
        // The division drops a trailing partial frame: 1002 bytes of 16-bit stereo, at 4 bytes a
        // frame, make 250 frames, and the 2 bytes left over are not used.
        created->m_LengthFrames = exinfo->length / frameBytes;
        if (user)
        {
            if (exinfo->pcmreadcallback == nullptr)
                return FMOD_ERR_INVALID_PARAM;
            created->m_PCMRead = exinfo->pcmreadcallback;
            created->m_PCMSetPosition = exinfo->pcmsetposcallback;
            created->m_UserChunkBytes =
                exinfo->decodebuffersize != 0 ? exinfo->decodebuffersize : unsigned(kDefaultUserChunkBytes);
            // Chunks hold whole frames, so the callback is never asked to split one. With 24-bit
            // stereo (6 bytes) the default 16384 becomes 16380. A size below one frame would round
            // to 0 and the chunk loops would never advance, hence the one-frame minimum.
            created->m_UserChunkBytes -= created->m_UserChunkBytes % unsigned(frameBytes);
            if (created->m_UserChunkBytes == 0)
                created->m_UserChunkBytes = unsigned(frameBytes);
        }
        if (!stream)
        {
            const size_t total = size_t(created->m_LengthFrames) * frameBytes;
            if (!created->m_Samples.Resize(total))
                return FMOD_ERR_MEMORY;
            if (user)
            {
                // The whole sound is read now, on the creating thread, chunk by chunk.
                for (size_t at = 0; at < total; at += created->m_UserChunkBytes)
                {
                    // The last chunk is cut to what remains, so the callback may be asked for less
                    // than m_UserChunkBytes.
                    const unsigned int chunk = unsigned(std::min<size_t>(created->m_UserChunkBytes, total - at));
                    created->m_PCMRead(created.get(), created->m_Samples.Data() + at, chunk);
                }
            }
            else
                std::memcpy(created->m_Samples.Data(), name_or_data, total);
        }
        else if (!user)
        {
            if (!created->m_Samples.Resize(size_t(created->m_LengthFrames) * frameBytes))
                return FMOD_ERR_MEMORY;
            std::memcpy(created->m_Samples.Data(), name_or_data, created->m_Samples.Size());
            // With the bit cleared, IsStream() is false, so Fetch reads m_Samples and no window is
            // allocated below. The local `stream` still holds the caller's request.
            created->m_Mode &= ~FMOD_CREATESTREAM;  // raw PCM needs no decoding: play it as a sample
        }
    }
    else
    {
        FMOD_RESULT result = FMOD_OK;
        const uint8_t* bytes = nullptr;
        size_t size = 0;
        if (userFile)
        {
            created->m_Decoder = SoundDecoder::OpenUserFile(name_or_data, *exinfo, result, raw ? &rawLayout : nullptr);
        }
        else
        {
            if (memory)
            {
                if ((mode & FMOD_OPENMEMORY_POINT) != 0)
                {
                    // The caller's block is used in place. A sample needs it only until this call
                    // returns, since the decoder is dropped below; a stream reads from it for as
                    // long as the decoder lives.
                    bytes = reinterpret_cast<const uint8_t*>(name_or_data);
                    size = exinfo->length;
                }
                else
                {
                    if (!created->m_StreamBytes.Resize(exinfo->length))
                        return FMOD_ERR_MEMORY;
                    std::memcpy(created->m_StreamBytes.Data(), name_or_data, exinfo->length);
                }
            }
            else
            {
                const std::string path = (mode & FMOD_UNICODE) != 0
                                             ? Utf8FromUtf16(reinterpret_cast<const char16_t*>(name_or_data))
                                             : std::string(name_or_data);
                // The creation record can pick out one sound inside a larger file by offset and
                // length; without a record the whole file is read.
                result = ReadFileRegion(path, exinfo != nullptr ? exinfo->fileoffset : 0,
                                        exinfo != nullptr ? exinfo->length : 0, created->m_StreamBytes);
                if (result != FMOD_OK)
                    return result;
            }
            // A null pointer here means the bytes were copied or read into m_StreamBytes, not used
            // in place.
            if (bytes == nullptr)
            {
                bytes = created->m_StreamBytes.Data();
                size = created->m_StreamBytes.Size();
            }
            created->m_Decoder = SoundDecoder::OpenMemory(bytes, size, result, raw ? &rawLayout : nullptr);
        }
        // The decoder's own error is passed on; a missing decoder is reported as a format error if
        // result still says FMOD_OK, so failure never looks like success.
        if (!created->m_Decoder)
            return result != FMOD_OK ? result : FMOD_ERR_FORMAT;
        SoundDecoder& decoder = *created->m_Decoder;
        created->m_Type = decoder.Type();
        created->m_Channels = decoder.Channels();
        created->m_Frequency = float(decoder.Frequency());
        created->m_LengthFrames = decoder.LengthFrames();
        created->m_HeaderComplaints = decoder.HeaderComplaints();
        // A decoded stream is read with ReadFloat, so its format is float whatever the file holds.
        // A sample keeps the file's format, and Fetch converts it on each read.
        created->m_Format = stream ? FMOD_SOUND_FORMAT_PCMFLOAT : decoder.NativeFormat();
        if (!stream)
        {
            const size_t frameBytes = size_t(BytesPerSample(created->m_Format)) * size_t(created->m_Channels);
            if (!created->m_Samples.Resize(size_t(created->m_LengthFrames) * frameBytes))
                return FMOD_ERR_MEMORY;
            const size_t read = decoder.ReadNative(created->m_Samples.Data(), size_t(created->m_LengthFrames));
            // The header may promise more frames than the data yields; the length becomes what was
            // really read, so playback ends or loops at the last decoded frame.
            created->m_LengthFrames = read;
            // The decoder goes first because it may still point into m_StreamBytes.
            created->m_Decoder.reset();
            created->m_StreamBytes.Release();
        }
    }
    // Asks IsStream() and not `stream`, since raw memory PCM has turned itself into a sample by
    // now.
    if (created->IsStream() && !created->m_Window.Resize(size_t(kWindowFrames + 2) * size_t(created->m_Channels)))
        return FMOD_ERR_MEMORY;
    *sound = created.release();
    // The system's list takes the sound over from the unique_ptr; from here DestroySound frees it.
    m_Sounds.push_back(*sound);
    return FMOD_OK;
}

FMOD_RESULT Sound::release()
{
    // The system is read into a local first because DestroySound frees this object; no member may
    // be touched after it. The lock itself is on the system's mutex and so outlives the sound.
    System* system = m_System;
    std::lock_guard<std::recursive_mutex> lock(system->m_Mutex);
    system->DestroySound(this);
    return FMOD_OK;
}

// Hands out a pointer straight into m_Samples, so writes take effect without a copy back. One lock
// may be open at a time, and streams have no sample data to lock. The outputs are cleared before
// these checks, so a refused call leaves null and 0. A range past the end is shortened: in a
// 1000-byte sample, offset 900 and length 200 give 100 bytes.
FMOD_RESULT Sound::lock(unsigned int offset, unsigned int length, void** ptr1, void** ptr2, unsigned int* len1,
                        unsigned int* len2)
{
    SOUND_CALL();
    if (ptr1 == nullptr || len1 == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *ptr1 = nullptr;
    *len1 = 0;
    if (ptr2 != nullptr)
        *ptr2 = nullptr;
    if (len2 != nullptr)
        *len2 = 0;
    if (IsStream())
        return FMOD_ERR_BADCOMMAND;
    if (m_Locked)
        return FMOD_ERR_ALREADYLOCKED;
    if (offset >= m_Samples.Size() || length == 0)
        return FMOD_ERR_INVALID_PARAM;
    *ptr1 = m_Samples.Data() + offset;
    *len1 = unsigned(std::min<size_t>(length, m_Samples.Size() - offset));
    m_Locked = true;
    return FMOD_OK;
}

// Only closes the lock: there is nothing to write back, so the pointer need only be non-null and
// the other arguments are ignored.
FMOD_RESULT Sound::unlock(void* ptr1, void*, unsigned int, unsigned int)
{
    SOUND_CALL();
    if (!m_Locked || ptr1 == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    m_Locked = false;
    return FMOD_OK;
}

FMOD_RESULT Sound::getDefaults(float* frequency, float* volume, float* pan, int* priority)
{
    SOUND_CALL();
    if (frequency != nullptr)
        *frequency = m_Frequency;
    if (volume != nullptr)
        *volume = m_DefaultVolume;
    if (pan != nullptr)
        *pan = m_DefaultPan;
    if (priority != nullptr)
        *priority = m_DefaultPriority;
    return FMOD_OK;
}

FMOD_RESULT Sound::setDefaults(float frequency, float volume, float pan, int priority)
{
    SOUND_CALL();
    // The comparisons are written as negated tests so that NaN, for which every comparison is
    // false, is refused as well. All four values are checked before the first is stored, so a bad
    // one changes nothing.
    if (!(frequency > 0) || !(volume >= 0) || !(pan >= -1 && pan <= 1) || priority < 0 || priority > 256)
        return FMOD_ERR_INVALID_PARAM;
    // This is also the rate getLength divides by: 44100 frames last 1000 ms at 44100 and 2000 ms
    // once the default is set to 22050.
    m_Frequency = frequency;
    m_DefaultVolume = volume;
    m_DefaultPan = pan;
    m_DefaultPriority = priority;
    return FMOD_OK;
}

FMOD_RESULT Sound::getLength(unsigned int* length, FMOD_TIMEUNIT lengthtype)
{
    SOUND_CALL();
    if (length == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    switch (lengthtype)
    {
    case FMOD_TIMEUNIT_PCM: *length = unsigned(m_LengthFrames); return FMOD_OK;
    // Worked out in double, so the product with 1000 does not overflow, then cut to whole
    // milliseconds: 100 frames at 44100 (2.27 ms) give 2.
    case FMOD_TIMEUNIT_MS:
        *length = m_Frequency > 0 ? unsigned(double(m_LengthFrames) * 1000.0 / double(m_Frequency)) : 0;
        return FMOD_OK;
    // Counts decoded bytes in m_Format, not file bytes: 1000 stereo frames of a decoded stream are
    // 1000 * 4 * 2 = 8000.
    case FMOD_TIMEUNIT_PCMBYTES:
        *length = unsigned(m_LengthFrames * uint64_t(BytesPerSample(m_Format)) * uint64_t(m_Channels));
        return FMOD_OK;
    default: return FMOD_ERR_INVALID_PARAM;
    }
}

FMOD_RESULT Sound::getFormat(FMOD_SOUND_TYPE* type, FMOD_SOUND_FORMAT* format, int* channels, int* bits)
{
    SOUND_CALL();
    if (type != nullptr)
        *type = m_Type;
    if (format != nullptr)
        *format = m_Format;
    if (channels != nullptr)
        *channels = m_Channels;
    if (bits != nullptr)
        *bits = BytesPerSample(m_Format) * 8;
    return FMOD_OK;
}

// Each group is replaced only when the mode names something in it; a mode with no loop bits leaves
// looping alone. Bits outside the three groups are ignored, which matters for the stream bit:
// IsStream() reads it, and the buffers were set up to match.
FMOD_RESULT Sound::setMode(FMOD_MODE mode)
{
    SOUND_CALL();
    if ((mode & FMOD_LOOP_MASK) != 0)
        m_Mode = (m_Mode & ~FMOD_LOOP_MASK) | (mode & FMOD_LOOP_MASK);
    if ((mode & FMOD_DIMENSION_MASK) != 0)
        m_Mode = (m_Mode & ~FMOD_DIMENSION_MASK) | (mode & FMOD_DIMENSION_MASK);
    if ((mode & FMOD_ROLLOFF_MASK) != 0)
        m_Mode = (m_Mode & ~FMOD_ROLLOFF_MASK) | (mode & FMOD_ROLLOFF_MASK);
    return FMOD_OK;
}

FMOD_RESULT Sound::getMode(FMOD_MODE* mode)
{
    SOUND_CALL();
    if (mode == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *mode = m_Mode;
    return FMOD_OK;
}

FMOD_RESULT Sound::setUserData(void* userdata)
{
    SOUND_CALL();
    m_UserData = userdata;
    return FMOD_OK;
}

FMOD_RESULT Sound::getUserData(void** userdata)
{
    SOUND_CALL();
    if (userdata == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *userdata = m_UserData;
    return FMOD_OK;
}

FMOD_RESULT Sound::getSystemObject(System** system)
{
    if (system == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *system = m_System;
    return FMOD_OK;
}

// Copies in runs that stop at the end of the sound. For a 1000-frame sample, start 900 and 300
// frames: looping takes 100 frames from 900 and 200 from 0; without looping the last 200 are
// silence.
void Sound::Fetch(uint64_t start, size_t frames, bool loop, float* destination, bool backwards)
{
    const size_t channels = size_t(m_Channels);
    if (IsStream())
    {
        ReadStreamFrames(start, frames, destination, backwards);
        return;
    }
    const int bytes = BytesPerSample(m_Format);
    size_t done = 0;
    while (done < frames)
    {
        uint64_t at = start + done;
        if (at >= m_LengthFrames)
        {
            // The zero-length test guards the modulo below against dividing by zero.
            if (!loop || m_LengthFrames == 0)
            {
                std::fill(destination + done * channels, destination + frames * channels, 0.0f);
                return;
            }
            // Modulo rather than one subtraction, since start may lie several lengths past the
            // end.
            at %= m_LengthFrames;
        }
        const size_t run = size_t(std::min<uint64_t>(frames - done, m_LengthFrames - at));
        ConvertToFloat(m_Format, m_Samples.Data() + size_t(at) * channels * size_t(bytes), destination + done * channels,
                       run * channels);
        done += run;
    }
}

// Pulls PCM from the user callback into m_UserBytes, which grows when needed and is then reused,
// and converts it. Returns the full count even if the callback wrote less, or 0 if the buffer
// cannot grow.
size_t Sound::ReadUserFrames(float* destination, size_t frames)
{
    const size_t frameBytes = size_t(BytesPerSample(m_Format)) * size_t(m_Channels);
    const size_t bytes = frames * frameBytes;
    if (m_UserBytes.Size() < bytes && !m_UserBytes.Resize(bytes))
        return 0;
    for (size_t at = 0; at < bytes; at += m_UserChunkBytes)
    {
        const unsigned int chunk = unsigned(std::min<size_t>(m_UserChunkBytes, bytes - at));
        // Cleared before each call, so whatever the callback leaves unwritten plays as silence
        // instead of old data: zero bytes are silence in signed PCM and in float.
        std::memset(m_UserBytes.Data() + at, 0, chunk);
        m_PCMRead(this, m_UserBytes.Data() + at, chunk);
    }
    ConvertToFloat(m_Format, m_UserBytes.Data(), destination, frames * size_t(m_Channels));
    return frames;
}

// Each turn of the loop either copies what the window already holds or decodes a new window and
// tries again. Positions are absolute frames, so the window's start and the cursor must be updated
// together after every decode.
void Sound::ReadStreamFrames(uint64_t start, size_t frames, float* destination, bool backwards)
{
    // Streams decode forward; the window keeps the last frames so an interpolating read that
    // starts one frame back does not seek. Past the end the stream loops back to its start. A
    // backwards read decodes the window that ends where the wanted frames end, so the next
    // reads, further back, still find their frames in it.
    const size_t channels = size_t(m_Channels);
    size_t done = 0;
    while (done < frames)
    {
        // A length of 0 counts as unknown: the position is then not wrapped and reading runs on
        // until the source gives nothing.
        uint64_t at = start + done;
        if (m_LengthFrames > 0 && at >= m_LengthFrames)
            at %= m_LengthFrames;
        // A fresh stream has an empty window, so its first read always falls through to the
        // decode.
        if (at >= m_WindowStart && at < m_WindowStart + m_WindowFrames)
        {
            const size_t local = size_t(at - m_WindowStart);
            const size_t run = std::min(frames - done, m_WindowFrames - local);
            std::copy(m_Window.Data() + local * channels, m_Window.Data() + (local + run) * channels,
                      destination + done * channels);
            done += run;
            continue;
        }
        // Decode a new window at `at` (or before it, backwards), keeping nothing of the old one.
        uint64_t windowStart = at;
        if (backwards)
        {
            // Example: for 512 frames at 10000, the start moves back 4096 - 512 = 3584 to 6416, so
            // the window covers 6416 to 10511 and ends with the wanted frames. Near the start the
            // step is capped at `at`, so it cannot go below frame 0.
            const size_t wanted = std::min<size_t>(frames - done, kWindowFrames);
            windowStart -= std::min<uint64_t>(at, kWindowFrames - wanted);
        }
        // Playing forward, the next window starts just where the last decode ended, so no seek is
        // made; only jumps, loops and backwards reads pay for one.
        if (windowStart != m_DecodeCursor)
        {
            if (m_Decoder)
                m_Decoder->Seek(windowStart);
            else if (m_PCMSetPosition != nullptr)
                m_PCMSetPosition(this, 0, unsigned(windowStart), FMOD_TIMEUNIT_PCM);
            m_DecodeCursor = windowStart;
        }
        size_t want = kWindowFrames;
        // Stops the window at the sound's end. windowStart is never above `at`, which was wrapped
        // below the length, so the subtraction cannot go negative.
        if (m_LengthFrames > 0)
            want = size_t(std::min<uint64_t>(want, m_LengthFrames - windowStart));
        size_t got = 0;
        if (m_Decoder)
            got = m_Decoder->ReadFloat(m_Window.Data(), want);
        else if (m_PCMRead != nullptr)
            got = ReadUserFrames(m_Window.Data(), want);
        m_WindowStart = windowStart;
        m_WindowFrames = got;
        m_DecodeCursor = windowStart + got;
        // A stream that ends before its stated length may stop short of `at`: read on forward.
        if (got <= at - windowStart && windowStart != at)
        {
            backwards = false;
            continue;
        }
        // Nothing could be read at the wanted frame itself. The rest becomes silence and the call
        // ends; going round again would ask for the same frame forever.
        if (got == 0)
        {
            std::fill(destination + done * channels, destination + frames * channels, 0.0f);
            return;
        }
    }
}
}  // namespace FMOD
