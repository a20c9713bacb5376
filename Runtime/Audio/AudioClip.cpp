// Audio clips: creation modes, loading, channels per playback, sample access and script-fed
// clips.
#include "Runtime/Audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Platform/FMOD/FMOD.h"
#include "Runtime/Audio/AudioFormats.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioScriptBuffers.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/WaveFileCheck.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingExceptionLog.h"
#include "Runtime/Mono/ScriptingThreadAttach.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Networking/WWW.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectDescription.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Serialization/PersistentManager.h"

namespace {

// Shared by every mode CalculateMode builds. FMOD_MPEGSEARCH lets the library look further into
// the data for a valid MPEG frame, and looping is allowed from creation on.
const FMOD_MODE kBaseClipMode = FMOD_LOOP_NORMAL | FMOD_SOFTWARE | FMOD_MPEGSEARCH | FMOD_3D_CUSTOMROLLOFF;

// Decides which types CalculateMode may open with FMOD_CREATECOMPRESSEDSAMPLE. A type outside this
// list that is set to stay compressed in memory is streamed from memory instead.
bool IsCompressedSampleType(int type)
{
    switch (type)
    {
        case FMOD_SOUND_TYPE_AIFF:
        case FMOD_SOUND_TYPE_IT:
        case FMOD_SOUND_TYPE_MOD:
        case FMOD_SOUND_TYPE_MPEG:
        case FMOD_SOUND_TYPE_S3M:
        case FMOD_SOUND_TYPE_WAV:
        case FMOD_SOUND_TYPE_XM:
        case FMOD_SOUND_TYPE_XMA:
            return true;
        default:
            return false;
    }
}

// The length and seek positions of these types cannot be taken reliably from a header, so
// CalculateMode asks FMOD to scan the data first, which makes opening slower.
bool NeedsAccurateTime(int type)
{
    return type == FMOD_SOUND_TYPE_IT || type == FMOD_SOUND_TYPE_MOD || type == FMOD_SOUND_TYPE_MPEG ||
           type == FMOD_SOUND_TYPE_S3M || type == FMOD_SOUND_TYPE_XM;
}

// Full scale of each integer sample format.
const double kInt8Scale = 128.0;
const double kInt16Scale = 32768.0;
const double kInt24Scale = 8388608.0;
// The scales are doubles because the largest 32-bit value, 2147483647, has no exact float; a float
// would round it up to 2147483648 and overflow the integer.
const double kInt32Scale = 2147483648.0;

/// value x scale, truncated and saturated into the signed range of that scale.
int64_t ToSaturatedInteger(float value, double scale)
{
    // NaN becomes silence, and anything outside -1 to 1 is limited before scaling.
    double scaled = (std::isnan(value) ? 0.0 : std::min(std::max(double(value), -1.0), 1.0)) * scale;
    // The positive end has one step less than the negative: at 16 bits, 1.0 scales to 32768 and is
    // held at 32767, while -1.0 reaches -32768.
    scaled = std::min(std::max(scaled, -scale), scale - 1.0);
    return int64_t(scaled);
}

void WriteSamples(FMOD_SOUND_FORMAT format, const float* in, void* region, unsigned int bytes)
{
    // A lock that does not wrap around has no second region, so null means there is nothing to
    // write.
    if (region == nullptr)
        return;
    switch (format)
    {
        case FMOD_SOUND_FORMAT_PCM8:
        {
            int8_t* out = static_cast<int8_t*>(region);
            for (unsigned int i = 0; i < bytes; ++i)
                out[i] = int8_t(ToSaturatedInteger(in[i], kInt8Scale));
            break;
        }
        case FMOD_SOUND_FORMAT_PCM16:
        {
            int16_t* out = static_cast<int16_t*>(region);
            // The length is in bytes, so the sample count is the length over the sample size; an
            // odd trailing byte is left alone.
            for (unsigned int i = 0; i < bytes / 2; ++i)
                out[i] = int16_t(ToSaturatedInteger(in[i], kInt16Scale));
            break;
        }
        case FMOD_SOUND_FORMAT_PCM32:
        {
            int32_t* out = static_cast<int32_t*>(region);
            for (unsigned int i = 0; i < bytes / 4; ++i)
                out[i] = int32_t(ToSaturatedInteger(in[i], kInt32Scale));
            break;
        }
        case FMOD_SOUND_FORMAT_PCMFLOAT:
            // Floats pass through without limiting; the division and multiplication round the
            // length down to whole samples.
            std::memcpy(region, in, bytes / 4 * 4);
            break;
        default:
            break;
    }
}

/// Converts one locked region; false for a format without a conversion.
bool ReadSamples(FMOD_SOUND_FORMAT format, const void* region, unsigned int bytes, float* out)
{
    // A missing region counts as converted, so the caller sees failure only for an unsupported
    // format.
    if (region == nullptr)
        return true;
    switch (format)
    {
        case FMOD_SOUND_FORMAT_PCM8:
        {
            const int8_t* in = static_cast<const int8_t*>(region);
            // Dividing by the full scale maps -128 to exactly -1.0 and 127 to about 0.992.
            for (unsigned int i = 0; i < bytes; ++i)
                out[i] = float(in[i] / kInt8Scale);
            return true;
        }
        case FMOD_SOUND_FORMAT_PCM16:
        {
            const int16_t* in = static_cast<const int16_t*>(region);
            for (unsigned int i = 0; i < bytes / 2; ++i)
                out[i] = float(in[i] / kInt16Scale);
            return true;
        }
        case FMOD_SOUND_FORMAT_PCM24:
        {
            const uint8_t* in = static_cast<const uint8_t*>(region);
            for (unsigned int i = 0; i < bytes / 3; ++i)
            {
                // The three bytes are stored lowest first and are joined as unsigned values, so
                // that no byte brings its own sign.
                int32_t value = int32_t(uint32_t(in[3 * i]) | (uint32_t(in[3 * i + 1]) << 8) |
                                        (uint32_t(in[3 * i + 2]) << 16));
                // Bit 23 is the sign of a 24-bit sample. Bytes FF FF FF join to 0xFFFFFF, and
                // subtracting 0x1000000 gives -1.
                if ((value & 0x800000) != 0)
                    value -= 0x1000000;
                out[i] = float(value / kInt24Scale);
            }
            return true;
        }
        case FMOD_SOUND_FORMAT_PCM32:
        {
            const int32_t* in = static_cast<const int32_t*>(region);
            for (unsigned int i = 0; i < bytes / 4; ++i)
                out[i] = float(in[i] / kInt32Scale);
            return true;
        }
        case FMOD_SOUND_FORMAT_PCMFLOAT:
            std::memcpy(out, region, bytes / 4 * 4);
            return true;
        default:
            return false;
    }
}

// Turns the sound of a callback back into its clip, using the pointer BuildExInfo placed in the
// user data. Null tells the callbacks to do nothing more.
AudioClip* ClipOfSound(FMOD::Sound* sound)
{
    void* userData = nullptr;
    if (sound == nullptr || sound->getUserData(&userData) != FMOD_OK)
        return nullptr;
    return static_cast<AudioClip*>(userData);
}

}  // namespace

