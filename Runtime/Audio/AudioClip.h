// The sound asset (class 83): the encoded bytes of a sound file (or samples fed by a script),
// turned into a sound-system sound: a decoded sample, a compressed sample or a stream. Sources
// ask it for a new paused channel at each playback; streamed clips keep one sound per
// simultaneous playback. It also reads and writes raw samples for scripts. Main thread, except
// LoadSound on the loading thread and the PCM callbacks on sound-system threads.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Platform/FMOD/FMODTypes.h"
#include "Runtime/Audio/AudioFormats.h"
#include "Runtime/Audio/AudioManagedObjects.h"
#include "Runtime/Audio/AudioTargetPlatforms.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Transfer/ResourceImage.h"

class AudioSource;
class WWW;

/// How a clip's bytes become a sound ("m_Stream").
enum AudioClipLoadType { kAudioDecompressOnLoad = 0, kAudioCompressedInMemory = 1, kAudioStreamFromResource = 2 };

class AudioClip : public NamedObject, public AudioSystemClient {
public:
    typedef NamedObject Super;
    enum { kClassID = kAudioClipClassID };
    /// Bytes of one sample of a script-fed clip (floats).
    enum { kUserSampleBytes = 4 };
    /// The highest sample rate of a clip's sound, in Hz: the sound system plays no channel faster,
    /// so a sound of a higher rate is refused.
    enum { kMaxFrequency = 1000000 };
    /// The lowest sample rate of a sound read from encoded bytes, in Hz: a lower one is a damaged
    /// header field rather than a recording (telephone sound is sampled at 8000 Hz), and would
    /// make a clip of a moment last for hours. Script-fed clips may go down to 1 Hz.
    enum { kMinFileFrequency = 1000 };

    explicit AudioClip(MemoryLabel label);
    /// Releases every sound, and the download with its back-reference to the clip.
    ~AudioClip() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    /// Loads the sound unless the mode says the work was done on the loading thread.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void AwakeAfterLoadThreaded() override;
    void Reset() override;

    /// "m_Format", "m_Type", "m_3D", "m_UseHardware", "m_Stream", "m_AudioData" (version 4). A
    /// clip streamed from its file's streaming resource image ("m_Stream" 2 read beside one)
    /// stores the place of its bytes there (offset, size) instead of the bytes. A write for a
    /// compact target platform holds the sample count, "m_3D" and "m_AudioData" only.
    DECLARE_OBJECT_SERIALIZE()

    /// (Re)creates the sound; false when there is none. Bytes the sound system can not make a
    /// playable sound of (or a sound of no channels, or of a rate no clip plays, or a WAV file
    /// whose header does not fit its bytes) are reported with the clip's name and file, and leave
    /// the clip not ready to play; header faults the sound is read past are a warning naming them.
    bool LoadSound();
    /// Stops and releases every sound and instance channel.
    void ReleaseSounds();
    /// A new paused channel playing the clip, or null.
    FMOD::Channel* CreateChannel(AudioSource* source);
    void Set3D(bool threeD);
    bool Is3D() const { return m_3D; }
    /// False after the clip's bytes failed to load. A download clip is ready once its sound is
    /// made, which is tried again at each ask until it is.
    bool IsReadyToPlay();
    bool IsStreamed() const;

    /// Samples per channel; 0 without a sound.
    unsigned int GetSampleCount() const;
    float GetLengthSeconds() const;
    int GetChannelCount() const { return m_Channels; }
    int GetFrequency() const { return m_Frequency; }
    int GetBitsPerSample() const { return m_BitsPerSample; }
    FMOD::Sound* GetSound() const { return m_Sound; }
    int GetStreamInstanceCount() const { return int(m_StreamInstances.size()); }

    /// Reads `frames` frames from frame `offset` into data (channels floats per frame). Frames
    /// are clamped to what lies between the offset and the end; an offset outside the clip
    /// reads nothing.
    void GetData(float* data, int frames, int offset) const;
    /// Writes `frames` frames at frame `offset`, clamped into [-1, 1] and saturated to the
    /// sample format; frames past the end are discarded with a warning.
    void SetData(const float* data, int frames, int offset);

