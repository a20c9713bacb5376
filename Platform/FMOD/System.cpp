// The system's set-up, output, channels, 3D settings and object bookkeeping.
#include "Platform/FMOD/System.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "Platform/FMOD/DSPEffects.h"
#include "Platform/FMOD/SoundSystemStandIn.h"
#include "Platform/FMOD/WavFileOutput.h"

namespace FMOD {
namespace {
// Implements the sound system around a table of voices, one per virtual channel, guarded by the
// recursive m_Mutex. Settings that shape the output are taken before init, which opens the output,
// sizes the mix buffers and the table, and starts a mixer thread for real-time outputs; for the
// others the caller pulls blocks through mixOffline. Playing claims a voice and returns a handle
// of system slot, voice index and generation, and stopping changes the generation so old handles
// stop matching. update refreshes the 3D values of playing voices. Sounds, groups, DSPs and
// reverbs belong to the system and outlast close.
enum { kMaxSystems = 15, kMaxVirtualChannels = 4093, kMaxBufferLength = 16384, kMaxOutputChannels = 8 };

// Guards s_Systems only and is separate from each system's m_Mutex. A system's index in the table
// is the slot number stored in its channel handles.
std::mutex s_RegistryMutex;
System* s_Systems[kMaxSystems] = {};

// Holds the system lock until the end of the calling scope, then returns an armed failure before
// the method has changed anything. The mutex is recursive because public methods call one another,
// and a nested call also looks up failures under its own name.
#define FMOD_STANDIN_CALL(operation)                                          \
    std::lock_guard<std::recursive_mutex> callLock(m_Mutex);                  \
    if (FMOD_RESULT injected = StandIn::TakeInjectedFailure(operation))       \
        return injected;

// True for the outputs the mixer thread drives. Pass the opened type: FMOD_OUTPUTTYPE_AUTODETECT
// gives false here even when the device behind it runs in real time.
bool OutputIsRealTime(FMOD_OUTPUTTYPE output)
{
    return output == FMOD_OUTPUTTYPE_NOSOUND || output == FMOD_OUTPUTTYPE_WAVWRITER;
}

// Modes without a case, stereo among them, count as two channels. The largest answer, 8, equals
// kMaxOutputChannels, by which the mix buffers are sized.
int ChannelsOfSpeakerMode(FMOD_SPEAKERMODE mode)
{
    switch (mode)
    {
    case FMOD_SPEAKERMODE_MONO: return 1;
    case FMOD_SPEAKERMODE_QUAD: return 4;
    case FMOD_SPEAKERMODE_SURROUND: return 5;
    case FMOD_SPEAKERMODE_5POINT1: return 6;
    case FMOD_SPEAKERMODE_7POINT1: return 8;
    default: return 2;
    }
}

float Length(const FMOD_VECTOR& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

float Dot(const FMOD_VECTOR& a, const FMOD_VECTOR& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
}  // namespace

// Finds the system through the slot number inside the handle. The slot is checked before it
// indexes the table, and a released system's slot yields nullptr. Whether the voice still plays is
// for VoiceOf to decide.
System* SystemOfHandle(const Channel* channel)
{
    const int slot = ChannelHandle::SystemSlot(channel);
    if (channel == nullptr || slot < 0 || slot >= kMaxSystems)
        return nullptr;
    std::lock_guard<std::mutex> lock(s_RegistryMutex);
    return s_Systems[slot];
}

FMOD_RESULT System_Create(System** system)
{
    if (system == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *system = nullptr;
    if (FMOD_RESULT injected = StandIn::TakeInjectedFailure("System_Create"))
        return injected;
    // Built before the registry lock is taken and deleted again when all 15 slots are occupied, so
    // a sixteenth system gets FMOD_ERR_MEMORY.
    System* created = new System();
    std::lock_guard<std::mutex> lock(s_RegistryMutex);
    for (int slot = 0; slot < kMaxSystems; ++slot)
    {
        if (s_Systems[slot] == nullptr)
        {
            s_Systems[slot] = created;
            created->m_Slot = slot;
            // Balanced by the -1 in release(), so only a system that got a slot is counted.
            Memory::AddSystemReference(1);
            *system = created;
            return FMOD_OK;
        }
    }
    delete created;
    return FMOD_ERR_MEMORY;
}

FMOD_RESULT Debug_SetLevel(unsigned int)
{
    return FMOD_OK;
}

System::System()
{
    // The master group exists from construction on, because StartVoice puts each voice in it and
    // createChannelGroup hangs each new group below it. It is also in m_Groups, through which the
    // destructor deletes it.
    m_Master = new ChannelGroup(this, "FMOD master group", true);
    m_Groups.push_back(m_Master);
}

System::~System()
{
    // The system owns these objects through raw pointers. The lists are walked with plain deletes,
    // not the Destroy methods, which would erase from the list being walked.
    for (Sound* sound : m_Sounds)
        delete sound;
    for (DSP* dsp : m_DSPs)
        delete dsp;
    for (Reverb* reverb : m_Reverbs)
        delete reverb;
    for (ChannelGroup* group : m_Groups)
        delete group;
}

FMOD_RESULT System::release()
{
    // The mixer thread runs on this object, which is why the call that joins it comes before the
    // delete.
    close();
    {
        // The slot is emptied before the object goes, so a later lookup with an old channel handle
        // finds nullptr instead of a deleted system.
        std::lock_guard<std::mutex> lock(s_RegistryMutex);
        if (m_Slot >= 0)
            s_Systems[m_Slot] = nullptr;
    }
    Memory::AddSystemReference(-1);
    delete this;
    return FMOD_OK;
}

FMOD_RESULT System::setOutput(FMOD_OUTPUTTYPE output)
{
    FMOD_STANDIN_CALL("System::setOutput");
    if (m_Initialized)
        return FMOD_ERR_INITIALIZED;
    if (output < FMOD_OUTPUTTYPE_AUTODETECT || output > FMOD_OUTPUTTYPE_WAVWRITER_NRT || output == FMOD_OUTPUTTYPE_UNKNOWN)
        return FMOD_ERR_INVALID_PARAM;
    m_Output = output;
    return FMOD_OK;
}

// Gives the requested type before init and the opened one afterwards: a request for
// FMOD_OUTPUTTYPE_AUTODETECT then reads back as one of the two WAV writer types.
FMOD_RESULT System::getOutput(FMOD_OUTPUTTYPE* output)
{
    FMOD_STANDIN_CALL("System::getOutput");
    if (output == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *output = m_Initialized ? m_OpenOutput : m_Output;
    return FMOD_OK;
}

// An explicitly chosen output type counts as one driver whether or not a device is plugged in.
// Only FMOD_OUTPUTTYPE_AUTODETECT depends on the device and can report 0.
FMOD_RESULT System::getNumDrivers(int* numdrivers)
{
    FMOD_STANDIN_CALL("System::getNumDrivers");
    if (numdrivers == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    StandIn::OutputDevice device;
    *numdrivers = m_Output != FMOD_OUTPUTTYPE_AUTODETECT ? 1 : (StandIn::GetOutputDevice(device) ? 1 : 0);
    return FMOD_OK;
}

FMOD_RESULT System::getDriverInfo(int id, char* name, int namelen)
{
    FMOD_STANDIN_CALL("System::getDriverInfo");
    // Starts at 0 because the nested call may fail and leave it alone; then no id is in range and
    // the call is refused.
    int count = 0;
    getNumDrivers(&count);
    if (id < 0 || id >= count)
        return FMOD_ERR_INVALID_PARAM;
    StandIn::OutputDevice device;
    std::string text = m_Output == FMOD_OUTPUTTYPE_AUTODETECT && StandIn::GetOutputDevice(device) ? device.name
                                                                                                 : "Null output";
    if (name != nullptr && namelen > 0)
    {
        // strncpy writes no terminator when the text fills the space, so the last byte is set by
        // hand. With namelen 5, "Null output" becomes "Null" and a terminator.
        std::strncpy(name, text.c_str(), size_t(namelen - 1));
        name[namelen - 1] = '\0';
    }
    return FMOD_OK;
}

FMOD_RESULT System::getDriverCaps(int id, FMOD_CAPS* caps, int* controlpaneloutputrate,
                                  FMOD_SPEAKERMODE* controlpanelspeakermode)
{
    FMOD_STANDIN_CALL("System::getDriverCaps");
    int count = 0;
    getNumDrivers(&count);
    if (id < 0 || id >= count)
        return FMOD_ERR_INVALID_PARAM;
    StandIn::OutputDevice device;
    // The device is asked for only under FMOD_OUTPUTTYPE_AUTODETECT. Otherwise `device` keeps its
    // defaults, and the answers below come from m_Rate and stereo instead.
    const bool machine = m_Output == FMOD_OUTPUTTYPE_AUTODETECT && StandIn::GetOutputDevice(device);
    if (caps != nullptr)
        *caps = 0;
    if (controlpaneloutputrate != nullptr)
        *controlpaneloutputrate = machine ? device.rate : m_Rate;
    if (controlpanelspeakermode != nullptr)
        *controlpanelspeakermode = machine ? device.speakerMode : FMOD_SPEAKERMODE_STEREO;
    return FMOD_OK;
}

FMOD_RESULT System::setDriver(int driver)
{
    FMOD_STANDIN_CALL("System::setDriver");
    int count = 0;
    getNumDrivers(&count);
    if (driver < 0 || driver >= count)
        return FMOD_ERR_INVALID_PARAM;
    m_Driver = driver;
    if (!m_Initialized)
        return FMOD_OK;
    // Re-open the output on the (possibly new) device; the mix carries on where it was.
    FMOD_RESULT result = FMOD_OK;
    // Drops the old writer before OpenOutput creates the next, which may use the same path; the
    // reset in OpenOutput alone would create the new one first. If opening fails, m_WavOutput
    // stays null and blocks are mixed without being written.
    m_WavOutput.reset();
    if (!OpenOutput(result))
        return result;
    return FMOD_OK;
}

FMOD_RESULT System::getDriver(int* driver)
{
    FMOD_STANDIN_CALL("System::getDriver");
    if (driver == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *driver = m_Driver;
    return FMOD_OK;
}

FMOD_RESULT System::setSpeakerMode(FMOD_SPEAKERMODE speakermode)
{
    FMOD_STANDIN_CALL("System::setSpeakerMode");
    // The mode decides the channel count with which init creates the WAV writer, so it is fixed
    // from then on.
    if (m_Initialized)
        return FMOD_ERR_INITIALIZED;
    if (speakermode < FMOD_SPEAKERMODE_RAW || speakermode >= FMOD_SPEAKERMODE_MAX)
        return FMOD_ERR_INVALID_PARAM;
    m_SpeakerMode = speakermode;
    return FMOD_OK;
}

FMOD_RESULT System::getSpeakerMode(FMOD_SPEAKERMODE* speakermode)
{
    FMOD_STANDIN_CALL("System::getSpeakerMode");
    if (speakermode == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *speakermode = m_SpeakerMode;
    return FMOD_OK;
}

FMOD_RESULT System::setDSPBufferSize(unsigned int bufferlength, int numbuffers)
{
    FMOD_STANDIN_CALL("System::setDSPBufferSize");
    if (m_Initialized)
        return FMOD_ERR_INITIALIZED;
    // A length must be a multiple of 16 from 16 to 16384: 1024 passes, 1000 does not. The buffer
    // count allocates nothing here; it sets how far the mixer thread may lag before it gives up
    // catching up.
    if (bufferlength < 16 || bufferlength > kMaxBufferLength || bufferlength % 16 != 0 || numbuffers < 2)
        return FMOD_ERR_INVALID_PARAM;
    m_BufferLength = bufferlength;
    m_BufferCount = numbuffers;
    return FMOD_OK;
}

FMOD_RESULT System::getDSPBufferSize(unsigned int* bufferlength, int* numbuffers)
{
    FMOD_STANDIN_CALL("System::getDSPBufferSize");
    if (bufferlength != nullptr)
        *bufferlength = m_BufferLength;
    if (numbuffers != nullptr)
        *numbuffers = m_BufferCount;
    return FMOD_OK;
}

// The number is kept apart from the voice table, whose size comes from init's maxchannels.
FMOD_RESULT System::setSoftwareChannels(int numsoftwarechannels)
{
    FMOD_STANDIN_CALL("System::setSoftwareChannels");
    if (m_Initialized)
        return FMOD_ERR_INITIALIZED;
    if (numsoftwarechannels < 0 || numsoftwarechannels > kMaxVirtualChannels)
        return FMOD_ERR_INVALID_PARAM;
    m_SoftwareChannels = numsoftwarechannels;
    return FMOD_OK;
}

FMOD_RESULT System::getSoftwareChannels(int* numsoftwarechannels)
{
    FMOD_STANDIN_CALL("System::getSoftwareChannels");
    if (numsoftwarechannels == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *numsoftwarechannels = m_SoftwareChannels;
    return FMOD_OK;
}

FMOD_RESULT System::setSoftwareFormat(int samplerate, FMOD_SOUND_FORMAT format, int numoutputchannels,
                                      int maxinputchannels, int resamplemethod)
{
    FMOD_STANDIN_CALL("System::setSoftwareFormat");
    if (m_Initialized)
        return FMOD_ERR_INITIALIZED;
    // Only the rate and the input channel limit are kept. The other arguments are accepted and
    // ignored, so a request for 16-bit output reads back from getSoftwareFormat as 32-bit float,
    // with the channel count of the speaker mode.
    if (samplerate < 8000 || samplerate > 192000 || maxinputchannels < 1 || maxinputchannels > kMaxOutputChannels)
        return FMOD_ERR_INVALID_PARAM;
    (void)format;
    (void)numoutputchannels;
    (void)resamplemethod;
    m_Rate = samplerate;
    m_MaxInputChannels = maxinputchannels;
    return FMOD_OK;
}

FMOD_RESULT System::getSoftwareFormat(int* samplerate, FMOD_SOUND_FORMAT* format, int* numoutputchannels,
                                      int* maxinputchannels, int* resamplemethod, int* bits)
{
    FMOD_STANDIN_CALL("System::getSoftwareFormat");
    if (samplerate != nullptr)
        *samplerate = m_Rate;
    if (format != nullptr)
        *format = FMOD_SOUND_FORMAT_PCMFLOAT;
    if (numoutputchannels != nullptr)
        *numoutputchannels = OutputChannelCount();
    if (maxinputchannels != nullptr)
        *maxinputchannels = m_MaxInputChannels;
    if (resamplemethod != nullptr)
        *resamplemethod = 1;  // linear
    if (bits != nullptr)
        *bits = 32;
    return FMOD_OK;
}

// Unlike the mixer's buffer size, this may change after init. Size and unit are stored as a pair
// without conversion, so the number means nothing without its unit.
FMOD_RESULT System::setStreamBufferSize(unsigned int filebuffersize, FMOD_TIMEUNIT filebuffersizetype)
{
    FMOD_STANDIN_CALL("System::setStreamBufferSize");
    if (filebuffersize == 0 || (filebuffersizetype != FMOD_TIMEUNIT_MS && filebuffersizetype != FMOD_TIMEUNIT_PCM &&
                                filebuffersizetype != FMOD_TIMEUNIT_PCMBYTES && filebuffersizetype != FMOD_TIMEUNIT_RAWBYTES))
        return FMOD_ERR_INVALID_PARAM;
    m_StreamBufferSize = filebuffersize;
    m_StreamBufferUnit = filebuffersizetype;
    return FMOD_OK;
}

FMOD_RESULT System::getStreamBufferSize(unsigned int* filebuffersize, FMOD_TIMEUNIT* filebuffersizetype)
{
    FMOD_STANDIN_CALL("System::getStreamBufferSize");
    if (filebuffersize != nullptr)
        *filebuffersize = m_StreamBufferSize;
    if (filebuffersizetype != nullptr)
        *filebuffersizetype = m_StreamBufferUnit;
    return FMOD_OK;
}

int System::OutputChannelCount() const
{
    return ChannelsOfSpeakerMode(m_SpeakerMode);
}

// Turns the requested output into the one in use and creates its WAV writer where it has one.
// FMOD_OUTPUTTYPE_AUTODETECT takes type and path from the plugged device and fails without one;
// explicit WAV types use the path given to init. Types without a writer succeed with nothing to
// create. Both init and setDriver come through here.
bool System::OpenOutput(FMOD_RESULT& result)
{
    StandIn::OutputDevice device;
    const bool hasDevice = StandIn::GetOutputDevice(device);
    m_OpenOutput = m_Output;
    std::string path = m_WavPath;
    if (m_Output == FMOD_OUTPUTTYPE_AUTODETECT)
    {
        if (!hasDevice)
        {
            result = FMOD_ERR_OUTPUT_INIT;
            return false;
        }
        // This choice later decides in init whether a mixer thread starts, and in mixOffline
        // whether the caller may mix.
        m_OpenOutput = device.realTime ? FMOD_OUTPUTTYPE_WAVWRITER : FMOD_OUTPUTTYPE_WAVWRITER_NRT;
        path = device.wavPath;
    }
    if (m_OpenOutput == FMOD_OUTPUTTYPE_WAVWRITER || m_OpenOutput == FMOD_OUTPUTTYPE_WAVWRITER_NRT)
    {
        // An empty path is turned into a null writer, so it ends in the same error as a file that
        // could not be created.
        m_WavOutput.reset(path.empty() ? nullptr : WavFileOutput::Create(path, m_Rate, OutputChannelCount()));
        if (!m_WavOutput)
        {
            result = FMOD_ERR_OUTPUT_INIT;
            return false;
        }
    }
    result = FMOD_OK;
    return true;
}

FMOD_RESULT System::init(int maxchannels, FMOD_INITFLAGS flags, void* extradriverdata)
{
    {
        FMOD_STANDIN_CALL("System::init");
        if (m_Initialized)
            return FMOD_ERR_INITIALIZED;
        if (maxchannels < 1 || maxchannels > kMaxVirtualChannels)
            return FMOD_ERR_INVALID_PARAM;
        // The profiling flag is accepted; this sound system has no profiler and opens no socket.
        (void)flags;
        // Cleared first, so a path from an earlier init is not reused. The driver data is read as
        // a C string for the explicit WAV types alone.
        m_WavPath.clear();
        if ((m_Output == FMOD_OUTPUTTYPE_WAVWRITER || m_Output == FMOD_OUTPUTTYPE_WAVWRITER_NRT) &&
            extradriverdata != nullptr)
            m_WavPath = static_cast<const char*>(extradriverdata);
        FMOD_RESULT result = FMOD_OK;
        if (!OpenOutput(result))
            return result;
        // Sized for 8 channels whatever the speaker mode: 1024 frames give 8192 samples. The
        // source scratch holds four blocks and 8 more frames, here 4104 frames or 32832 samples.
        const size_t blockSamples = size_t(m_BufferLength) * kMaxOutputChannels;
        if (!m_MixBuffer.Resize(blockSamples) || !m_ReverbInput.Resize(blockSamples) ||
            !m_VoiceScratch.Resize(blockSamples) || !m_SourceScratch.Resize((size_t(m_BufferLength) * 4 + 8) * kMaxOutputChannels))
        {
            // Undoes OpenOutput. m_Initialized is still false at this point, so init can be called
            // again.
            m_WavOutput.reset();
            return FMOD_ERR_MEMORY;
        }
        // Sets the number of virtual channels; a voice's index here is the channel id that
        // playSound and playDSP accept.
        m_Voices.assign(size_t(maxchannels), Voice());
        m_ReverbUnit.reset(new ReverbUnit());
        m_Clock = 0;
        m_LastMixFrames = 0;
        // Taken as the starting point, so device changes made before init are not reported by the
        // first update.
        m_DeviceSerial = StandIn::GetDeviceListSerial();
        // Set once nothing after it can fail, so a failed init leaves the system uninitialized.
        m_Initialized = true;
        ++m_Stats.initCount;
    }
    // Runs after the block above has released m_Mutex, which the new thread needs for its first
    // block.
    if (OutputIsRealTime(m_OpenOutput))
    {
        // Must be set before the thread starts; if it read false, the loop would end without
        // mixing a block.
        m_MixerRunning = true;
        m_MixerThread = std::thread(&System::MixerThreadMain, this);
    }
    return FMOD_OK;
}

// Mixes one block per block time until close clears m_MixerRunning. m_Mutex is held only while a
// block is mixed and written, not during the wait, so API calls get their turn in between.
void System::MixerThreadMain()
{
    using Clock = std::chrono::steady_clock;
    // The playing time of one block: 1024 frames at 48000 Hz last about 21.3 ms.
    const auto blockTime = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(double(m_BufferLength) / double(m_Rate)));
    auto next = Clock::now();
    while (m_MixerRunning.load())
    {
        {
            std::lock_guard<std::recursive_mutex> lock(m_Mutex);
            MixBlock(m_MixBuffer.Data(), m_BufferLength);
            if (m_WavOutput)
                m_WavOutput->Write(m_MixBuffer.Data(), m_BufferLength);
        }
        // The deadline advances from the previous deadline, not from the current time, so the time
        // spent mixing does not add up to a drift.
        next += blockTime;
        const auto now = Clock::now();
        // A short delay is made up by mixing the late blocks without waiting. With 4 buffers of
        // 21.3 ms, a lag beyond about 85 ms is dropped instead, which avoids a long burst of
        // blocks.
        if (now > next + blockTime * m_BufferCount)
            next = now;  // fell behind (a debugger, a loaded machine): resume from now
        std::unique_lock<std::mutex> wait(m_MixerWakeMutex);
        // Returns at once when the deadline has passed, and early when close clears the flag and
        // notifies.
        m_MixerWake.wait_until(wait, next, [this] { return !m_MixerRunning.load(); });
    }
}

FMOD_RESULT System::close()
{
    // FMOD_STANDIN_CALL is not used here because it would hold m_Mutex across the join, while the
    // mixer thread could be waiting for that same mutex: neither would ever go on.
    if (FMOD_RESULT injected = StandIn::TakeInjectedFailure("System::close"))
        return injected;
    // The mixer thread takes the lock for each block, so it is stopped before the lock is held.
    if (m_MixerThread.joinable())
    {
        {
            // The flag changes under the mutex of the wait, so the notification cannot fall
            // between the thread's test of the flag and its going to sleep.
            std::lock_guard<std::mutex> wake(m_MixerWakeMutex);
            m_MixerRunning = false;
        }
        m_MixerWake.notify_all();
        m_MixerThread.join();
    }
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    // Closing a system that is not initialized does nothing and succeeds, so release() can call
    // this in either state.
    if (!m_Initialized)
        return FMOD_OK;
    // Each voice is stopped before the table is cleared so that stream sounds, which survive
    // close, forget their voice index. A stale index would make playSound stop an unrelated voice
    // after the next init.
    for (size_t i = 0; i < m_Voices.size(); ++i)
        StopVoice(int(i));
    m_Voices.clear();
    m_WavOutput.reset();
    m_ReverbUnit.reset();
    m_Initialized = false;
    ++m_Stats.closeCount;
    return FMOD_OK;
}

FMOD_RESULT System::update()
{
    FMOD_STANDIN_CALL("System::update");
    if (!m_Initialized)
        return FMOD_ERR_UNINITIALIZED;
    const int serial = StandIn::GetDeviceListSerial();
    if (serial != m_DeviceSerial)
    {
        // Stored before the callback runs, so an update called from inside it does not report the
        // same change again. Several changes between two updates give one notification. The
        // callback runs with the system lock held.
        m_DeviceSerial = serial;
        if (m_Callback != nullptr)
            m_Callback(this, FMOD_SYSTEM_CALLBACKTYPE_DEVICELISTCHANGED, nullptr, nullptr);
    }
    for (size_t i = 0; i < m_Voices.size(); ++i)
    {
        if (m_Voices[i].inUse && (m_Voices[i].mode & FMOD_3D) != 0)
            Update3D(int(i));
    }
    return FMOD_OK;
}

// Derives gain, pan and doppler of one voice from the listener's and the voice's positions and
// velocities. The results are stored together at the end, so the early return after the rolloff
// callback leaves the voice untouched.
void System::Update3D(int index)
{
    Voice& voice = m_Voices[size_t(index)];
    FMOD_VECTOR toSource{voice.position3D.x - m_ListenerPosition.x, voice.position3D.y - m_ListenerPosition.y,
                         voice.position3D.z - m_ListenerPosition.z};
    const float distance = Length(toSource);
    float gain = 1.0f;
    const float minDistance = voice.minDistance;
    const float maxDistance = voice.maxDistance;
    if ((voice.mode & FMOD_3D_CUSTOMROLLOFF) != 0 && m_RolloffCallback != nullptr)
    {
        // The callback receives a handle and can call back into the system, since the lock is
        // recursive. The generation tells whether the slot still holds the same playback
        // afterwards.
        const uint32_t generation = voice.generation;
        gain = m_RolloffCallback(HandleOf(index), distance);
        // The callback may have stopped or replaced the playback.
        if (!m_Voices[size_t(index)].inUse || m_Voices[size_t(index)].generation != generation)
            return;
    }
    else if ((voice.mode & FMOD_3D_LINEARROLLOFF) != 0)
    {
        // Full volume up to the minimum distance, silence from the maximum on, a straight line
        // between. With 10 and 110, a source at 35 gets (110 - 35) / 100 = 0.75.
        gain = distance <= minDistance ? 1.0f
             : distance >= maxDistance ? 0.0f
                                       : (maxDistance - distance) / std::max(maxDistance - minDistance, 1e-6f);
    }
    else
    {
        // Inverse rolloff: with minimum 1 and scale 1, a source at 4 gets 1 / (1 + 3) = 0.25.
        // Clamping the distance means the gain stops falling beyond the maximum distance instead
        // of reaching 0. A scale of 0 turns the falloff off.
        const float d = std::min(std::max(distance, minDistance), maxDistance);
        gain = minDistance / std::max(minDistance + m_RolloffScale * (d - minDistance), 1e-6f);
    }
    // A NaN would pass through the clamp below, because comparisons with it are false, so it is
    // caught first.
    if (!std::isfinite(gain))
        gain = 0.0f;
    gain = std::min(std::max(gain, 0.0f), 1.0f);

    float pan = 0.0f;
    float doppler = 1.0f;
    // A source at the listener's own position has no direction. It keeps the centred pan, doppler
    // 1 and no cone effect.
    if (distance > 1e-5f)
    {
        const FMOD_VECTOR direction{toSource.x / distance, toSource.y / distance, toSource.z / distance};
        const FMOD_VECTOR& up = m_ListenerUp;
        const FMOD_VECTOR& forward = m_ListenerForward;
        // Up cross forward. With up (0,1,0) and forward (0,0,1) this is (1,0,0), so a source on
        // the positive x side pans to +1.
        const FMOD_VECTOR right{up.y * forward.z - up.z * forward.y, up.z * forward.x - up.x * forward.z,
                                up.x * forward.y - up.y * forward.x};
        const float rightLength = Length(right);
        // Dividing by the length makes the scale of the listener's vectors irrelevant. Parallel up
        // and forward vectors have no right side, and the pan stays 0.
        if (rightLength > 1e-5f)
            pan = Dot(direction, right) / rightLength;

        const float speedOfSound = 340.0f / std::max(m_DistanceFactor, 1e-6f);
        const float listenerSpeed = Dot(m_ListenerVelocity, direction);
        const float sourceSpeed = Dot(voice.velocity3D, direction);
        // Both speeds are measured along the line from listener to source: a listener moving along
        // it approaches and raises the pitch, a source moving along it recedes and lowers it. At a
        // speed of sound of 340, a source receding at 34 gives 340 / 374, about 0.91. The floor
        // keeps the divisor positive for sources approaching faster than sound.
        const float ratio = (speedOfSound + listenerSpeed) / std::max(speedOfSound + sourceSpeed, 1e-3f);
        // The scales act on the deviation from 1, so a ratio of 1.1 with a combined scale of 0.5
        // gives 1.05, and 0 switches the effect off.
        doppler = 1.0f + (ratio - 1.0f) * m_DopplerScale * voice.dopplerLevel;
        doppler = std::isfinite(doppler) ? std::min(std::max(doppler, 0.1f), 10.0f) : 1.0f;

        // With both angles at 360 the source sounds equally in all directions, and the cone is
        // skipped.
        if (voice.coneOutside < 360.0f || voice.coneInside < 360.0f)
        {
            const float orientationLength = Length(voice.coneOrientation);
            if (orientationLength > 1e-5f)
            {
                // The sign is flipped because `direction` points from the listener to the source,
                // while the cone is measured from the source towards the listener.
                const float cosine = -Dot(direction, voice.coneOrientation) / orientationLength;
                // Doubled because the cone angles are full widths: a listener 45 degrees off the
                // axis compares as 90. The clamp keeps rounding from pushing the cosine outside
                // the range of acos, which would give NaN.
                const float angle = std::acos(std::min(std::max(cosine, -1.0f), 1.0f)) * 2.0f * 57.29578f;
                float coneGain = 1.0f;
                // Beyond the outer cone the outside volume applies; between the cones the gain
                // fades linearly. With inside 60, outside 120 and outside volume 0.2, an angle of
                // 90 gives 1 - 0.8 * 30 / 60 = 0.6.
                if (angle > voice.coneOutside)
                    coneGain = voice.coneOutsideVolume;
                else if (angle > voice.coneInside && voice.coneOutside > voice.coneInside)
                    coneGain = 1.0f + (voice.coneOutsideVolume - 1.0f) * (angle - voice.coneInside) /
                                          (voice.coneOutside - voice.coneInside);
                gain *= coneGain;
            }
        }
    }
    voice.gain3D = gain;
    voice.pan3D = std::min(std::max(pan, -1.0f), 1.0f);
    voice.doppler = doppler;
}

FMOD_RESULT System::setCallback(FMOD_SYSTEM_CALLBACK callback)
{
    FMOD_STANDIN_CALL("System::setCallback");
    m_Callback = callback;
    return FMOD_OK;
}

FMOD_RESULT System::set3DRolloffCallback(FMOD_3D_ROLLOFFCALLBACK callback)
{
    FMOD_STANDIN_CALL("System::set3DRolloffCallback");
    // With a null callback, voices in custom rolloff mode use the linear curve if their mode asks
    // for it, else the inverse one.
    m_RolloffCallback = callback;
    return FMOD_OK;
}

FMOD_RESULT System::set3DSettings(float dopplerscale, float distancefactor, float rolloffscale)
{
    FMOD_STANDIN_CALL("System::set3DSettings");
    // Written as negated comparisons so that NaN is refused as well. The distance factor must be
    // above 0 because Update3D divides by it.
    if (!(dopplerscale >= 0) || !(distancefactor > 0) || !(rolloffscale >= 0))
        return FMOD_ERR_INVALID_PARAM;
    m_DopplerScale = dopplerscale;
    m_DistanceFactor = distancefactor;
    m_RolloffScale = rolloffscale;
    return FMOD_OK;
}

FMOD_RESULT System::get3DSettings(float* dopplerscale, float* distancefactor, float* rolloffscale)
{
    FMOD_STANDIN_CALL("System::get3DSettings");
    if (dopplerscale != nullptr)
        *dopplerscale = m_DopplerScale;
    if (distancefactor != nullptr)
        *distancefactor = m_DistanceFactor;
    if (rolloffscale != nullptr)
        *rolloffscale = m_RolloffScale;
    return FMOD_OK;
}

FMOD_RESULT System::set3DListenerAttributes(int listener, const FMOD_VECTOR* position, const FMOD_VECTOR* velocity,
                                            const FMOD_VECTOR* forward, const FMOD_VECTOR* up)
{
    FMOD_STANDIN_CALL("System::set3DListenerAttributes");
    // There is a single listener, number 0. Null arguments below leave the current value in place,
    // so a caller can update the position alone.
    if (listener != 0)
        return FMOD_ERR_INVALID_PARAM;
    if (position != nullptr)
        m_ListenerPosition = *position;
    if (velocity != nullptr)
        m_ListenerVelocity = *velocity;
    if (forward != nullptr)
        m_ListenerForward = *forward;
    if (up != nullptr)
        m_ListenerUp = *up;
    return FMOD_OK;
}

FMOD_RESULT System::get3DListenerAttributes(int listener, FMOD_VECTOR* position, FMOD_VECTOR* velocity,
                                            FMOD_VECTOR* forward, FMOD_VECTOR* up)
{
    FMOD_STANDIN_CALL("System::get3DListenerAttributes");
    if (listener != 0)
        return FMOD_ERR_INVALID_PARAM;
    if (position != nullptr)
        *position = m_ListenerPosition;
    if (velocity != nullptr)
        *velocity = m_ListenerVelocity;
    if (forward != nullptr)
        *forward = m_ListenerForward;
    if (up != nullptr)
        *up = m_ListenerUp;
    return FMOD_OK;
}

FMOD_RESULT System::getDSPClock(unsigned int* hi, unsigned int* lo)
{
    // The 64-bit clock is returned in halves, both read under one lock so that they belong
    // together: 4294967301 gives hi 1 and lo 5.
    FMOD_STANDIN_CALL("System::getDSPClock");
    if (hi == nullptr || lo == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *hi = unsigned(m_Clock >> 32);
    *lo = unsigned(m_Clock & 0xFFFFFFFFu);
    return FMOD_OK;
}

FMOD_RESULT System::getMasterChannelGroup(ChannelGroup** group)
{
    FMOD_STANDIN_CALL("System::getMasterChannelGroup");
    if (group == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *group = m_Master;
    return FMOD_OK;
}

FMOD_RESULT System::createChannelGroup(const char* name, ChannelGroup** group)
{
    FMOD_STANDIN_CALL("System::createChannelGroup");
    if (group == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    ChannelGroup* created = new ChannelGroup(this, name != nullptr ? name : "", false);
    // The group enters two lists: the master's children form the mixing tree, and m_Groups records
    // ownership. DestroyGroup has to take it out of both.
    created->m_Parent = m_Master;
    m_Master->m_Children.push_back(created);
    m_Groups.push_back(created);
    *group = created;
    return FMOD_OK;
}

FMOD_RESULT System::createDSP(const FMOD_DSP_DESCRIPTION* description, DSP** dsp)
{
    FMOD_STANDIN_CALL("System::createDSP");
    if (description == nullptr || dsp == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    DSP* created = new DSP(this, FMOD_DSP_TYPE_UNKNOWN);
    // The description is copied, so the caller's structure need not outlive the call; whatever its
    // pointers refer to is still shared.
    created->m_Description = *description;
    created->m_UserData = description->userdata;
    m_DSPs.push_back(created);
    *dsp = created;
    return FMOD_OK;
}

FMOD_RESULT System::createDSPByType(FMOD_DSP_TYPE type, DSP** dsp)
{
    FMOD_STANDIN_CALL("System::createDSPByType");
    if (dsp == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    // A type for which no effect can be made is refused before a DSP object exists, so there is
    // nothing to undo.
    std::unique_ptr<DSPEffect> effect = DSPEffect::Create(type);
    if (!effect)
        return FMOD_ERR_UNSUPPORTED;
    DSP* created = new DSP(this, type);
    // Count and defaults are read while `effect` still owns the object; after the move below it is
    // null.
    created->m_ParameterCount = effect->ParameterCount();
    effect->Defaults(created->m_Parameters);
    created->m_Effect = std::move(effect);
    m_DSPs.push_back(created);
    *dsp = created;
    return FMOD_OK;
}

FMOD_RESULT System::createReverb(Reverb** reverb)
{
    FMOD_STANDIN_CALL("System::createReverb");
    if (reverb == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    Reverb* created = new Reverb(this);
    m_Reverbs.push_back(created);
    *reverb = created;
    return FMOD_OK;
}

// Uses the voice's current generation, so it has to be called after any StopVoice on that slot, or
// the handle would already be stale.
Channel* System::HandleOf(int index)
{
    return ChannelHandle::Make(m_Slot, index, m_Voices[size_t(index)].generation);
}

// Resolves a handle to its voice, or nullptr once that playback has ended. A handle made at
// generation 5 stops matching when StopVoice moves the slot to 6, even if another sound plays
// there by then.
Voice* System::VoiceOf(const Channel* channel)
{
    const int index = ChannelHandle::Index(channel);
    if (index < 0 || size_t(index) >= m_Voices.size())
        return nullptr;
    Voice& voice = m_Voices[size_t(index)];
    if (!voice.inUse || voice.generation != ChannelHandle::Generation(channel))
        return nullptr;
    return &voice;
}

void System::StopVoice(int index)
{
    Voice& voice = m_Voices[size_t(index)];
    if (!voice.inUse)
        return;
    // Cleared only if the stream still names this voice as its reader.
    if (voice.sound != nullptr && voice.sound->m_StreamVoice == index)
        voice.sound->m_StreamVoice = -1;
    // Saved before the reset, which would otherwise lose it. After 0xFFFFFFFF the count goes on at
    // 1, so stopping a voice never gives it generation 0.
    const uint32_t nextGeneration = voice.generation + 1 == 0 ? 1 : voice.generation + 1;
    voice = Voice();
    voice.generation = nextGeneration;
}

// Returns the index of a free voice, or of one it has just stopped; the caller must start it under
// the same lock. On failure it returns -1 and sets `result`, which is otherwise left alone.
int System::AllocateVoice(int priority, FMOD_RESULT& result)
{
    for (size_t i = 0; i < m_Voices.size(); ++i)
    {
        if (!m_Voices[i].inUse)
            return int(i);
    }
    // Every virtual channel is taken: steal the least important, the quietest of those, the
    // oldest of those; but never one more important than the new sound.
    int victim = -1;
    for (size_t i = 0; i < m_Voices.size(); ++i)
    {
        const Voice& voice = m_Voices[i];
        if (victim < 0)
        {
            victim = int(i);
            continue;
        }
        const Voice& worst = m_Voices[size_t(victim)];
        // A larger priority number means less important. Audibility is compared only between equal
        // priorities, and play order only when audibility is equal too.
        if (voice.priority != worst.priority ? voice.priority > worst.priority
            : voice.audibility != worst.audibility ? voice.audibility < worst.audibility
                                                    : voice.playOrder < worst.playOrder)
            victim = int(i);
    }
    // An equal priority may be stolen. If the least important voice has 128, a new sound of 64 or
    // 128 takes it, while one of 200 is refused.
    if (victim < 0 || m_Voices[size_t(victim)].priority < priority)
    {
        result = FMOD_ERR_CHANNEL_ALLOC;
        return -1;
    }
    StopVoice(victim);
    ++m_Stats.stolenChannels;
    return victim;
}

// Expects a slot that is free and reset, since it fills in only some of the fields and keeps the
// generation that StopVoice left.
void System::StartVoice(int index, Sound* sound, DSP* dsp, bool paused)
{
    Voice& voice = m_Voices[size_t(index)];
    voice.inUse = true;
    voice.sound = sound;
    voice.dsp = dsp;
    voice.group = m_Master;
    voice.paused = paused;
    // Grows with each start, so a smaller number is an older playback, as AllocateVoice assumes.
    voice.playOrder = ++m_PlayCounter;
    if (sound != nullptr)
    {
        // Only the loop, dimension and rolloff bits are copied. The voice has its own copy, so its
        // mode can differ from the sound's.
        voice.mode = sound->m_Mode & (FMOD_LOOP_MASK | FMOD_DIMENSION_MASK | FMOD_ROLLOFF_MASK);
        voice.frequency = sound->m_Frequency;
        voice.volume = sound->m_DefaultVolume;
        voice.pan = sound->m_DefaultPan;
        voice.priority = sound->m_DefaultPriority;
    }
    else
    {
        voice.mode = FMOD_LOOP_OFF | FMOD_2D;
        // A DSP has no rate of its own, so its voice runs at the mix rate.
        voice.frequency = float(m_Rate);
    }
    // A first estimate, so that AllocateVoice has something to compare for a voice that has only
    // just started.
    voice.audibility = voice.volume;
}

FMOD_RESULT System::playSound(int channelid, Sound* sound, bool paused, Channel** channel)
{
    FMOD_STANDIN_CALL("System::playSound");
    // Cleared ahead of the checks, so each refusal below leaves the caller with a null handle.
    if (channel != nullptr)
        *channel = nullptr;
    if (sound == nullptr || channel == nullptr || sound->m_System != this)
        return FMOD_ERR_INVALID_PARAM;
    if (!m_Initialized)
        return FMOD_ERR_UNINITIALIZED;
    if (sound->m_Locked)
        return FMOD_ERR_ALREADYLOCKED;
    // A stream is read from one place: playing it again takes it off its previous channel.
    if (sound->IsStream() && sound->m_StreamVoice >= 0)
        StopVoice(sound->m_StreamVoice);
    FMOD_RESULT result = FMOD_OK;
    int index = -1;
    if (channelid == FMOD_CHANNEL_FREE)
        index = AllocateVoice(sound->m_DefaultPriority, result);
    else if (channelid >= 0 && size_t(channelid) < m_Voices.size())
    {
        // Naming a channel replaces whatever plays there without comparing priorities; the old
        // playback's handles stop matching.
        StopVoice(channelid);
        index = channelid;
    }
    else
        return FMOD_ERR_INVALID_PARAM;
    if (index < 0)
        return result;
    StartVoice(index, sound, nullptr, paused);
    // Pairs with the reset in StopVoice and lets the next playSound of this stream find the voice
    // to stop.
    if (sound->IsStream())
        sound->m_StreamVoice = index;
    *channel = HandleOf(index);
    return FMOD_OK;
}

FMOD_RESULT System::playDSP(int channelid, DSP* dsp, bool paused, Channel** channel)
{
    FMOD_STANDIN_CALL("System::playDSP");
    if (channel != nullptr)
        *channel = nullptr;
    if (dsp == nullptr || channel == nullptr || dsp->m_System != this)
        return FMOD_ERR_INVALID_PARAM;
    if (!m_Initialized)
        return FMOD_ERR_UNINITIALIZED;
    // A DSP attached to an owner is already processed there and cannot also be played as a source.
    if (dsp->m_Owner != nullptr)
        return FMOD_ERR_DSP_CONNECTION;
    FMOD_RESULT result = FMOD_OK;
    int index = -1;
    // A DSP carries no default priority and competes at 128, so it can steal voices whose priority
    // number is 128 or higher.
    if (channelid == FMOD_CHANNEL_FREE)
        index = AllocateVoice(128, result);
    else if (channelid >= 0 && size_t(channelid) < m_Voices.size())
    {
        StopVoice(channelid);
        index = channelid;
    }
    else
        return FMOD_ERR_INVALID_PARAM;
    if (index < 0)
        return result;
    StartVoice(index, nullptr, dsp, paused);
    *channel = HandleOf(index);
    return FMOD_OK;
}

// Counts voices in use, so paused ones are included.
FMOD_RESULT System::getChannelsPlaying(int* channels)
{
    FMOD_STANDIN_CALL("System::getChannelsPlaying");
    if (channels == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *channels = int(std::count_if(m_Voices.begin(), m_Voices.end(), [](const Voice& v) { return v.inUse; }));
    return FMOD_OK;
}

FMOD_RESULT System::setUserData(void* userdata)
{
    FMOD_STANDIN_CALL("System::setUserData");
    m_UserData = userdata;
    return FMOD_OK;
}

FMOD_RESULT System::getUserData(void** userdata)
{
    FMOD_STANDIN_CALL("System::getUserData");
    if (userdata == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *userdata = m_UserData;
    return FMOD_OK;
}

FMOD_RESULT System::mixOffline(unsigned int frames)
{
    FMOD_STANDIN_CALL("System::mixOffline");
    if (!m_Initialized)
        return FMOD_ERR_UNINITIALIZED;
    // In real time the mixer thread produces the blocks; mixing here as well would advance
    // playback twice.
    if (OutputIsRealTime(m_OpenOutput))
        return FMOD_ERR_BADCOMMAND;
    while (frames > 0)
    {
        // The buffers hold one block, so longer requests are split: 2500 frames with a block of
        // 1024 become 1024, 1024 and 452. getLastMix then reports only the final 452.
        const unsigned int block = std::min(frames, m_BufferLength);
        MixBlock(m_MixBuffer.Data(), block);
        if (m_WavOutput)
            m_WavOutput->Write(m_MixBuffer.Data(), block);
        m_LastMixFrames = block;
        frames -= block;
    }
    return FMOD_OK;
}

// Hands out a pointer into the mix buffer, not a copy; the next block mixed overwrites it, and
// close followed by init may resize it.
FMOD_RESULT System::getLastMix(const float** samples, unsigned int* frames, int* channels)
{
    FMOD_STANDIN_CALL("System::getLastMix");
    if (samples == nullptr || frames == nullptr || channels == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *samples = m_MixBuffer.Data();
    *frames = m_LastMixFrames;
    *channels = OutputChannelCount();
    return FMOD_OK;
}

FMOD_RESULT System::setCallbackThreadHooks(FMOD_CALLBACK_THREAD_HOOK enter, FMOD_CALLBACK_THREAD_HOOK leave,
                                           void* userdata)
{
    FMOD_STANDIN_CALL("System::setCallbackThreadHooks");
    // All three are replaced under the lock that the mixer thread takes for each block, so no
    // block sees a mixture of old and new hooks.
    m_HookEnter = enter;
    m_HookLeave = leave;
    m_HookUserData = userdata;
    return FMOD_OK;
}

FMOD_RESULT System::getStandInStats(FMOD_STANDIN_STATS* stats)
{
    FMOD_STANDIN_CALL("System::getStandInStats");
    if (stats == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    // Set to 0 first because the nested call leaves it unchanged when it fails. A failure armed
    // for System::getChannelsPlaying is used up here and shows as 0 channels.
    m_Stats.channelsPlaying = 0;
    getChannelsPlaying(&m_Stats.channelsPlaying);
    *stats = m_Stats;
    return FMOD_OK;
}

// Stops the sound's voices before deleting it, since StopVoice still reaches into the sound. Like
// the other Destroy methods, it takes no lock itself.
void System::DestroySound(Sound* sound)
{
    for (size_t i = 0; i < m_Voices.size(); ++i)
    {
        if (m_Voices[i].inUse && m_Voices[i].sound == sound)
            StopVoice(int(i));
    }
    // Taken off the owner's list as well, or the destructor would delete it a second time.
    m_Sounds.erase(std::remove(m_Sounds.begin(), m_Sounds.end(), sound), m_Sounds.end());
    delete sound;
}

// Deletes only the group: its voices and child groups move to the master and carry on, and its
// DSPs stay in m_DSPs without an owner, free to be used again. The master itself must not be
// passed, because everything would be moved into the group being deleted.
void System::DestroyGroup(ChannelGroup* group)
{
    for (Voice& voice : m_Voices)
    {
        if (voice.inUse && voice.group == group)
            voice.group = m_Master;
    }
    for (ChannelGroup* child : group->m_Children)
    {
        child->m_Parent = m_Master;
        m_Master->m_Children.push_back(child);
    }
    group->m_Children.clear();
    for (DSP* dsp : group->m_DSPs)
        dsp->m_Owner = nullptr;
    group->m_DSPs.clear();
    group->Detach();
    m_Groups.erase(std::remove(m_Groups.begin(), m_Groups.end(), group), m_Groups.end());
    delete group;
}

void System::DestroyDSP(DSP* dsp)
{
    // Detached from its owner before the delete, and voices that play it as their source are
    // stopped, so neither is left pointing at it.
    dsp->Detach();
    for (size_t i = 0; i < m_Voices.size(); ++i)
    {
        if (m_Voices[i].inUse && m_Voices[i].dsp == dsp)
            StopVoice(int(i));
    }
    m_DSPs.erase(std::remove(m_DSPs.begin(), m_DSPs.end(), dsp), m_DSPs.end());
    delete dsp;
}

void System::DestroyReverb(Reverb* reverb)
{
    m_Reverbs.erase(std::remove(m_Reverbs.begin(), m_Reverbs.end(), reverb), m_Reverbs.end());
    delete reverb;
}
}  // namespace FMOD