AudioClip::AudioClip(MemoryLabel label) : NamedObject(label), m_AudioData(label) {}

AudioClip::~AudioClip()
{
    // Sounds go before the download, because a sound created over a download may still draw on it.
    ReleaseSounds();
    ReleaseDownload();
}

void AudioClip::ReleaseDownload()
{
    if (m_Download == nullptr)
        return;
    // The back pointer is cleared only while it still names this clip; another clip may have taken
    // over the download.
    if (m_Download->GetStreamingAudioClip() == this)
        m_Download->SetStreamingAudioClip(nullptr);
    // The last reference may be dropped off the main thread (a clip destroyed on the loading
    // thread); the download then ends on the main thread.
    ReleaseDownloadOnMainThread(m_Download);
    m_Download = nullptr;
}

IMPLEMENT_OBJECT_SERIALIZE(AudioClip)

void AudioClip::Reset()
{
    Super::Reset();
    // Sounds and download are let go before the fields that describe them are overwritten.
    ReleaseSounds();
    ReleaseDownload();
    m_IsDownloadClip = false;
    m_StreamFromDownload = false;
    // For a download clip IsReadyToPlay treats 0 as loaded, which LoadSound sets once a sound
    // exists; 3 makes it try loading again.
    m_LoadState = 3;
    m_Format = 0;
    m_Type = 0;
    m_3D = true;
    m_UseHardware = false;
    m_Stream = kAudioDecompressOnLoad;
    m_AudioData.clear();
    m_Frequency = 0;
    m_Channels = 0;
    m_BitsPerSample = 0;
    m_IsUserPCM = false;
    m_LoadFailed = false;
    m_ResourcePath.clear();
    m_ResourceOffset = m_ResourceSize = 0;
    m_UserLengthSamples = 0;
    m_UserStream = true;
    m_PCMReaderMethod = nullptr;
    m_PCMSetPositionMethod = nullptr;
}

void AudioClip::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // The threaded step has already loaded the sound in this case; loading here as well would
    // release it and build it a second time.
    if ((mode & kDidLoadThreadedAwakeFromLoad) != 0)
        return;
    LoadSound();
}

// The loading thread's counterpart of AwakeAfterLoad, which skips its own load when this one has
// run.
void AudioClip::AwakeAfterLoadThreaded()
{
    LoadSound();
}

void AudioClip::SetStreamedResource(const std::string& path, uint32_t offset, uint32_t size)
{
    m_ResourcePath = path;
    m_ResourceOffset = offset;
    m_ResourceSize = size;
    // An empty path leaves the load mode as it was. Nothing is opened here; the region is used by
    // the next LoadSound.
    if (!path.empty())
        m_Stream = kAudioStreamFromResource;
}

void AudioClip::SetAudioData(const void* bytes, size_t size)
{
    // The new space is overwritten at once, so it need not be initialized. With a size of zero the
    // copy is skipped and the bytes may be null.
    m_AudioData.resize_uninitialized(size);
    if (size != 0)
        std::memcpy(m_AudioData.data(), bytes, size);
}

// The branches are in order of precedence: a download wins over script-fed samples, those over a
// resource region, and only then does the load mode count. A clip with a resource path is
// therefore streamed even if its mode says compressed in memory.
FMOD_MODE AudioClip::CalculateMode() const
{
    FMOD_MODE mode = kBaseClipMode | (m_3D ? FMOD_3D : FMOD_2D);
    if (m_IsDownloadClip)
        mode |= FMOD_CREATESTREAM;
    else if (m_IsUserPCM)
        mode |= FMOD_OPENUSER | (m_UserStream ? FMOD_MODE(FMOD_CREATESTREAM) : FMOD_MODE(0));
    else if (!m_ResourcePath.empty())
        mode |= FMOD_CREATESTREAM;  // the sound system opens the file at the region's offset
    else if (m_Stream == kAudioCompressedInMemory && IsCompressedSampleType(m_Type))
        mode |= FMOD_OPENMEMORY | FMOD_CREATECOMPRESSEDSAMPLE;
    // A clip to stream whose bytes were read inline (its file came without a resource image)
    // streams them from memory rather than decoding them all on load.
    else if (m_Stream == kAudioCompressedInMemory || m_Stream == kAudioStreamFromResource)
        mode |= FMOD_OPENMEMORY | FMOD_CREATESTREAM;
    else
        mode |= FMOD_OPENMEMORY;
    if (NeedsAccurateTime(m_Type))
        mode |= FMOD_ACCURATETIME;
    return mode;
}

