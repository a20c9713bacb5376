// The global audio manager (slot 3): owns the sound system for the process, builds the
// channel-group tree every sound plays into, keeps the global audio settings and the lists of
// playing, paused and scheduled sources, listeners and reverb zones, runs the audio part of each
// frame, pauses and resumes all audio and re-initialises the sound system when the speaker mode
// or the output device changes. Main thread only; the memory hooks run on any sound-system thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/FMOD/FMODTypes.h"
#include "Runtime/Audio/AudioManagedObjects.h"
#include "Runtime/Audio/AudioTargetPlatforms.h"
#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/GameManager.h"

class AudioScriptBuffers;
class GameObject;
class WWW;

/// How a source or listener takes its velocity: 0 resolved on first use, 1 fixed, 2 dynamic.
enum VelocityUpdateMode { kVelocityUpdateModeAuto = 0, kVelocityUpdateModeFixed = 1, kVelocityUpdateModeDynamic = 2 };

/// The sound system's session data for iOS: category, then two flags. Read by the real driver
/// only; the stand-in ignores it.
struct AudioSessionDriverData {
    int sessionCategory;
    bool forceSpeakerOutput;
    bool forceMixWithOthers;
};

class AudioManager : public GlobalGameManager {
public:
    typedef GlobalGameManager Super;
    enum { kClassID = kAudioManagerClassID };
    /// Virtual channels of the sound system and its stream buffer in bytes.
    enum { kVirtualChannels = 100, kStreamBufferBytes = 64000 };

    explicit AudioManager(MemoryLabel label);
    /// Closes and releases the sound system and empties every list.
    ~AudioManager() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    /// Applies the settings (AwakeFromLoad): creates the sound system when missing, re-initialises
    /// it when the speaker mode changed, pushes the volume and the 3D settings.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    /// The seven settings; a write for target platform 18 or 20 leaves out the middle four.
    DECLARE_OBJECT_SERIALIZE()

    bool InitFMOD();
    bool InitDriverAndSpeakerMode();
    void CloseFMOD();
    void ReloadFMOD();
    /// True for FMOD_OK; otherwise records and logs prefix + the result's text and returns false.
    bool CheckFMODError(FMOD_RESULT result, const char* prefix);

    /// nameOrData is a UTF-8 path unless the mode opens memory or a user sound. These three record
    /// the failure's text and code without logging it; their callers report, and the caller of a
    /// created sound reports its header complaints (Sound::GetHeaderComplaints) with its own name.
    FMOD::Sound* CreateFMODSound(const void* nameOrData, FMOD_CREATESOUNDEXINFO exinfo, FMOD_MODE mode,
                                 bool useHardware);
    /// A sound read through file callbacks from the download's bytes received so far (a stream
    /// when `stream`, else a sample of them).
    FMOD::Sound* CreateFMODSoundFromStream(WWW* download, bool threeD, int type, int format, int frequency,
                                           int channels, bool stream);
    FMOD::Channel* PlaySound(FMOD::Sound* sound, bool paused);

    void SetListenerAttributes(const Vector3f& position, const Vector3f& velocity, const Vector3f& up,
                               const Vector3f& forward);
    /// 1 (fixed) when the game object or an ancestor has a rigidbody, else 2 (dynamic).
    static int GetVelocityUpdateMode(GameObject& gameObject);

    void SetPause(bool pause);
    /// Scheduled starts, listeners, active sources, reverb zones, then the sound system's update.
    void Update();
    void FixedUpdate();

    void AddPlayingSource(AudioManagedSource& source, bool paused);
    void ScheduleSource(AudioManagedSource& source, double delay);
    void RemoveSource(AudioManagedSource& source);
    void AddListener(AudioManagedListener& listener);
    void RemoveListener(AudioManagedListener& listener);
    /// The listener sources measure distances to, or null.
    AudioManagedListener* GetFirstListener() const;
    void AddReverbZone(AudioManagedZone& zone);
    void RemoveReverbZone(AudioManagedZone& zone);

    /// The arrays of script-fed clips and script filters, made on first use (from any thread);
    /// null without a sound system. They live until the sound system closes.
    AudioScriptBuffers* GetScriptBuffers();

    FMOD::System* GetFMODSystem() const { return m_System; }
    FMOD::ChannelGroup* GetMasterGroup() const { return m_MasterGroup; }
    FMOD::ChannelGroup* GetFXIgnoreVolGroup() const { return m_FXIgnoreVolGroup; }
    FMOD::ChannelGroup* GetFXUseVolGroup() const { return m_FXUseVolGroup; }
    FMOD::ChannelGroup* GetNoFXIgnoreVolGroup() const { return m_NoFXIgnoreVolGroup; }
    FMOD::ChannelGroup* GetNoFXUseVolGroup() const { return m_NoFXUseVolGroup; }
    bool GetIsPaused() const { return m_IsPaused; }
    float GetRolloffScale() const { return m_RolloffScale; }
    bool IsAudioDisabled() const { return m_DisableAudio; }
    const std::string& GetLastErrorText() const { return m_LastErrorText; }
    int GetLastErrorCode() const { return m_LastErrorCode; }
    uint64_t GetPausedClockTotal() const { return m_PausedClockTotal; }
    const List<AudioManagedSource>& GetActiveSources() const { return m_ActiveSources; }
    const List<AudioManagedSource>& GetPausedSources() const { return m_PausedSources; }
    /// The session data InitDriverAndSpeakerMode handed to the sound system.
    const AudioSessionDriverData& GetSessionDriverData() const { return m_SessionData; }

