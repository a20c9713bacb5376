// The sound system: output selection and initialisation, the virtual channels, the channel-group
// tree, sounds, DSPs and 3D reverbs, and the software mixer with its sample-accurate DSP clock
// (output samples mixed since init). Real-time outputs mix on a mixer thread of the system;
// the non-real-time ones mix only in mixOffline, on the caller's thread.
//
// Threads: every call of the system and of its objects locks the system's recursive mutex; the
// mixer thread holds it for each block. The device-change and 3D-rolloff callbacks run inside
// update on the caller's thread. Custom DSP reads and user-stream PCM reads run inside a mixed
// block, between the callback-thread hooks (setCallbackThreadHooks).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Platform/FMOD/Channel.h"
#include "Platform/FMOD/ChannelGroup.h"
#include "Platform/FMOD/DSP.h"
#include "Platform/FMOD/FMODMemory.h"
#include "Platform/FMOD/FMODTypes.h"
#include "Platform/FMOD/Reverb.h"
#include "Platform/FMOD/Sound.h"
#include "Platform/FMOD/Voice.h"

/// What the stand-in counted, for tests.
struct FMOD_STANDIN_STATS {
    int initCount;
    int closeCount;
    int channelsPlaying;
    int realChannels;
    int virtualChannels;
    int stolenChannels;
    /// Sounds asked of the device's hardware decoder (suggested type Audio Queue), which this
    /// machine does not have.
    int hardwareDecoderRequests;
};

namespace FMOD {
class WavFileOutput;
class ReverbUnit;

class System : public Memory::HookedObject {
public:
    /// Closes the system and frees it with every object it made.
    FMOD_RESULT release();

    FMOD_RESULT setOutput(FMOD_OUTPUTTYPE output);
    FMOD_RESULT getOutput(FMOD_OUTPUTTYPE* output);
    /// The machine's drivers for the auto-detected output, else the selected output's one driver.
    FMOD_RESULT getNumDrivers(int* numdrivers);
    FMOD_RESULT getDriverInfo(int id, char* name, int namelen);
    FMOD_RESULT getDriverCaps(int id, FMOD_CAPS* caps, int* controlpaneloutputrate,
                              FMOD_SPEAKERMODE* controlpanelspeakermode);
    /// Before init it selects; after init it re-opens the output on that driver.
    FMOD_RESULT setDriver(int driver);
    FMOD_RESULT getDriver(int* driver);
    FMOD_RESULT setSpeakerMode(FMOD_SPEAKERMODE speakermode);
    FMOD_RESULT getSpeakerMode(FMOD_SPEAKERMODE* speakermode);
    /// Before init: the block length in samples (a multiple of 16, at most 16384) and block count.
    FMOD_RESULT setDSPBufferSize(unsigned int bufferlength, int numbuffers);
    FMOD_RESULT getDSPBufferSize(unsigned int* bufferlength, int* numbuffers);
    /// Before init: how many channels are mixed (real voices); the others are virtual.
    FMOD_RESULT setSoftwareChannels(int numsoftwarechannels);
    FMOD_RESULT getSoftwareChannels(int* numsoftwarechannels);
    /// Before init: the mixing rate and input-channel limit; the output channels follow the speaker mode.
    FMOD_RESULT setSoftwareFormat(int samplerate, FMOD_SOUND_FORMAT format, int numoutputchannels,
                                  int maxinputchannels, int resamplemethod);
    FMOD_RESULT getSoftwareFormat(int* samplerate, FMOD_SOUND_FORMAT* format, int* numoutputchannels,
                                  int* maxinputchannels, int* resamplemethod, int* bits);
    FMOD_RESULT setStreamBufferSize(unsigned int filebuffersize, FMOD_TIMEUNIT filebuffersizetype);
    FMOD_RESULT getStreamBufferSize(unsigned int* filebuffersize, FMOD_TIMEUNIT* filebuffersizetype);
    /// maxchannels virtual channels (1 to 4093). extradriverdata names the file of the WAV-writer
    /// outputs when they were chosen with setOutput; otherwise it is not read.
    FMOD_RESULT init(int maxchannels, FMOD_INITFLAGS flags, void* extradriverdata);
    /// Stops every channel and the output; sounds, groups and DSPs stay valid objects.
    FMOD_RESULT close();
    /// Device-list check, 3D attenuation, pan and doppler of every 3D channel, custom rolloff.
    FMOD_RESULT update();