FMOD_CREATESOUNDEXINFO AudioClip::BuildExInfo() const
{
    FMOD_CREATESOUNDEXINFO exinfo;
    // FMOD reads a zero field as not specified, so everything left unset below falls back to its
    // default.
    std::memset(&exinfo, 0, sizeof(exinfo));
    exinfo.cbsize = int(sizeof(exinfo));
    exinfo.suggestedsoundtype = FMOD_SOUND_TYPE(m_Type);
    exinfo.format = FMOD_SOUND_FORMAT(m_Format);
    exinfo.length = unsigned(m_AudioData.size());
    exinfo.defaultfrequency = m_Frequency;
    exinfo.numchannels = m_Channels;
    // This is how ClipOfSound finds the clip again. The pointer is not owned, so the clip must
    // release its sounds before it goes away.
    exinfo.userdata = const_cast<AudioClip*>(this);
    if (m_IsUserPCM)
    {
        // Negative counts are raised to zero before the unsigned conversion, which would otherwise
        // turn them into huge lengths. Two channels of 1000 frames give 2000 samples times
        // kUserSampleBytes.
        exinfo.length = unsigned(std::max(m_Channels, 0)) * unsigned(std::max(m_UserLengthSamples, 0)) * kUserSampleBytes;
        exinfo.pcmreadcallback = PCMReadCallback;
        exinfo.pcmsetposcallback = PCMSetPositionCallback;
    }
    else if (!m_ResourcePath.empty())
    {
        // The bytes lie in the resource file, so the size of the in-memory array is replaced by
        // the region's size and offset.
        exinfo.length = m_ResourceSize;
        exinfo.fileoffset = m_ResourceOffset;
    }
    return exinfo;
}

// Picks the source in the same precedence as CalculateMode and returns a new sound the caller must
// keep or release. Null may mean no sound system, an unknown type, a download still waiting or no
// bytes; nothing is logged here, so LoadSound decides what is worth reporting.
FMOD::Sound* AudioClip::CreateFMODSound()
{
    AudioManager* manager = GetAudioManagerIfExists();
    if (manager == nullptr || manager->GetFMODSystem() == nullptr)
        return nullptr;
    if (!IsKnownSoundType(m_Type) || !IsKnownSoundFormat(m_Format))
        return nullptr;
    if (m_IsDownloadClip)
    {
        // A sample waits for the whole download; a stream plays what has come.
        if (m_Download == nullptr || (!m_StreamFromDownload && !m_Download->IsDone()))
            return nullptr;
        return manager->CreateFMODSoundFromStream(m_Download, m_3D, m_Type, m_Format, m_Frequency, m_Channels,
                                                  m_StreamFromDownload);
    }
    const FMOD_CREATESOUNDEXINFO exinfo = BuildExInfo();
    // A user sound has no file or buffer to open, so the clip's name stands in that place, and
    // hardware decoding is not requested.
    if (m_IsUserPCM)
        return manager->CreateFMODSound(GetName(), exinfo, CalculateMode(), false);
    if (!m_ResourcePath.empty())
        return manager->CreateFMODSound(m_ResourcePath.c_str(), exinfo, CalculateMode(), m_UseHardware);
    if (m_AudioData.empty())
        return nullptr;
    return manager->CreateFMODSound(m_AudioData.data(), exinfo, CalculateMode(), m_UseHardware);
}

// Needs a non-null m_Sound. Fills the clip's fields from what the library really opened, and fails
// when the result has no channels or no usable frequency.
bool AudioClip::ReadFormatBack(std::string& reason)
{
    FMOD_SOUND_TYPE type = FMOD_SOUND_TYPE_UNKNOWN;
    FMOD_SOUND_FORMAT format = FMOD_SOUND_FORMAT_NONE;
    int channels = 0;
    int bits = 0;
    if (m_Sound->getFormat(&type, &format, &channels, &bits) == FMOD_OK)
    {
        // A type or format that was already given is kept; only zero is replaced by what the sound
        // reports.
        if (m_Type == 0)
            m_Type = type;
        if (m_Format == 0)
            m_Format = format;
        m_Channels = channels;
        m_BitsPerSample = bits;
    }
    float frequency = 0.0f;
    m_Sound->getDefaults(&frequency, nullptr, nullptr, nullptr);
    // Script-made clips may go down to 1 Hz, while decoded data has to reach the file minimum.
    const int lowest = m_IsUserPCM ? 1 : int(kMinFileFrequency);
    // A frequency out of range is stored as 0, which the test further down turns into a failure
    // with a reason.
    m_Frequency = frequency >= float(lowest) && frequency <= float(kMaxFrequency) ? int(frequency) : 0;
    FMOD_MODE mode = 0;
    if (m_Sound->getMode(&mode) == FMOD_OK)
        m_3D = (mode & FMOD_3D) != 0;
    if (m_Channels > 0 && m_Frequency > 0)
        return true;
    reason = FormatString("%d channels at %.0f Hz; a clip plays %d to %d Hz", channels, double(frequency), lowest,
                          int(kMaxFrequency));
    return false;
}