    /// A clip whose samples a script produces (name is a label only: no file is opened).
    bool InitUserPCM(const std::string& name, int lengthSamples, int channels, int frequency, bool threeD,
                     bool stream);
    /// A clip fed by a download: the type from the URL's extension unless one is given (Ogg Vorbis
    /// and, streamed, the tracker types refused with an error). The clip keeps a reference to the
    /// download, which names the clip back. A sample waits for the download's end; a stream plays
    /// what has arrived.
    bool InitFromWWW(WWW& download, bool stream, FMOD_SOUND_TYPE audioType);
    WWW* GetDownload() const { return m_Download; }
    /// A clip made from encoded bytes in memory.
    bool InitFromMemory(const void* bytes, size_t size, bool threeD, bool useHardware, int streamMode, bool isDownload,
                        FMOD_SOUND_TYPE type, FMOD_SOUND_FORMAT format);

    /// The creation mode the fields give.
    FMOD_MODE CalculateMode() const;
    /// The creation record: type, format, length, frequency, channels, user data; the PCM
    /// callbacks of a script-fed clip.
    FMOD_CREATESOUNDEXINFO BuildExInfo() const;

    // Fields, for tools and tests.
    void SetAudioData(const void* bytes, size_t size);
    const dynamic_array<uint8_t>& GetAudioData() const { return m_AudioData; }
    void SetLoadType(int loadType) { m_Stream = loadType; }
    int GetLoadType() const { return m_Stream; }
    void SetType(FMOD_SOUND_TYPE type) { m_Type = type; }
    FMOD_SOUND_TYPE GetType() const { return IsKnownSoundType(m_Type) ? FMOD_SOUND_TYPE(m_Type) : FMOD_SOUND_TYPE_UNKNOWN; }
    void SetFormat(FMOD_SOUND_FORMAT format) { m_Format = format; }
    FMOD_SOUND_FORMAT GetFormat() const
    {
        return IsKnownSoundFormat(m_Format) ? FMOD_SOUND_FORMAT(m_Format) : FMOD_SOUND_FORMAT_NONE;
    }
    bool IsUserPCM() const { return m_IsUserPCM; }
    /// Streams the clip from a region of a resource file (m_Stream 2), as a file read beside its
    /// streaming resource image gives; an empty path streams from the clip's own bytes again.
    void SetStreamedResource(const std::string& path, uint32_t offset, uint32_t size);
    const std::string& GetResourcePath() const { return m_ResourcePath; }

    void ReleaseSoundSystemObjects() override { ReleaseSounds(); }
    /// A clip that still holds its bytes (or is script-fed) loads again; one stored in a file is
    /// read again from it.
    void RestoreSoundSystemObjects() override;

    static FMOD_RESULT PCMReadCallback(FMOD::Sound* sound, void* data, unsigned int length);
    static FMOD_RESULT PCMSetPositionCallback(FMOD::Sound* sound, int subsound, unsigned int position,
                                              FMOD_TIMEUNIT type);

private:
    FMOD::Sound* CreateFMODSound();
    /// False, with the reason, for encoded bytes whose header does not fit them: a WAV file (by its
    /// type or its signature) that the data builder would refuse, or a typed clip without bytes.
    /// What the data builder warns of in a WAV file it takes is added to `warnings`.
    bool CheckEncodedData(std::string& reason, std::vector<std::string>& warnings) const;
    /// False, with the reason, for a sound no clip plays: no channels, or a rate outside
    /// kMinFileFrequency (1 for a script-fed clip) to kMaxFrequency.
    bool ReadFormatBack(std::string& reason);
    /// One warning with the clip's name and file for the header's faults the sound was read past:
    /// the check's, then the sound library's.
    void ReportHeaderWarnings(std::vector<std::string> warnings);
    /// Logs that the clip's bytes give no playable sound, and why.
    void ReportLoadFailure(const std::string& reason);
    void CachePCMCallbacks();
    /// Drops the download's back-reference to the clip and the clip's reference to it.
    void ReleaseDownload();

