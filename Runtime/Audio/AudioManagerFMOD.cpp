// The manager's side of the sound system: initialisation with its channel-group tree, closing
// and re-initialising, result checks, sound creation, playing, the memory hooks, the device-list
// callback, and attaching the mixer thread to the scripting runtime around engine callbacks.
#include "Runtime/Audio/AudioManager.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "Platform/FMOD/FMOD.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioHost.h"
#include "Runtime/Audio/AudioScriptBuffers.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Startup/ApplicationPaths.h"
#include "Runtime/Core/Startup/CommandLine.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingThreadAttach.h"
#include "Runtime/Networking/WWW.h"

namespace {
const char* kInitializeError = "FMOD failed to initialize ... ";
const char* kFallbackToStereo =
    "FMOD could not set speaker mode to the one specified in the project settings. Falling back to stereo.";
const char* kDeviceSwitchFailed =
    "Default audio device was changed, but the audio system failed to initialize it (%s). This may be because the "
    "audio device that Orvel was started on and the device switched to have different sampling rates or speaker "
    "configurations. To get sound back you can either adjust the sampling rate on the new device (on Windows using "
    "the control panel, on Mac via the Audio MIDI Setup application), switch back to the old device or restart Orvel.";
/// Session categories of the audio session.
enum { kSessionAmbient = 1, kSessionSoloAmbient = 2, kSessionPlayAndRecord = 4 };
enum { kDSPBufferCount = 4, kMaxDSPBufferSize = 16384 };

// Kept outside the manager so that it can be set before one exists; InitFMOD installs it at each
// initialisation.
FMOD_3D_ROLLOFFCALLBACK s_RolloffCallback = nullptr;

// Picks the memory label from the low 16 bits, so flags in the high bits do not disturb the match.
// FMODFree derives the label again from the type, so the mapping must give the same answer at
// allocation and release.
MemoryLabel LabelOfMemoryType(FMOD_MEMORY_TYPE type)
{
    switch (type & 0xFFFF)
    {
    case FMOD_MEMORY_STREAM_FILE:
    case FMOD_MEMORY_STREAM_DECODE: return kMemFMODStream;
    case FMOD_MEMORY_SAMPLEDATA: return kMemFMODSample;
    case FMOD_MEMORY_DSP_OUTPUTBUFFER: return kMemFMODExtraDSP;
    default: return kMemFMOD;
    }
}

/// The first value of "-fmoddebuglevel" as an integer; 0 when missing or not a number.
unsigned int DebugLevelFromCommandLine()
{
    const EngineString value = GetFirstCommandLineArgumentValue("fmoddebuglevel");
    if (value.empty())
        return 0;
    char* end = nullptr;
    // strtol signals overflow through errno but does not clear it on success, so an old value
    // would look like a failure.
    errno = 0;
    const long level = std::strtol(value.c_str(), &end, 10);
    // The whole text must be a non-negative number: "12" gives 12, while "12x", "abc" and "-1"
    // give 0.
    if (errno != 0 || end == value.c_str() || *end != '\0' || level < 0)
        return 0;
    return unsigned(level);
}

/// UTF-8 to UTF-16 code units (invalid bytes become U+FFFD), with two zero code units appended.
std::vector<char16_t> Utf16Name(const char* text)
{
    std::vector<char16_t> out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p != 0)
    {
        // This value stands when the lead byte matches none of the patterns below, such as a stray
        // continuation byte; that byte alone is then consumed.
        uint32_t code = 0xFFFD;
        int extra = 0;
        if (*p < 0x80)
            code = *p;
        else if ((*p & 0xE0) == 0xC0)
            code = *p & 0x1F, extra = 1;
        else if ((*p & 0xF0) == 0xE0)
            code = *p & 0x0F, extra = 2;
        else if ((*p & 0xF8) == 0xF0)
            code = *p & 0x07, extra = 3;
        ++p;
        for (int i = 0; i < extra; ++i, ++p)
        {
            // On a bad continuation byte p stays where it is, and the outer loop reads that byte
            // afresh: E2 41 becomes U+FFFD followed by "A". The terminating zero fails this test
            // too, so a sequence cut short does not run past the end of the text.
            if ((*p & 0xC0) != 0x80)
            {
                code = 0xFFFD;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
            code = (code << 6) | (*p & 0x3F);
        }
        // Code points above the 16-bit range need a surrogate pair: U+1F600 leaves 0xF600, which
        // splits into D83D and DE00.
        if (code >= 0x10000)
        {
            code -= 0x10000;
            out.push_back(char16_t(0xD800 + (code >> 10)));
            out.push_back(char16_t(0xDC00 + (code & 0x3FF)));
        }
        else
            out.push_back(char16_t(code));
    }
    out.push_back(0);
    out.push_back(0);
    return out;
}

/// A download read as a file: its bytes so far, the read position and the size estimated when
/// it was opened.
struct DownloadFileHandle {
    // Not owned: CloseDownload deletes the handle only, so the download has to outlive the sound
    // reading from it.
    WWW* download;
    unsigned int position;
    unsigned int size;
};

/// The download's received bytes, held still by its partial lock while in scope.
class LockedDownload {
public:
    // The lock lasts as long as the object, so pointers from Bytes() must not be kept beyond its
    // scope.
    explicit LockedDownload(WWW& download) : m_Download(download) { m_Download.LockPartial(); }
    ~LockedDownload() { m_Download.UnlockPartial(); }
    const uint8_t* Bytes() const { return m_Download.PartialBytes(); }
    // Missing bytes count as zero, which lets the callbacks test the count alone before they touch
    // the data.
    size_t Count() const { return m_Download.PartialBytes() != nullptr ? m_Download.PartialSize() : 0; }

private:
    WWW& m_Download;
};

// The name is really the WWW pointer that CreateFMODSoundFromStream passes to createSound; it is
// cast back and not read as text.
FMOD_RESULT OpenDownload(const char* name, int, unsigned int* fileSize, void** handle, void** userData)
{
    WWW* download = reinterpret_cast<WWW*>(const_cast<char*>(name));
    if (download == nullptr || fileSize == nullptr || handle == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    LockedDownload bytes(*download);
    const size_t count = bytes.Count();
    // With nothing received there is no size to estimate, so the open fails as not ready and no
    // handle is made.
    if (count == 0)
        return FMOD_ERR_NOTREADY;
    // The total the bytes so far and the progress suggest; at least the bytes there are.
    const double progress = download->DownloadFraction();
    // 1000 bytes at a progress of 0.25 suggest a total of 4000. Without progress the received
    // count itself is used, which also avoids a division by zero.
    double estimate = progress > 0.0 ? double(count) / progress : double(count);
    // The lower bound keeps the size from falling below what is already there, and the upper one
    // keeps the conversion to unsigned int in range.
    estimate = std::min(std::max(estimate, double(count)), double(std::numeric_limits<unsigned int>::max()));
    *fileSize = unsigned(estimate);
    *handle = new DownloadFileHandle{download, 0, *fileSize};
    if (userData != nullptr)
        *userData = download;
    return FMOD_OK;
}

FMOD_RESULT CloseDownload(void* handle, void*)
{
    delete static_cast<DownloadFileHandle*>(handle);
    return FMOD_OK;
}

// Copies what has arrived from the current position and advances by that amount. With 1000 bytes
// received, a request for 256 at position 900 copies 100, moves to 1000 and returns
// FMOD_ERR_FILE_EOF; a request met in full returns FMOD_OK.
FMOD_RESULT ReadDownload(void* handle, void* buffer, unsigned int size, unsigned int* read, void*)
{
    DownloadFileHandle* file = static_cast<DownloadFileHandle*>(handle);
    // Cleared first so that the early returns report zero bytes read.
    if (read != nullptr)
        *read = 0;
    if (file == nullptr || buffer == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    LockedDownload bytes(*file->download);
    const size_t count = bytes.Count();
    if (count < file->position)
        return FMOD_ERR_NOTREADY;
    const unsigned int copied = unsigned(std::min<size_t>(count - file->position, size));
    // Skipped for zero bytes, when Bytes() may be null and memcpy must not be given a null
    // pointer.
    if (copied != 0)
        std::memcpy(buffer, bytes.Bytes() + file->position, copied);
    file->position += copied;
    if (read != nullptr)
        *read = copied;
    return copied < size ? FMOD_ERR_FILE_EOF : FMOD_OK;
}

// Accepts positions up to both the bytes received and the size told to FMOD at opening. A position
// equal to the received count is allowed; a refused seek leaves the old position in place.
FMOD_RESULT SeekDownload(void* handle, unsigned int position, void*)
{
    DownloadFileHandle* file = static_cast<DownloadFileHandle*>(handle);
    if (file == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    LockedDownload bytes(*file->download);
    if (position > bytes.Count() || position > file->size)
        return FMOD_ERR_FILE_COULDNOTSEEK;
    file->position = position;
    return FMOD_OK;
}

/// Sound files are read only from the bundle's data folder, by paths without "..".
bool IsAllowedSoundPath(const std::string& path)
{
    // Two dots are refused anywhere in the path, even inside a file name such as "a..b".
    if (path.empty() || path.find("..") != std::string::npos)
        return false;
    std::string root = GetAppDataPath();
    // An empty root must be refused here, as it would become "/" below and match every absolute
    // path.
    if (root.empty())
        return false;
    // The closing slash makes the prefix end at a folder boundary; without it a root of
    // "/app/Data" would also accept "/app/Data2/x".
    if (root.back() != '/')
        root += '/';
    return path.compare(0, root.size(), root) == 0;
}

// The mixer thread runs engine callbacks that may call scripts (custom filters, script-fed
// streams); it is attached to the scripting runtime around each such block.
thread_local ScriptingThreadAttachScope* t_MixerAttach = nullptr;

// Attaches are not counted: a second one on the same thread does nothing, and a single detach ends
// the attachment. The pointer is thread-local, so each thread has its own.
void AttachMixerThread(void*)
{
    if (t_MixerAttach == nullptr)
        t_MixerAttach = new ScriptingThreadAttachScope();
}

void DetachMixerThread(void*)
{
    delete t_MixerAttach;
    t_MixerAttach = nullptr;
}

/// Every loaded object of the class that holds sound-system objects.
template <class Visit>
void ForEachAudioClient(int classID, Visit visit)
{
    // All objects of the class are gathered before the first visit. The cast then passes over
    // those that do not implement AudioSystemClient.
    dynamic_array<Object*> objects(kMemTempAlloc);
    Object::FindObjectsOfClass(classID, &objects, false);
    for (Object* object : objects)
    {
        if (AudioSystemClient* client = dynamic_cast<AudioSystemClient*>(object))
            visit(*client);
    }
}
}  // namespace

// Stores the callback for later initialisations and also gives it to a system that already exists,
// so it makes no difference whether this or InitFMOD runs first.
void AudioManager::SetRolloffCallback(FMOD_3D_ROLLOFFCALLBACK callback)
{
    s_RolloffCallback = callback;
    AudioManager* manager = GetAudioManagerIfExists();
    if (manager != nullptr && manager->m_System != nullptr)
        manager->m_System->set3DRolloffCallback(callback);
}

// Success leaves the recorded text and code alone, so they describe the latest failure, not
// necessarily the latest call.
bool AudioManager::CheckFMODError(FMOD_RESULT result, const char* prefix)
{
    if (result == FMOD_OK)
        return true;
    m_LastErrorText = FMOD_ErrorString(result);
    m_LastErrorCode = result;
    ErrorString((std::string(prefix) + m_LastErrorText).c_str());
    return false;
}

// Serves both the first start and ReloadFMOD. CloseFMOD keeps m_System, so a reload skips the
// creation block and sets up the same system object again. Each step needs the one before it, and
// the first failure ends the setup.
bool AudioManager::InitFMOD()
{
    FMOD::Debug_SetLevel(DebugLevelFromCommandLine());
    if (m_System == nullptr)
    {
        // FMOD accepts memory hooks only before it has allocated anything, so this precedes
        // System_Create and is not repeated on a reload.
        FMOD::Memory_Initialize(nullptr, 0, FMODAlloc, FMODRealloc, FMODFree, FMOD_MEMORY_ALL);
        FMOD::System* system = nullptr;
        if (!CheckFMODError(FMOD::System_Create(&system), kInitializeError))
            return false;
        m_System = system;
        m_System->setCallbackThreadHooks(AttachMixerThread, DetachMixerThread, nullptr);
    }
    // This call also runs the system's init, which has to be done before the channel groups are
    // made.
    if (!InitDriverAndSpeakerMode())
        return false;
    if (!CheckFMODError(m_System->setStreamBufferSize(kStreamBufferBytes, FMOD_TIMEUNIT_RAWBYTES), kInitializeError))
        return false;
    if (!CheckFMODError(m_System->setCallback(SystemCallback), "FMOD failed to setup system callbacks ... "))
        return false;
    if (!CheckFMODError(m_System->set3DRolloffCallback(s_RolloffCallback), "FMOD failed to setup channel callbacks ... "))
        return false;

    // Builds two branches under the master group, each an IgnoreVol group with a UseVol group
    // inside it. A group's volume reaches its children but not its parent: 0.5 on FX_UseVol halves
    // the sounds in it and leaves those directly in FX_IgnoreVol unchanged.
    const char* groupsError = "FMOD failed to setup channel groups ... ";
    if (!CheckFMODError(m_System->getMasterChannelGroup(&m_MasterGroup), groupsError) ||
        !CheckFMODError(m_System->createChannelGroup("FX_IgnoreVol", &m_FXIgnoreVolGroup), groupsError) ||
        !CheckFMODError(m_System->createChannelGroup("FX_UseVol", &m_FXUseVolGroup), groupsError) ||
        !CheckFMODError(m_System->createChannelGroup("NoFX_IgnoreVol", &m_NoFXIgnoreVolGroup), groupsError) ||
        !CheckFMODError(m_System->createChannelGroup("NoFX_UseVol", &m_NoFXUseVolGroup), groupsError) ||
        !CheckFMODError(m_MasterGroup->addGroup(m_FXIgnoreVolGroup), groupsError) ||
        !CheckFMODError(m_FXIgnoreVolGroup->addGroup(m_FXUseVolGroup), groupsError) ||
        !CheckFMODError(m_MasterGroup->addGroup(m_NoFXIgnoreVolGroup), groupsError) ||
        !CheckFMODError(m_NoFXIgnoreVolGroup->addGroup(m_NoFXUseVolGroup), groupsError))
        return false;
    // Overwrites the possibly reduced mode from InitDriverAndSpeakerMode with the requested one.
    // Otherwise a surround request on a stereo driver would differ from the active mode at each
    // AwakeAfterLoad and cause a reload every time.
    m_ActiveSpeakerMode = m_DefaultSpeakerMode;
    return true;
}

// Chooses output, speaker mode and buffer size, then initialises the system. The order matters,
// because FMOD takes these settings before init.
bool AudioManager::InitDriverAndSpeakerMode()
{
    int drivers = 0;
    if (!CheckFMODError(m_System->getNumDrivers(&drivers), "FMOD failed to get number of drivers ... "))
        return false;
    // Without any driver the system runs on the no-sound output, so the remaining setup can still
    // go ahead on a machine with no audio device.
    if (drivers == 0 &&
        !CheckFMODError(m_System->setOutput(FMOD_OUTPUTTYPE_NOSOUND), "FMOD failed to initialize nosound device ... "))
        return false;

    const char* capsError = "FMOD failed to get driver capabilities ... ";
    int driver = 0;
    FMOD_SPEAKERMODE driverMode = FMOD_SPEAKERMODE_STEREO;
    if (!CheckFMODError(m_System->getDriver(&driver), capsError) ||
        !CheckFMODError(m_System->getDriverCaps(driver, &m_DriverCaps, nullptr, &driverMode), capsError))
        return false;
    m_DriverSpeakerMode = driverMode;

    const int requested = m_DefaultSpeakerMode;
    // Takes the lower of the requested and the driver's mode: 5.1 on a stereo driver gives stereo,
    // and stereo on a 5.1 driver stays stereo. Prologic is exempt because it carries its surround
    // signal in two channels.
    const int mode = (m_DriverSpeakerMode >= requested || requested == FMOD_SPEAKERMODE_PROLOGIC) ? requested
                                                                                                  : m_DriverSpeakerMode;
    m_ActiveSpeakerMode = mode;
    if (m_System->setSpeakerMode(FMOD_SPEAKERMODE(mode)) != FMOD_OK)
    {
        ErrorString(kFallbackToStereo);
        if (!CheckFMODError(m_System->setSpeakerMode(FMOD_SPEAKERMODE_STEREO), "FMOD failed to set speaker mode ... "))
            return false;
    }

    const FMOD_INITFLAGS flags = HasCommandLineArgument("fmodprofiler") ? FMOD_INIT_ENABLE_PROFILE : FMOD_INIT_NORMAL;

    bool prepareForRecording = false;
    bool overrideIPodMusic = false;
    GetAudioSessionSettings(prepareForRecording, overrideIPodMusic);
    // Recording takes precedence over the music override in choosing the category, while the mix
    // flag depends on the override alone. With neither set, the result is ambient with mixing;
    // with only the override, solo ambient without it.
    m_SessionData.sessionCategory =
        prepareForRecording ? kSessionPlayAndRecord : (overrideIPodMusic ? kSessionSoloAmbient : kSessionAmbient);
    m_SessionData.forceSpeakerOutput = false;
    m_SessionData.forceMixWithOthers = !overrideIPodMusic;

    // Zero keeps FMOD's default block size. Other values are clamped, so 20000 becomes 16384.
    if (m_DSPBufferSize != 0)
    {
        // The setting comes from the data file: never ask for more than the mixer's largest block.
        const int length = m_DSPBufferSize < 0 ? 0 : (m_DSPBufferSize > kMaxDSPBufferSize ? kMaxDSPBufferSize : m_DSPBufferSize);
        if (!CheckFMODError(m_System->setDSPBufferSize(unsigned(length), kDSPBufferCount),
                            "FMOD failed to set DSP Buffer size ... "))
            return false;
    }
    // The session data is passed by address; being a member, it stays valid after this call
    // returns.
    return CheckFMODError(m_System->init(kVirtualChannels, flags, &m_SessionData), kInitializeError);
}

// Takes everything down in order of use: sources, listeners, zones and filters first, then the
// groups they played into, then the clips, and finally the system. m_System stays set so that
// InitFMOD can reuse it or the destructor release it.
void AudioManager::CloseFMOD()
{
    if (m_System != nullptr)
    {
        ForEachAudioClient(kAudioSourceClassID, [](AudioSystemClient& client) { client.ReleaseSoundSystemObjects(); });
        ForEachAudioClient(kAudioListenerClassID, [](AudioSystemClient& client) { client.ReleaseSoundSystemObjects(); });
        ForEachAudioClient(kAudioReverbZoneClassID, [](AudioSystemClient& client) { client.ReleaseSoundSystemObjects(); });
        // Filters and script filters on objects with neither a source nor a listener let go of
        // their DSPs too, so none outlives the system that made it.
        ForEachAudioClient(kAudioFilterClassID, [](AudioSystemClient& client) { client.ReleaseSoundSystemObjects(); });
        AudioCustomFilter::CleanupAll();
        // The array holds the addresses of the members, so the loop can null each one after
        // release and a later close does not release it again.
        FMOD::ChannelGroup** groups[] = {&m_FXIgnoreVolGroup, &m_NoFXIgnoreVolGroup, &m_FXUseVolGroup, &m_NoFXUseVolGroup};
        for (FMOD::ChannelGroup** group : groups)
        {
            if (*group != nullptr)
                (*group)->release();
            *group = nullptr;
        }
        // The master group belongs to the system and was not created here, so it is only
        // forgotten.
        m_MasterGroup = nullptr;
        ForEachAudioClient(kAudioClipClassID, [](AudioSystemClient& client) { client.ReleaseSoundSystemObjects(); });
        m_System->close();
    }
    // The buffers go after the system has closed. The mutex is needed because GetScriptBuffers may
    // be called from any thread.
    MutexLocker lock(m_ScriptBuffersMutex);
    m_ScriptBuffers.reset();
}

AudioScriptBuffers* AudioManager::GetScriptBuffers()
{
    {
        MutexLocker lock(m_ScriptBuffersMutex);
        if (m_ScriptBuffers != nullptr || m_System == nullptr)
            return m_ScriptBuffers.get();
    }
    // The sound system is asked without this mutex held: the mixer thread holds the system's lock
    // while it asks for the buffers, so holding both here in the other order could deadlock.
    unsigned int bufferLength = 0;
    int outputChannels = 0;
    int inputChannels = 0;
    m_System->getDSPBufferSize(&bufferLength, nullptr);
    m_System->getSoftwareFormat(nullptr, nullptr, &outputChannels, &inputChannels, nullptr, nullptr);
    // The larger channel count sizes the arrays for both directions: a block of 1024 with 6
    // outputs and 2 inputs gives 6144 values.
    const int channels = outputChannels > inputChannels ? outputChannels : inputChannels;
    MutexLocker lock(m_ScriptBuffersMutex);
    // Tested again because another thread may have made the buffers while the mutex was free; both
    // callers then get the same object.
    if (m_ScriptBuffers == nullptr)
        m_ScriptBuffers.reset(new AudioScriptBuffers(int(bufferLength) * channels));
    return m_ScriptBuffers.get();
}

// Closes and initialises the system, then has the objects rebuild what they lost. Clips come back
// before the sources that play them, and script filters are made anew in between.
void AudioManager::ReloadFMOD()
{
    CloseFMOD();
    InitFMOD();
    ForEachAudioClient(kAudioClipClassID, [](AudioSystemClient& client) { client.RestoreSoundSystemObjects(); });
    dynamic_array<Object*> behaviours(kMemTempAlloc);
    Object::FindObjectsOfClass(kMonoBehaviourClassID, &behaviours, false);
    for (Object* object : behaviours)
    {
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(object);
        // Behaviours that yield no DSP are passed over. A new DSP does not know its script's
        // state, so a disabled behaviour has its filter bypassed again.
        if (FMOD::DSP* dsp = behaviour->GetOrCreateAudioFilterDSP())
            dsp->setBypass(!behaviour->GetEnabled());
    }
    ForEachAudioClient(kAudioSourceClassID, [](AudioSystemClient& client) { client.RestoreSoundSystemObjects(); });
    // Closing visits every loaded listener, but only those registered with the manager are
    // restored, and the same holds for the zones below.
    for (AudioManagedListener* listener : m_Listeners)
    {
        if (AudioSystemClient* client = dynamic_cast<AudioSystemClient*>(listener))
            client->RestoreSoundSystemObjects();
    }
    for (AudioManagedZone* zone : m_ReverbZones)
    {
        if (AudioSystemClient* client = dynamic_cast<AudioSystemClient*>(zone))
            client->RestoreSoundSystemObjects();
    }
}

// exinfo is taken by value, so the changes made to it here do not reach the caller. Failures
// return null with the text and code recorded.
FMOD::Sound* AudioManager::CreateFMODSound(const void* nameOrData, FMOD_CREATESOUNDEXINFO exinfo, FMOD_MODE mode,
                                           bool useHardware)
{
    if (m_System == nullptr || nameOrData == nullptr)
        return nullptr;
    const char* name = static_cast<const char*>(nameOrData);
    // Declared at this level because name may point into it, and it must last through both
    // createSound calls.
    std::vector<char16_t> unicodeName;
    // Only a plain path is checked and converted. Memory, user sounds and names already in UTF-16
    // pass through unchanged.
    if ((mode & (FMOD_OPENUSER | FMOD_OPENMEMORY | FMOD_UNICODE | FMOD_OPENMEMORY_POINT)) == 0)
    {
        if (!IsAllowedSoundPath(name))
        {
            // A refused path is recorded as a missing file, without asking FMOD.
            m_LastErrorText = FMOD_ErrorString(FMOD_ERR_FILE_NOTFOUND);
            m_LastErrorCode = FMOD_ERR_FILE_NOTFOUND;
            return nullptr;
        }
        unicodeName = Utf16Name(name);
        name = reinterpret_cast<const char*>(unicodeName.data());
        mode |= FMOD_UNICODE;
    }
    // useHardware has an effect on streams only. MPEG streams are first tried through the audio
    // queue.
    if ((mode & FMOD_CREATESTREAM) != 0)
    {
        if (exinfo.suggestedsoundtype == FMOD_SOUND_TYPE_MPEG)
            exinfo.suggestedsoundtype = FMOD_SOUND_TYPE_AUDIOQUEUE;
        exinfo.audioqueuepolicy = useHardware ? 0 : 1;
    }
    FMOD::Sound* sound = nullptr;
    FMOD_RESULT result = m_System->createSound(name, mode, &exinfo, &sound);
    // A format error gets one more attempt as MPEG, which also covers a stream the audio queue
    // turned down. If that fails too, its result is the one recorded.
    if (result == FMOD_ERR_FORMAT)
    {
        exinfo.suggestedsoundtype = FMOD_SOUND_TYPE_MPEG;
        result = m_System->createSound(name, mode, &exinfo, &sound);
    }
    if (result != FMOD_OK)
    {
        m_LastErrorText = FMOD_ErrorString(result);
        m_LastErrorCode = result;
        return nullptr;
    }
    // Looping starts switched off, whatever loop flag the creation mode carried.
    sound->setMode(FMOD_LOOP_OFF);
    return sound;
}

FMOD::Sound* AudioManager::CreateFMODSoundFromStream(WWW* download, bool threeD, int type, int format, int frequency,
                                                     int channels, bool stream)
{
    if (m_System == nullptr || download == nullptr)
        return nullptr;
    FMOD_CREATESOUNDEXINFO exinfo;
    // Fields left at zero count as unspecified to FMOD, and cbsize tells it the size of the
    // structure it was given.
    std::memset(&exinfo, 0, sizeof(exinfo));
    exinfo.cbsize = int(sizeof(exinfo));
    exinfo.decodebuffersize = 16384;
    exinfo.suggestedsoundtype = FMOD_SOUND_TYPE(type);
    exinfo.format = FMOD_SOUND_FORMAT(format);
    exinfo.defaultfrequency = frequency;
    exinfo.numchannels = channels;
    exinfo.userdata = download;
    exinfo.useropen = OpenDownload;
    exinfo.userclose = CloseDownload;
    exinfo.userread = ReadDownload;
    exinfo.userseek = SeekDownload;
    // Raw data has no header, so FMOD must rely on the format, frequency and channel count set
    // above. For MPEG the start of the audio is searched for; other types skip tag reading.
    const FMOD_MODE mode = FMOD_SOFTWARE | (threeD ? FMOD_3D : FMOD_2D) |
                           (type == FMOD_SOUND_TYPE_MPEG ? FMOD_MPEGSEARCH : FMOD_IGNORETAGS) |
                           (type == FMOD_SOUND_TYPE_RAW ? FMOD_MODE(FMOD_OPENRAW) : FMOD_MODE(0)) | FMOD_3D_CUSTOMROLLOFF | FMOD_LOOP_NORMAL |
                           (stream ? FMOD_CREATESTREAM : FMOD_CREATESAMPLE);
    FMOD::Sound* sound = nullptr;
    // The download object stands for the file's name.
    const FMOD_RESULT result = m_System->createSound(reinterpret_cast<const char*>(download), mode, &exinfo, &sound);
    if (result != FMOD_OK)
    {
        m_LastErrorText = FMOD_ErrorString(result);
        m_LastErrorCode = result;
        return nullptr;
    }
    sound->setMode(FMOD_LOOP_OFF);
    return sound;
}

FMOD::Channel* AudioManager::PlaySound(FMOD::Sound* sound, bool paused)
{
    if (m_System == nullptr || sound == nullptr)
        return nullptr;
    FMOD::Channel* channel = nullptr;
    // During a global pause a new channel starts paused even if the caller did not ask for it.
    const FMOD_RESULT result = m_System->playSound(FMOD_CHANNEL_FREE, sound, paused || m_IsPaused, &channel);
    if (result != FMOD_OK)
    {
        m_LastErrorText = FMOD_ErrorString(result);
        m_LastErrorCode = result;
        return nullptr;
    }
    return channel;
}

// Returns null when memory runs out, so that FMOD can report the failure as a result code.
void* AudioManager::FMODAlloc(unsigned int size, FMOD_MEMORY_TYPE type, const char*)
{
    return AllocateMemory(size, kDefaultMemoryAlignment, LabelOfMemoryType(type), kAllocateOptionReturnNullIfOutOfMemory,
                          __FILE__, __LINE__);
}

void* AudioManager::FMODRealloc(void* pointer, unsigned int size, FMOD_MEMORY_TYPE type, const char*)
{
    return ReallocateMemory(pointer, size, kDefaultMemoryAlignment, LabelOfMemoryType(type),
                            kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
}

void AudioManager::FMODFree(void* pointer, FMOD_MEMORY_TYPE type, const char*)
{
    FreeMemory(pointer, LabelOfMemoryType(type));
}

// Handles only changes to the device list. When devices remain it moves to driver 0, the default
// device; a failed switch is logged, but FMOD still gets FMOD_OK.
FMOD_RESULT AudioManager::SystemCallback(FMOD::System* system, FMOD_SYSTEM_CALLBACKTYPE type, void*, void*)
{
    if (type != FMOD_SYSTEM_CALLBACKTYPE_DEVICELISTCHANGED)
        return FMOD_OK;
    int drivers = 0;
    const FMOD_RESULT result = system->getNumDrivers(&drivers);
    // With no device left there is nothing to switch to, so the current output is kept and the
    // query's own result is returned.
    if (result != FMOD_OK || drivers == 0)
        return result;
    const FMOD_RESULT switched = system->setDriver(0);
    if (switched != FMOD_OK)
        ErrorString(FormatString(kDeviceSwitchFailed, FMOD_ErrorString(switched)).c_str());
    return FMOD_OK;
}