void AudioClip::ReportLoadFailure(const std::string& reason)
{
    // This flag is what makes IsReadyToPlay answer false for a clip that is not a download; the
    // next LoadSound clears it.
    m_LoadFailed = true;
    ErrorStringObject(FormatString("%s: its audio data gives no sound that can play (%s); the clip is not ready to play",
                                   DescribeObjectAndFile(*this).c_str(), reason.c_str())
                          .c_str(),
                      this);
}

// The list is taken by value because the library's own complaint may be appended. m_Sound is read
// here, so the call has to come before LoadSound gives up a hardware stream's sound.
void AudioClip::ReportHeaderWarnings(std::vector<std::string> warnings)
{
    // The sound library reads past what it finds wrong; the clip says where. A stream of a running
    // download is read before its end has come, which the library takes for damage.
    const bool partial = m_IsDownloadClip && (m_Download == nullptr || !m_Download->IsDone());
    if (!partial && !m_Sound->GetHeaderComplaints().empty())
        warnings.push_back("the sound library read past faults of its header: " + m_Sound->GetHeaderComplaints());
    if (warnings.empty())
        return;
    std::string text = warnings[0];
    for (size_t i = 1; i < warnings.size(); ++i)
        text += "; " + warnings[i];
    ReportLogMessage(FormatString("%s: its audio data plays, though %s", DescribeObjectAndFile(*this).c_str(), text.c_str())
                         .c_str(),
                     0, "", __LINE__, kLogModeScriptWarning, this);
}

// Finds damage before the sound library sees the data. False comes with a reason for the error
// text; true may still bring warnings, which are reported only once the sound has loaded.
bool AudioClip::CheckEncodedData(std::string& reason, std::vector<std::string>& warnings) const
{
    if (!IsKnownSoundType(m_Type))
    {
        reason = FormatString("its type %d is no sound type", m_Type);
        return false;
    }
    if (!IsKnownSoundFormat(m_Format))
    {
        reason = FormatString("its sample format %d is no sample format", m_Format);
        return false;
    }
    // The sound system reads a resource file's region or a download itself, and names what it
    // cannot read.
    if (m_IsUserPCM || m_IsDownloadClip || !m_ResourcePath.empty())
        return true;
    const uint8_t* bytes = m_AudioData.data();
    const size_t size = m_AudioData.size();
    // A clip that names a type must bring bytes of it; one with neither has not been given a sound.
    if (size == 0)
    {
        // No type and no bytes passes as an empty clip. CreateFMODSound then returns null and
        // LoadSound ends without an error message.
        if (m_Type == 0)
            return true;
        reason = "the sound holds no bytes";
        return false;
    }
    // The wave check runs for declared wave data and also for bytes that carry a wave signature
    // under another type. Everything else is left to the sound library.
    if (m_Type != FMOD_SOUND_TYPE_WAV && !HasWaveSignature(bytes, size))
        return true;
    FMOD_SOUND_FORMAT format = FMOD_SOUND_FORMAT_NONE;
    std::string problem;
    if (ReadWaveFormat(bytes, size, format, problem, warnings))
    {
        // The prefix makes each warning fit the sentence that ReportHeaderWarnings puts together.
        for (std::string& warning : warnings)
            warning = "the sound " + warning;
        return true;
    }
    reason = "the sound " + problem;
    return false;
}

// Replaces whatever the clip held: old sounds go, the data is checked, a sound is created, its
// real format is read back, and then what is no longer needed is dropped. False means there is no
// sound now, which for an unfinished download is no error.
bool AudioClip::LoadSound()
{
    ReleaseSounds();
    m_LoadFailed = false;
    std::string damage;
    std::vector<std::string> warnings;
    if (!CheckEncodedData(damage, warnings))
    {
        // Channels and frequency are zeroed so that a damaged clip does not go on showing its
        // stored format.
        m_Channels = 0;
        m_Frequency = 0;
        ReportLoadFailure(damage);
        return false;
    }
    m_Sound = CreateFMODSound();
    AudioManager* manager = GetAudioManagerIfExists();
    if (m_Sound == nullptr)
    {
        // Without a sound system nothing is decoded, and a clip without bytes has nothing to decode.
        // A download that has not come far enough yet is asked again later.
        const bool waiting = m_IsDownloadClip && (m_Download == nullptr || !m_Download->IsDone());
        // An error is logged only when there was something to decode and a sound system to decode
        // it; an unfinished download stays quiet.
        if (!m_IsUserPCM && !waiting && (m_IsDownloadClip || !m_AudioData.empty() || !m_ResourcePath.empty()) &&
            manager != nullptr && manager->GetFMODSystem() != nullptr)
            ReportLoadFailure(manager->GetLastErrorText());
        return false;
    }
    m_LoadState = 0;
    FMOD_MODE mode = 0;
    // The mode is asked of the sound itself, since a sound made from a download did not go through
    // CalculateMode here.
    m_Sound->getMode(&mode);
    const bool stream = (mode & FMOD_CREATESTREAM) != 0;
    // From here the list owns the sound and m_Sound is just a second pointer to it. The null
    // channel marks the instance as free for the first playback.
    if (stream && !m_UseHardware && !m_StreamFromDownload)
        m_StreamInstances.emplace_back(m_Sound, nullptr);
    std::string reason;
    if (!ReadFormatBack(reason))
    {
        // This also empties the instance list, so no entry is left pointing at a released sound.
        ReleaseSounds();
        m_Channels = 0;
        ReportLoadFailure(reason);
        return false;
    }
    ReportHeaderWarnings(warnings);
    if (stream && m_UseHardware)
    {
        // The sound was opened only to learn its format; CreateChannel builds a new one for each
        // playback. LoadSound therefore returns true here with m_Sound null.
        m_Sound->release();
        m_Sound = nullptr;
    }
    // A sample keeps its own copy: the encoded bytes are not needed any more.
    if (!stream && !m_IsUserPCM)
    {
        // Swapping with an empty array moves the buffer into a local that frees it at the end of
        // the block. After this the clip cannot be decoded again from memory, which is why
        // RestoreSoundSystemObjects may need the file.
        dynamic_array<uint8_t> released(m_AudioData.get_memory_label());
        m_AudioData.swap(released);
    }
    return true;
}