    // The settings (the data file gives them; tools and tests set them).
    float GetVolume() const { return m_Volume; }
    void SetVolume(float volume) { m_Volume = volume; }
    void SetRolloffScale(float scale) { m_RolloffScale = scale; }
    void SetDopplerFactor(float factor) { m_DopplerFactor = factor; }
    int GetSpeakerMode() const { return m_DefaultSpeakerMode; }
    void SetSpeakerMode(int mode) { m_DefaultSpeakerMode = mode; }
    void SetDSPBufferSize(int samples) { m_DSPBufferSize = samples; }
    void SetDisableAudio(bool disable) { m_DisableAudio = disable; }

    static void* FMODAlloc(unsigned int size, FMOD_MEMORY_TYPE type, const char* source);
    static void* FMODRealloc(void* pointer, unsigned int size, FMOD_MEMORY_TYPE type, const char* source);
    static void FMODFree(void* pointer, FMOD_MEMORY_TYPE type, const char* source);
    static FMOD_RESULT SystemCallback(FMOD::System* system, FMOD_SYSTEM_CALLBACKTYPE type, void* data1, void* data2);

    /// The 3D rolloff callback InitFMOD installs; the source module sets it (its RolloffCallback).
    static void SetRolloffCallback(FMOD_3D_ROLLOFFCALLBACK callback);

private:
    void ProcessScheduledSources();
    void ApplyVolume();

    float m_Volume = 1.0f;
    float m_RolloffScale = 1.0f;
    float m_SpeedOfSound = 347.0f;
    float m_DopplerFactor = 1.0f;
    int m_DefaultSpeakerMode = FMOD_SPEAKERMODE_STEREO;
    int m_DSPBufferSize = 0;
    bool m_DisableAudio = false;

    float m_AppliedVolume = 1.0f;
    bool m_IsPaused = false;
    List<AudioManagedSource> m_ActiveSources;
    List<AudioManagedSource> m_PausedSources;
    List<AudioManagedSource> m_ScheduledSources;
    List<AudioManagedListener> m_Listeners;
    List<AudioManagedZone> m_ReverbZones;
    FMOD::System* m_System = nullptr;
    FMOD::ChannelGroup* m_MasterGroup = nullptr;
    FMOD::ChannelGroup* m_FXIgnoreVolGroup = nullptr;
    FMOD::ChannelGroup* m_FXUseVolGroup = nullptr;
    FMOD::ChannelGroup* m_NoFXIgnoreVolGroup = nullptr;
    FMOD::ChannelGroup* m_NoFXUseVolGroup = nullptr;
    int m_ActiveSpeakerMode = FMOD_SPEAKERMODE_STEREO;
    FMOD_CAPS m_DriverCaps = 0;
    int m_DriverSpeakerMode = FMOD_SPEAKERMODE_STEREO;
    std::string m_LastErrorText;
    int m_LastErrorCode = 0;
    uint64_t m_PausedClockTotal = 0;
    uint64_t m_PauseStartClock = 0;
    AudioSessionDriverData m_SessionData{1, false, true};
    Mutex m_ScriptBuffersMutex;
    std::unique_ptr<AudioScriptBuffers> m_ScriptBuffers;
};

template <class TransferFunction>
void AudioManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Volume, "m_Volume", 0x800);
    transfer.Transfer(m_RolloffScale, "Rolloff Scale");
    bool allFields = true;
    if constexpr (TransferFunction::kIsWriting)
        allFields = !IsCompactAudioTargetPlatform(transfer.GetTargetPlatform());
    if (allFields)
    {
        transfer.Transfer(m_SpeedOfSound, "m_SpeedOfSound");
        transfer.Transfer(m_DopplerFactor, "Doppler Factor");
        transfer.Transfer(m_DefaultSpeakerMode, "Default Speaker Mode");
        transfer.Transfer(m_DSPBufferSize, "m_DSPBufferSize");
    }
    transfer.Transfer(m_DisableAudio, "m_DisableAudio");
}

/// The manager of slot 3 (it must be loaded).
AudioManager& GetAudioManager();
/// The manager of slot 3, or null while none is loaded.
AudioManager* GetAudioManagerIfExists();

void RegisterClass_AudioManager();
