// The internal calls of the managed AudioClip. Every call converts its self with
// ScriptingObjectToObjectRef (a null or destroyed object raises the empty null-reference
// exception and the call returns at once), except where noted.
#include "Runtime/ScriptBindings/AudioClipBindings.h"

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/ScriptBindings/InternalCalls.h"

namespace {

// Gives scripts the properties and sample data of a native AudioClip and lets them create one from
// code. The getters resolve the wrapper through Self and answer 0 or false when it yields no clip.
// GetData and SetData copy floats between the clip and a managed array, with array lengths counted
// in floats but offsets and amounts in frames, one sample for each channel. A clip made by a
// script takes two calls: Construct_Internal produces the object and its wrapper, Init_Internal
// then gives it its name, size and format.
float AudioClip_get_length(MonoObject* self)
{
    AudioClip* clip = Self<AudioClip>(self);
    return clip != nullptr ? clip->GetLengthSeconds() : 0.0f;
}

int AudioClip_get_samples(MonoObject* self)
{
    AudioClip* clip = Self<AudioClip>(self);
    return clip != nullptr ? int(clip->GetSampleCount()) : 0;
}

int AudioClip_get_channels(MonoObject* self)
{
    AudioClip* clip = Self<AudioClip>(self);
    return clip != nullptr ? clip->GetChannelCount() : 0;
}

int AudioClip_get_frequency(MonoObject* self)
{
    AudioClip* clip = Self<AudioClip>(self);
    return clip != nullptr ? clip->GetFrequency() : 0;
}

MonoBoolean AudioClip_get_isReadyToPlay(MonoObject* self)
{
    AudioClip* clip = Self<AudioClip>(self);
    return clip != nullptr && clip->IsReadyToPlay();
}

void AudioClip_GetData(MonoObject* self, MonoArray* data, int offsetSamples)
{
    AudioClip* clip = Self<AudioClip>(self);
    if (clip == nullptr)
        return;
    // A null array counts as length 0, so it leads to the quiet return below and not to an error.
    const int length = GetScriptingArraySizeOrZero(data);
    const int channels = clip->GetChannelCount();
    // A clip without sound has no channels: it reads nothing.
    const int frames = channels > 0 ? length / channels : 0;
    // The division rounds down: 1001 floats for a stereo clip give 500 frames and the last float
    // is left untouched. An array shorter than one frame gives 0.
    if (frames == 0)
        return;
    // Both sides are widened to 64 bits, so the comparison is not upset by the types' signs or
    // widths. A clip of 100 samples accepts offsets 0 to 99. A bad offset is only logged here,
    // while SetData raises an exception.
    if (offsetSamples < 0 || int64_t(offsetSamples) >= int64_t(clip->GetSampleCount()))
    {
        ErrorStringObject("AudioClip.GetData failed; invalid offsetSamples", clip);
        return;
    }
    // The clip writes straight into the managed array's storage, with no buffer between.
    clip->GetData(static_cast<float*>(GetScriptingArrayElementAddress(data, 0, sizeof(float))), frames, offsetSamples);
}

void AudioClip_SetData(MonoObject* self, MonoArray* data, int offsetSamples)
{
    // Needs no clip, so it comes first: a negative offset raises the argument exception even when
    // self is null or destroyed.
    if (offsetSamples < 0)
    {
        RaiseArgumentException("AudioClip.SetData failed; invalid offsetSamples");
        return;
    }
    AudioClip* clip = Self<AudioClip>(self);
    if (clip == nullptr)
        return;
    if (int64_t(offsetSamples) >= int64_t(clip->GetSampleCount()))
    {
        RaiseArgumentException("AudioClip.SetData failed; invalid offsetSamples");
        return;
    }
    const int length = GetScriptingArraySizeOrZero(data);
    // Unlike GetData, a null or empty array is an error here.
    if (length == 0)
    {
        RaiseArgumentException("AudioClip.SetData failed; invalid data");
        return;
    }
    const int channels = clip->GetChannelCount();
    // Guards the division below against a clip without channels.
    if (channels <= 0)
        return;
    clip->SetData(static_cast<const float*>(GetScriptingArrayElementAddress(data, 0, sizeof(float))), length / channels,
                  offsetSamples);
}

MonoObject* AudioClip_Construct_Internal()
{
    AudioClip* clip = static_cast<AudioClip*>(Object::Produce(AudioClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    if (clip == nullptr)
        return nullptr;
    // Reset comes before the awake step, and both before the wrapper is made, so scripts never
    // receive a clip that has not been through them.
    clip->Reset();
    clip->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return GetScriptingWrapperForObject(clip);
}

void AudioClip_Init_Internal(MonoObject* self, MonoString* name, int lengthSamples, int channels, int frequency,
                             MonoBoolean threeD, MonoBoolean stream)
{
    AudioClip* clip = Self<AudioClip>(self);
    if (clip == nullptr)
        return;
    // The converted name is a temporary that lives to the end of this whole statement, so its
    // pointer stays valid during InitUserPCM. A null name becomes an empty one.
    clip->InitUserPCM(name != nullptr ? ConvertScriptingStringToUtf8(name).c_str() : "", lengthSamples, channels,
                      frequency, threeD != 0, stream != 0);
}

}  // namespace

void RegisterAudioClipBindings()
{
    Add("OrvelEngine.AudioClip::get_length", reinterpret_cast<const void*>(&AudioClip_get_length));
    Add("OrvelEngine.AudioClip::get_samples", reinterpret_cast<const void*>(&AudioClip_get_samples));
    Add("OrvelEngine.AudioClip::get_channels", reinterpret_cast<const void*>(&AudioClip_get_channels));
    Add("OrvelEngine.AudioClip::get_frequency", reinterpret_cast<const void*>(&AudioClip_get_frequency));
    Add("OrvelEngine.AudioClip::get_isReadyToPlay", reinterpret_cast<const void*>(&AudioClip_get_isReadyToPlay));
    Add("OrvelEngine.AudioClip::GetData", reinterpret_cast<const void*>(&AudioClip_GetData));
    Add("OrvelEngine.AudioClip::SetData", reinterpret_cast<const void*>(&AudioClip_SetData));
    // The only entry whose function takes no self, as the native clip does not exist yet.
    Add("OrvelEngine.AudioClip::Construct_Internal", reinterpret_cast<const void*>(&AudioClip_Construct_Internal));
    Add("OrvelEngine.AudioClip::Init_Internal", reinterpret_cast<const void*>(&AudioClip_Init_Internal));
}