void AudioClip::ReleaseSounds()
{
    // Ownership depends on the list: while it is empty m_Sound is the owner, otherwise the entries
    // are and m_Sound repeats one of them. Releasing both would free a sound twice.
    if (m_StreamInstances.empty())
    {
        if (m_Sound != nullptr)
            m_Sound->release();
    }
    else
    {
        for (std::pair<FMOD::Sound*, FMOD::Channel*>& instance : m_StreamInstances)
        {
            // The channel is stopped first, so that nothing plays from the sound when it is
            // released.
            if (instance.second != nullptr)
                instance.second->stop();
            if (instance.first != nullptr)
                instance.first->release();
        }
        m_StreamInstances.clear();
    }
    m_Sound = nullptr;
}

void AudioClip::RestoreSoundSystemObjects()
{
    // These clips still have their source outside the sound system: a script, a download, bytes or
    // a resource region. LoadSound can rebuild them directly.
    if (m_IsUserPCM || m_IsDownloadClip || !m_AudioData.empty() || !m_ResourcePath.empty())
    {
        LoadSound();
        return;
    }
    // The bytes went to the old sound system: the clip is read again from its file, whose
    // after-load step loads the sound. A clip of no file has nothing to read.
    if (IsPersistent())
        if (PersistentManager* persistent = GetPersistentManagerPtr())
            persistent->ReloadFromDisk(this);
}

// Returns a channel for one playback, or null. Running downloads and hardware streams get a newly
// made sound, samples share one sound, and other streams take a free instance from the list or add
// one.
FMOD::Channel* AudioClip::CreateChannel(AudioSource* source)
{
    (void)source;
    AudioManager* manager = GetAudioManagerIfExists();
    if (manager == nullptr || manager->GetFMODSystem() == nullptr)
        return nullptr;
    FMOD::Channel* channel = nullptr;
    if (m_StreamFromDownload && m_Download != nullptr && !m_Download->IsDone())
    {
        // A stream of a running download is made again over what has arrived since.
        ReleaseSounds();
        m_Sound = CreateFMODSound();
        if (m_Sound != nullptr)
            channel = manager->PlaySound(m_Sound, true);
    }
    else if (m_UseHardware && m_Stream != kAudioDecompressOnLoad && !m_IsUserPCM)
    {
        // Hardware-decoded streams get a fresh sound per playback.
        if (m_Sound != nullptr)
            m_Sound->release();
        m_Sound = CreateFMODSound();
        if (m_Sound != nullptr)
            channel = manager->PlaySound(m_Sound, true);
    }
    else if (m_StreamInstances.empty())
    {
        // One sample can play on several channels at once, so no instance per playback is needed.
        if (m_Sound != nullptr)
            channel = manager->PlaySound(m_Sound, true);
    }
    else
    {
        // A stream has a single read position and can serve one playback at a time, so the search
        // is for an instance whose channel has ended. A channel whose state cannot be read counts
        // as ended.
        for (std::pair<FMOD::Sound*, FMOD::Channel*>& instance : m_StreamInstances)
        {
            bool playing = false;
            if (instance.second != nullptr && instance.second->isPlaying(&playing) == FMOD_OK && playing)
                continue;
            m_Sound = instance.first;
            if (instance.second != nullptr)
            {
                // The source that used this channel is told it has finished before the instance is
                // reused, so that it does not go on steering someone else's playback.
                if (AudioSource* previous = AudioSource::FromChannel(instance.second))
                    previous->ChannelFinished(instance.second);
            }
            instance.second = nullptr;
            // The third argument starts the channel paused, which leaves time to set its mode
            // below before anything is heard.
            if (manager->GetFMODSystem()->playSound(FMOD_CHANNEL_FREE, m_Sound, true, &channel) != FMOD_OK)
                channel = nullptr;
            instance.second = channel;
            // Only the first free instance is tried. If playing it failed, the channel is null and
            // the step below makes another sound.
            break;
        }
        if (channel == nullptr)
        {
            // Reached when all instances are busy or the free one could not be played. With two
            // streams playing, a third sound is made here, and it stays in the list for reuse
            // until ReleaseSounds.
            FMOD::Sound* sound = CreateFMODSound();
            if (sound != nullptr)
            {
                channel = manager->PlaySound(sound, true);
                // The pair is stored even if the channel is null, since the list is what will
                // release the sound.
                m_StreamInstances.emplace_back(sound, channel);
                m_Sound = sound;
            }
        }
    }
    if (channel != nullptr)
        channel->setMode(m_3D ? FMOD_3D : FMOD_2D);
    return channel;
}