    FMOD_RESULT setCallback(FMOD_SYSTEM_CALLBACK callback);
    FMOD_RESULT set3DRolloffCallback(FMOD_3D_ROLLOFFCALLBACK callback);
    FMOD_RESULT set3DSettings(float dopplerscale, float distancefactor, float rolloffscale);
    FMOD_RESULT get3DSettings(float* dopplerscale, float* distancefactor, float* rolloffscale);
    FMOD_RESULT set3DListenerAttributes(int listener, const FMOD_VECTOR* position, const FMOD_VECTOR* velocity,
                                        const FMOD_VECTOR* forward, const FMOD_VECTOR* up);
    FMOD_RESULT get3DListenerAttributes(int listener, FMOD_VECTOR* position, FMOD_VECTOR* velocity,
                                        FMOD_VECTOR* forward, FMOD_VECTOR* up);
    FMOD_RESULT getDSPClock(unsigned int* hi, unsigned int* lo);

    FMOD_RESULT getMasterChannelGroup(ChannelGroup** group);
    /// A new group under the master group.
    FMOD_RESULT createChannelGroup(const char* name, ChannelGroup** group);
    /// name_or_data: a UTF-8 path (UTF-16 with FMOD_UNICODE), the bytes (open memory), or the name
    /// handed to the user open callback; ignored for open user.
    FMOD_RESULT createSound(const char* name_or_data, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo,
                            Sound** sound);
    FMOD_RESULT createStream(const char* name_or_data, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo,
                             Sound** sound);
    FMOD_RESULT createDSP(const FMOD_DSP_DESCRIPTION* description, DSP** dsp);
    FMOD_RESULT createDSPByType(FMOD_DSP_TYPE type, DSP** dsp);
    FMOD_RESULT createReverb(Reverb** reverb);
    /// channelid FMOD_CHANNEL_FREE takes a free virtual channel, or steals the least important
    /// one when it is not more important than the new sound (FMOD_ERR_CHANNEL_ALLOC otherwise).
    FMOD_RESULT playSound(int channelid, Sound* sound, bool paused, Channel** channel);
    /// Plays the DSP's output as a sound (its read callback gets silence as input).
    FMOD_RESULT playDSP(int channelid, DSP* dsp, bool paused, Channel** channel);
    FMOD_RESULT getChannelsPlaying(int* channels);
    FMOD_RESULT setUserData(void* userdata);
    FMOD_RESULT getUserData(void** userdata);

    /// Mixes exactly `frames` samples per channel on a non-real-time output, advancing the DSP clock.
    FMOD_RESULT mixOffline(unsigned int frames);
    /// The last mixed samples of a non-real-time output, interleaved (tests; up to one block).
    FMOD_RESULT getLastMix(const float** samples, unsigned int* frames, int* channels);
    /// Called around every mixed block that may run a custom DSP read or a user-stream PCM read.
    FMOD_RESULT setCallbackThreadHooks(FMOD_CALLBACK_THREAD_HOOK enter, FMOD_CALLBACK_THREAD_HOOK leave,
                                       void* userdata);
    FMOD_RESULT getStandInStats(FMOD_STANDIN_STATS* stats);

    /// Creates a system (Memory_Initialize first when hooks are wanted).
    friend FMOD_RESULT System_Create(System** system);

private:
    friend class Sound;
    friend class Channel;
    friend class ChannelGroup;
    friend class DSP;
    friend class Reverb;

    System();
    ~System();

    /// The voice of a live handle with the lock held, or null.
    Voice* VoiceOf(const Channel* channel);
    Channel* HandleOf(int index);
    void StopVoice(int index);
    int AllocateVoice(int priority, FMOD_RESULT& result);
    void StartVoice(int index, Sound* sound, DSP* dsp, bool paused);
    bool OpenOutput(FMOD_RESULT& result);
    void CloseOutput();
    void MixerThreadMain();
    int OutputChannelCount() const;
    FMOD_RESULT CreateSoundImpl(const char* name_or_data, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo,
                                Sound** sound);
    void DestroySound(Sound* sound);
    void DestroyGroup(ChannelGroup* group);
    void DestroyDSP(DSP* dsp);
    void DestroyReverb(Reverb* reverb);