    int m_Format = 0;
    int m_Type = 0;
    bool m_3D = true;
    bool m_UseHardware = false;
    int m_Stream = kAudioDecompressOnLoad;
    dynamic_array<uint8_t> m_AudioData;

    int m_Frequency = 0;
    int m_Channels = 0;
    int m_BitsPerSample = 0;
    bool m_IsUserPCM = false;
    bool m_LoadFailed = false;
    /// The download feeding the clip (one reference held), whether the clip was made from one,
    /// whether it plays while the download runs, and whether its sound was made (0) or not (3).
    WWW* m_Download = nullptr;
    bool m_IsDownloadClip = false;
    bool m_StreamFromDownload = false;
    int m_LoadState = 3;
    /// The streaming resource file the clip plays from (empty: none), and its region there.
    std::string m_ResourcePath;
    uint32_t m_ResourceOffset = 0;
    uint32_t m_ResourceSize = 0;
    int m_UserLengthSamples = 0;
    bool m_UserStream = true;
    ScriptingRuntimeMethodPtr m_PCMReaderMethod = nullptr;
    ScriptingRuntimeMethodPtr m_PCMSetPositionMethod = nullptr;
    FMOD::Sound* m_Sound = nullptr;
    /// One (sound, channel) per concurrent playback of a stream.
    std::vector<std::pair<FMOD::Sound*, FMOD::Channel*>> m_StreamInstances;
};

template <class TransferFunction>
void AudioClip::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    const int kClipFieldFlags = 0x10;
    if constexpr (TransferFunction::kIsWriting)
    {
        if (IsCompactAudioTargetPlatform(transfer.GetTargetPlatform()))
        {
            uint32_t sampleCount = GetSampleCount();
            transfer.Transfer(sampleCount, "m_SampleCount");
            transfer.Transfer(m_3D, "m_3D", kClipFieldFlags);
            if (transfer.GetTargetPlatform() == kAudioCompactTargetPlatformB)
                transfer.Align();
            transfer.Transfer(m_AudioData, "m_AudioData");
            return;
        }
    }
    transfer.Transfer(m_Format, "m_Format", kClipFieldFlags);
    transfer.Transfer(m_Type, "m_Type", kClipFieldFlags);
    transfer.Transfer(m_3D, "m_3D", kClipFieldFlags);
    transfer.Transfer(m_UseHardware, "m_UseHardware", kClipFieldFlags);
    transfer.Align();
    transfer.Transfer(m_Stream, "m_Stream", kClipFieldFlags);
    bool streamedResource = false;
    if constexpr (TransferFunction::kIsReading)
    {
        auto& reader = transfer.GetCachedReader();
        streamedResource = m_Stream == kAudioStreamFromResource && reader.HasResourceImage(kStreamingResourceImage);
        m_ResourcePath.clear();
        m_ResourceOffset = m_ResourceSize = 0;
        if (streamedResource)
        {
            int32_t offset = 0, size = 0;
            transfer.Transfer(offset, "offset");
            transfer.Transfer(size, "size");
            StreamedResourceInfo info;
            reader.SetActiveResourceImage(kStreamingResourceImage);
            reader.GetStreamedResourceInfo(size_t(uint32_t(offset)), size_t(uint32_t(size)), info);
            reader.SetActiveResourceImage(kResourceImageNotActive);
            m_ResourcePath = info.path;
            m_ResourceOffset = uint32_t(offset);
            m_ResourceSize = uint32_t(size);
            m_AudioData.clear();
        }
    }
    else if constexpr (TransferFunction::kIsWriting)
    {
        streamedResource = m_Stream == kAudioStreamFromResource && !m_ResourcePath.empty();
        if (streamedResource)
        {
            int32_t offset = int32_t(m_ResourceOffset), size = int32_t(m_ResourceSize);
            transfer.Transfer(offset, "offset");
            transfer.Transfer(size, "size");
        }
    }
    if (!streamedResource)
        transfer.Transfer(m_AudioData, "m_AudioData");
    transfer.Align();
}

void RegisterClass_AudioClip();