void AudioClip::Set3D(bool threeD)
{
    m_3D = threeD;
    // Setting the sound affects later playbacks; channels already handed out carry their own mode
    // and are changed one by one below.
    if (m_Sound != nullptr)
        m_Sound->setMode(threeD ? FMOD_3D : FMOD_2D);
    for (std::pair<FMOD::Sound*, FMOD::Channel*>& instance : m_StreamInstances)
        if (instance.second != nullptr)
            instance.second->setMode(threeD ? FMOD_3D : FMOD_2D);
}

// For a download clip this is more than a query: each call before success tries LoadSound again,
// so polling it is what brings the clip to life once enough data has arrived. Other clips only
// report whether their last load failed.
bool AudioClip::IsReadyToPlay()
{
    if (!m_IsDownloadClip)
        return !m_LoadFailed;
    if (m_LoadState == 0)
        return true;
    if (!LoadSound())
    {
        m_LoadState = 3;
        return false;
    }
    return true;
}

namespace {
/// The URL as it may be logged: without its user information, query and fragment, which can
/// carry passwords and access tokens.
std::string UrlWithoutCredentials(const std::string& url)
{
    // Without a query or fragment the search yields npos and the whole text is kept. As an
    // example, "u:p@h/a?k" becomes "u:p@h/a" here and "h/a" at the end.
    std::string shown = url.substr(0, url.find_first_of("?#"));
    const size_t scheme = shown.find("://");
    const size_t authority = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t path = shown.find('/', authority);
    // The search runs backwards from the start of the path: an @ inside the path is left alone,
    // and a password that itself contains @ is still removed whole.
    const size_t at = shown.rfind('@', path == std::string::npos ? std::string::npos : path);
    if (at != std::string::npos && at >= authority)
        shown.erase(authority, at + 1 - authority);
    return shown;
}
}  // namespace

// All refusals come before the first change, so a false return leaves the clip and its earlier
// download as they were.
bool AudioClip::InitFromWWW(WWW& download, bool stream, FMOD_SOUND_TYPE audioType)
{
    // The extension of the URL's last path component, its ASCII letters lowered.
    const EngineString url = download.RequestUrl();
    std::string last(url.c_str());
    // The query goes first, because it may contain slashes or dots of its own. "x/Song.MP3?v=2" is
    // cut to "Song.MP3" and ends as "mp3".
    last.resize(std::min(last.size(), last.find_first_of("?#")));
    if (last.find_last_of('/') != std::string::npos)
        last.erase(0, last.find_last_of('/') + 1);
    std::string extension = last.find_last_of('.') == std::string::npos ? std::string() : last.substr(last.find_last_of('.') + 1);
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    // A type given by the caller wins; the extension is consulted only when the type is unknown.
    FMOD_SOUND_TYPE type = audioType != FMOD_SOUND_TYPE_UNKNOWN ? audioType : AudioTypeFromExtension(extension.c_str());
    if (type == FMOD_SOUND_TYPE_UNKNOWN)
    {
        ErrorStringObject(FormatString("Unable to determine the audio type from the URL (%s) . Please specify the type.",
                                       UrlWithoutCredentials(url.c_str()).c_str())
                              .c_str(),
                          this);
        return false;
    }
    // Tracker types are refused only for streaming; with stream false they go on and wait for the
    // complete download.
    if (stream && (type == FMOD_SOUND_TYPE_IT || type == FMOD_SOUND_TYPE_MOD || type == FMOD_SOUND_TYPE_S3M ||
                   type == FMOD_SOUND_TYPE_XM))
    {
        ErrorStringObject("Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully downloaded "
                          "before they can play.",
                          this);
        return false;
    }
    if (type == FMOD_SOUND_TYPE_OGGVORBIS)
    {
        ErrorStringObject(FormatString("Streaming of '%s' on this platform is not supported", extension.c_str()).c_str(),
                          this);
        return false;
    }
    ReleaseDownload();
    // The clip holds its own reference from here on, which ReleaseDownload gives back.
    download.Retain();
    m_Download = &download;
    download.SetStreamingAudioClip(this);
    m_IsDownloadClip = true;
    m_StreamFromDownload = stream;
    m_Type = type;
    // The result is ignored on purpose of polling: the data has often not arrived yet, and
    // IsReadyToPlay tries again. True means the download was accepted, not that it can play.
    LoadSound();
    return true;
}

// Asks the live sound instead of the m_Stream setting; without a sound the answer is false.
bool AudioClip::IsStreamed() const
{
    FMOD_MODE mode = 0;
    return m_Sound != nullptr && m_Sound->getMode(&mode) == FMOD_OK && (mode & FMOD_CREATESTREAM) != 0;
}

// Counts frames, not single values: one second of stereo at 44100 Hz gives 44100.
unsigned int AudioClip::GetSampleCount() const
{
    unsigned int length = 0;
    if (m_Sound == nullptr || m_Sound->getLength(&length, FMOD_TIMEUNIT_PCM) != FMOD_OK)
        return 0;
    return length;
}

// FMOD reports whole milliseconds, so 1500 becomes 1.5 and anything finer than a millisecond is
// lost.
float AudioClip::GetLengthSeconds() const
{
    unsigned int length = 0;
    if (m_Sound == nullptr || m_Sound->getLength(&length, FMOD_TIMEUNIT_MS) != FMOD_OK)
        return 0.0f;
    return float(length) / 1000.0f;
}