    // Mixer.cpp
    void MixBlock(float* output, unsigned int frames);
    void ChooseRealVoices();
    void MixGroup(ChannelGroup* group, float* destination, unsigned int frames, int depth);
    void MixVoice(int index, float* destination, unsigned int frames);
    void AdvanceVirtualVoice(Voice& voice, unsigned int frames);
    float EffectiveGroupVolume(const ChannelGroup* group) const;
    bool GroupChainPaused(const ChannelGroup* group) const;
    bool BlockRunsCallbacks() const;
    void Update3D(int index);

    std::recursive_mutex m_Mutex;
    int m_Slot = -1;
    bool m_Initialized = false;
    FMOD_OUTPUTTYPE m_Output = FMOD_OUTPUTTYPE_AUTODETECT;
    FMOD_OUTPUTTYPE m_OpenOutput = FMOD_OUTPUTTYPE_NOSOUND;
    int m_Driver = 0;
    FMOD_SPEAKERMODE m_SpeakerMode = FMOD_SPEAKERMODE_STEREO;
    unsigned int m_BufferLength = 1024;
    int m_BufferCount = 4;
    int m_SoftwareChannels = 32;
    int m_Rate = 48000;
    int m_MaxInputChannels = 6;
    unsigned int m_StreamBufferSize = 16384;
    FMOD_TIMEUNIT m_StreamBufferUnit = FMOD_TIMEUNIT_PCMBYTES;
    std::string m_WavPath;
    void* m_UserData = nullptr;
    int m_DeviceSerial = 0;

    FMOD_SYSTEM_CALLBACK m_Callback = nullptr;
    FMOD_3D_ROLLOFFCALLBACK m_RolloffCallback = nullptr;
    float m_DopplerScale = 1.0f;
    float m_DistanceFactor = 1.0f;
    float m_RolloffScale = 1.0f;
    FMOD_VECTOR m_ListenerPosition{0, 0, 0};
    FMOD_VECTOR m_ListenerVelocity{0, 0, 0};
    FMOD_VECTOR m_ListenerForward{0, 0, 1};
    FMOD_VECTOR m_ListenerUp{0, 1, 0};

    ChannelGroup* m_Master = nullptr;
    std::vector<Voice> m_Voices;
    /// The mixer's per-block list of sounding channels (kept to avoid allocating per block).
    std::vector<int> m_Sounding;
    uint64_t m_PlayCounter = 0;
    std::vector<Sound*> m_Sounds;
    std::vector<ChannelGroup*> m_Groups;
    std::vector<DSP*> m_DSPs;
    std::vector<Reverb*> m_Reverbs;

    uint64_t m_Clock = 0;
    std::atomic<bool> m_MixerRunning{false};
    /// The mixer waits on it between blocks, so that a close need not wait out a block.
    std::mutex m_MixerWakeMutex;
    std::condition_variable m_MixerWake;
    std::thread m_MixerThread;
    std::unique_ptr<WavFileOutput> m_WavOutput;
    std::unique_ptr<ReverbUnit> m_ReverbUnit;
    Memory::Buffer<float> m_MixBuffer{FMOD_MEMORY_DSP_OUTPUTBUFFER};
    Memory::Buffer<float> m_ReverbInput{FMOD_MEMORY_DSP_OUTPUTBUFFER};
    Memory::Buffer<float> m_VoiceScratch{FMOD_MEMORY_DSP_OUTPUTBUFFER};
    Memory::Buffer<float> m_SourceScratch{FMOD_MEMORY_DSP_OUTPUTBUFFER};
    std::vector<std::unique_ptr<Memory::Buffer<float>>> m_GroupBuffers;
    unsigned int m_LastMixFrames = 0;
    bool m_ReverbSendsThisBlock = false;

    FMOD_CALLBACK_THREAD_HOOK m_HookEnter = nullptr;
    FMOD_CALLBACK_THREAD_HOOK m_HookLeave = nullptr;
    void* m_HookUserData = nullptr;
    FMOD_STANDIN_STATS m_Stats{};
};

FMOD_RESULT System_Create(System** system);
/// Accepted and ignored.
FMOD_RESULT Debug_SetLevel(unsigned int level);
}  // namespace FMOD