// Both frames and offset count frames, so data must hold frames times channels floats,
// interleaved.
void AudioClip::SetData(const float* data, int frames, int offset)
{
    if (m_Sound == nullptr)
        return;
    if (IsStreamed())
    {
        ErrorStringObject("Cannot set data on streamed sample", this);
        return;
    }
    // The 64-bit type keeps frames + offset from overflowing in the range check below.
    const int64_t sampleCount = GetSampleCount();
    // Fewer than 8 bits would make the bytes per sample zero, and that value is a divisor further
    // down.
    if (offset < 0 || offset >= sampleCount || frames <= 0 || m_Channels <= 0 || m_BitsPerSample < 8)
        return;
    if (int64_t(frames) + offset > sampleCount)
    {
        WarningString(FormatString("Data too long to fit the audioclip: %s. %i sample(s) discarded", GetName(),
                                   int(int64_t(frames) + offset - sampleCount))
                          .c_str());
        // With 1000 samples in the clip, offset 900 and 300 frames, the warning names 200
        // discarded and 100 are written.
        frames = int(sampleCount - offset);
    }
    const unsigned int bytesPerSample = unsigned(m_BitsPerSample / 8);
    // Lock offsets and lengths are in bytes: stereo at 16 bits takes 4 bytes a frame.
    const unsigned int frameBytes = unsigned(m_Channels) * bytesPerSample;
    void* region1 = nullptr;
    void* region2 = nullptr;
    unsigned int length1 = 0;
    unsigned int length2 = 0;
    const FMOD_RESULT result =
        m_Sound->lock(unsigned(offset) * frameBytes, unsigned(frames) * frameBytes, &region1, &region2, &length1, &length2);
    if (result != FMOD_OK)
        ErrorString(FormatString("AudioClip.SetData: %s", FMOD_ErrorString(result)).c_str());
    // Never write more than the caller's frames, whatever the lock returned.
    const unsigned int total = unsigned(frames) * frameBytes;
    length1 = std::min(length1, total);
    // length1 was just limited to the total, so this unsigned subtraction cannot wrap.
    length2 = std::min(length2, total - length1);
    const FMOD_SOUND_FORMAT format = FMOD_SOUND_FORMAT(m_Format);
    WriteSamples(format, data, region1, length1);
    // The second region continues where the first ended: 400 bytes at 16 bits means 200 floats
    // were used.
    WriteSamples(format, data + length1 / bytesPerSample, region2, length2);
    if (result == FMOD_OK)
        m_Sound->unlock(region1, region2, length1, length2);
}

void AudioClip::GetData(float* data, int frames, int offset) const
{
    if (m_Sound == nullptr)
        return;
    if (IsStreamed())
    {
        ErrorStringObject("Cannot get data from streamed sample", const_cast<AudioClip*>(this));
        return;
    }
    const int64_t sampleCount = GetSampleCount();
    if (offset < 0 || offset >= sampleCount || frames <= 0 || m_Channels <= 0 || m_BitsPerSample < 8)
        return;
    if (int64_t(frames) + offset > sampleCount)
    {
        WarningString(FormatString("Data longer than the AudioClip: %s. %i sample(s) copied", GetName(),
                                   int(sampleCount - offset))
                          .c_str());
        frames = int(sampleCount - offset);
    }
    const unsigned int bytesPerSample = unsigned(m_BitsPerSample / 8);
    const unsigned int frameBytes = unsigned(m_Channels) * bytesPerSample;
    // The most bytes the caller's array can account for; the regions returned by the lock are
    // measured against it.
    const unsigned int requested = unsigned(frames) * frameBytes;
    void* region1 = nullptr;
    void* region2 = nullptr;
    unsigned int length1 = 0;
    unsigned int length2 = 0;
    const FMOD_RESULT result = m_Sound->lock(unsigned(offset) * frameBytes, requested, &region1, &region2, &length1, &length2);
    if (result != FMOD_OK)
    {
        ErrorString(FormatString("AudioClip.GetData: %s", FMOD_ErrorString(result)).c_str());
        return;
    }
    // If the lock gave more than was asked for, nothing is copied, since the caller's array would
    // be overrun.
    if (length1 + length2 > requested)
        WarningString(FormatString("Array can not hold the number of samples (%d)", int(length1 + length2 - requested)).c_str());
    else
    {
        const FMOD_SOUND_FORMAT format = FMOD_SOUND_FORMAT(m_Format);
        // A failed first region skips the second, so an unsupported format is reported once.
        if (!ReadSamples(format, region1, length1, data) ||
            !ReadSamples(format, region2, length2, data + length1 / bytesPerSample))
            ErrorString("Conversion from this format NOT supported");
    }
    // Every path after a successful lock ends here, including the ones that only logged a message.
    m_Sound->unlock(region1, region2, length1, length2);
}

void AudioClip::CachePCMCallbacks()
{
    // Cleared first, so a clip without a scripting object keeps null methods and its callbacks do
    // nothing beyond writing silence.
    m_PCMReaderMethod = nullptr;
    m_PCMSetPositionMethod = nullptr;
    MonoObject* wrapper = static_cast<MonoObject*>(GetCachedScriptingObject());
    if (wrapper == nullptr)
        return;
    MonoClass* klass = mono_object_get_class(wrapper);
    // Mono finds the methods by name and by their single parameter, so the managed class must keep
    // both; a missing method gives null.
    m_PCMReaderMethod = mono_class_get_method_from_name(klass, "InvokePCMReaderCallback_Internal", 1);
    m_PCMSetPositionMethod = mono_class_get_method_from_name(klass, "InvokePCMSetPositionCallback_Internal", 1);
}

bool AudioClip::InitUserPCM(const std::string& name, int lengthSamples, int channels, int frequency, bool threeD,
                            bool stream)
{
    // Has to come first, because Reset would wipe the values assigned below.
    Reset();
    m_IsUserPCM = true;
    m_UserLengthSamples = std::max(lengthSamples, 0);
    m_UserStream = stream;
    m_Channels = channels;
    m_Frequency = frequency;
    m_3D = threeD;
    // Format and bit depth are set by hand, since this path calls CreateFMODSound directly and
    // never reads the format back.
    m_Format = FMOD_SOUND_FORMAT_PCMFLOAT;
    m_BitsPerSample = 32;
    SetName(name.c_str());
    // The methods must be known before the sound exists: FMOD can call the reader while it is
    // still creating the sound.
    CachePCMCallbacks();
    m_Sound = CreateFMODSound();
    if (m_Sound == nullptr)
        return false;
    // As in LoadSound, a stream is handed to the instance list, while a sample stays owned by
    // m_Sound.
    if (stream)
        m_StreamInstances.emplace_back(m_Sound, nullptr);
    return true;
}

bool AudioClip::InitFromMemory(const void* bytes, size_t size, bool threeD, bool useHardware, int streamMode,
                               bool isDownload, FMOD_SOUND_TYPE type, FMOD_SOUND_FORMAT format)
{
    (void)isDownload;
    m_3D = threeD;
    m_UseHardware = useHardware;
    m_Stream = streamMode;
    m_Type = type;
    m_Format = format;
    // The bytes are copied into the clip. All settings are in place before LoadSound, which reads
    // them for its checks and its mode.
    SetAudioData(bytes, size);
    return LoadSound();
}

// FMOD calls this when it needs samples. It answers OK in every case, so a missing clip, script
// object or buffer results in silence and not in a broken stream.
FMOD_RESULT AudioClip::PCMReadCallback(FMOD::Sound* sound, void* data, unsigned int length)
{
    float* out = static_cast<float*>(data);
    const unsigned int total = length / kUserSampleBytes;
    // Whatever the script does not write is silence.
    std::memset(data, 0, length);
    AudioClip* clip = ClipOfSound(sound);
    AudioManager* manager = GetAudioManagerIfExists();
    if (clip == nullptr || clip->m_PCMReaderMethod == nullptr || manager == nullptr)
        return FMOD_OK;
    AudioScriptBuffers* buffers = manager->GetScriptBuffers();
    MonoObject* wrapper = static_cast<MonoObject*>(clip->GetCachedScriptingObject());
    // A capacity of zero must be turned away here: each chunk would be empty and the loop below
    // would never advance.
    if (buffers == nullptr || wrapper == nullptr || buffers->GetReaderCapacity() == 0)
        return FMOD_OK;
    // FMOD may call from a thread of its own, which has to be attached to the scripting runtime
    // before managed code runs on it.
    ScriptingThreadAttachScope attach;
    // The array is shared through the manager, so the lock is held until the last chunk has been
    // copied out.
    MutexLocker lock(buffers->GetReaderMutex());
    // Requests larger than the shared array are served in chunks of its capacity.
    for (unsigned int done = 0; done < total;)
    {
        // With 10000 samples wanted and room for 4096, the chunks are 4096, 4096 and 1808.
        const int count = int(std::min<unsigned int>(total - done, unsigned(buffers->GetReaderCapacity())));
        MonoArray* array = buffers->GetReaderArray(count);
        float* elements = static_cast<float*>(GetScriptingArrayElementAddress(array, 0, sizeof(float)));
        // Clears what an earlier chunk or another clip left behind, in case the script fills only
        // part of the array.
        std::memset(elements, 0, size_t(count) * sizeof(float));
        void* arguments[] = {array};
        MonoObject* exception = nullptr;
        mono_runtime_invoke(clip->m_PCMReaderMethod, wrapper, arguments, &exception);
        if (exception != nullptr)
        {
            LogScriptingException(exception, clip->GetInstanceID(), "");
            // Chunks copied before the exception are kept, and the rest stays silent.
            return FMOD_OK;
        }
        // Copied after each call, because the next round reuses the shared array.
        std::memcpy(out + done, elements, size_t(count) * sizeof(float));
        done += unsigned(count);
    }
    return FMOD_OK;
}

FMOD_RESULT AudioClip::PCMSetPositionCallback(FMOD::Sound* sound, int, unsigned int position, FMOD_TIMEUNIT)
{
    AudioClip* clip = ClipOfSound(sound);
    if (clip == nullptr || clip->m_PCMSetPositionMethod == nullptr)
        return FMOD_OK;
    MonoObject* wrapper = static_cast<MonoObject*>(clip->GetCachedScriptingObject());
    if (wrapper == nullptr)
        return FMOD_OK;
    ScriptingThreadAttachScope attach;
    int value = int(position);
    // Mono expects a value type argument by address, unlike the array in PCMReadCallback, which is
    // passed as the object itself.
    void* arguments[] = {&value};
    MonoObject* exception = nullptr;
    mono_runtime_invoke(clip->m_PCMSetPositionMethod, wrapper, arguments, &exception);
    // An exception is logged and FMOD still receives OK, so a failing script does not fail the
    // seek.
    if (exception != nullptr)
        LogScriptingException(exception, clip->GetInstanceID(), "");
    return FMOD_OK;
}

void RegisterClass_AudioClip()
{
    // The parent class has to exist before it is named below. Unlike AudioBehaviour this class is
    // concrete, so it passes a real creation function and false for abstract.
    if (!Object::IsClassIDRegistered(NamedObject::kClassID))
        RegisterClass_NamedObject();
    Object::RegisterClass(AudioClip::kClassID, NamedObject::kClassID, "AudioClip", sizeof(AudioClip),
                          CreateObjectOfClass<AudioClip>, false);
}
