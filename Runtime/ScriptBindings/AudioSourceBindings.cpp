// The internal calls of the managed AudioSource. Every call converts its self with
// ScriptingObjectToObjectRef (a null or destroyed object raises the empty null-reference
// exception and the call returns at once), except where noted.
#include "Runtime/ScriptBindings/AudioSourceBindings.h"

#include <cmath>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/ScriptBindings/InternalCalls.h"

namespace {

/// The delay of the deprecated Play argument counts samples at this rate.
const double kLegacyDelaySampleRate = 44100.0;

// Logs a warning with the source behind self as its context object. It uses the plain conversion,
// not the raising one, so the warning adds no null-reference exception of its own. __LINE__
// expands inside this helper, so the warnings of all its callers carry the same line number.
void WarnWithSource(const char* message, MonoObject* self)
{
    ReportLogMessage(message, 0, "", __LINE__, kLogModeScriptWarning, ScriptingObjectToObject<AudioSource>(self));
}

// Self comes back with null after raising, so native code keeps running and must test the pointer
// before using it. The 0 returned then only accompanies the exception; a source can also really
// have volume 0.
float AudioSource_get_volume(MonoObject* self)
{
    AudioSource* source = Self<AudioSource>(self);
    return source != nullptr ? source->GetVolume() : 0.0f;
}

void AudioSource_set_volume(MonoObject* self, float value)
{
    if (AudioSource* source = Self<AudioSource>(self))
        source->SetVolume(value);
}

float AudioSource_get_pitch(MonoObject* self)
{
    AudioSource* source = Self<AudioSource>(self);
    return source != nullptr ? source->GetPitch() : 0.0f;
}

// Infinity and NaN are refused with a warning and the source keeps its present pitch. Finite
// values, negative and zero included, go on to SetPitch, so any limit on them has to be applied
// there.
void AudioSource_set_pitch(MonoObject* self, float value)
{
    // Both tests run before self is converted, so a non-finite value on a null self ends in the
    // warning and does not reach the raising conversion.
    if (std::isinf(value))
    {
        WarnWithSource("Attempt to set pitch to infinite value from script ignored!", self);
        return;
    }
    if (std::isnan(value))
    {
        WarnWithSource("Attempt to set pitch to NaN value from script ignored!", self);
        return;
    }
    if (AudioSource* source = Self<AudioSource>(self))
        source->SetPitch(value);
}

MonoObject* AudioSource_get_clip(MonoObject* self)
{
    AudioSource* source = Self<AudioSource>(self);
    return source != nullptr ? GetScriptingWrapperForObject(source->GetAudioClip()) : nullptr;
}

// Only self goes through the raising conversion. The clip takes the plain one and its result is
// passed on untested, so SetAudioClip must cope with a null clip.
void AudioSource_set_clip(MonoObject* self, MonoObject* value)
{
    if (AudioSource* source = Self<AudioSource>(self))
        source->SetAudioClip(ScriptingObjectToObject<AudioClip>(value));
}

// Turns a delay in samples into seconds and passes it on negated: 22050 samples become -0.5 and
// 44100 become -1.0. No delay gives -0.0, which compares equal to 0. SetAudioClip and the other
// calls need no such step, so keep the sign here in line with what AudioSource::Play expects.
void AudioSource_Play(MonoObject* self, uint64_t delay)
{
    // The warning does not stop playback: the deprecated delay is still honoured below.
    if (delay != 0)
        WarnWithSource("Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!", self);
    if (AudioSource* source = Self<AudioSource>(self))
        source->Play(-(double(delay) / kLegacyDelaySampleRate));
}

void AudioSource_Stop(MonoObject* self)
{
    if (AudioSource* source = Self<AudioSource>(self))
        source->Stop(true);
}

void AudioSource_INTERNAL_CALL_Pause(MonoObject* self)
{
    if (AudioSource* source = Self<AudioSource>(self))
        source->Pause();
}

// A null or destroyed self reads as not playing, since the short-circuit keeps IsPlaying from
// being called on a null pointer.
MonoBoolean AudioSource_get_isPlaying(MonoObject* self)
{
    AudioSource* source = Self<AudioSource>(self);
    return source != nullptr && source->IsPlaying();
}

// Plays the clip through the source without assigning it as the source's clip here; the volume
// scale is passed on unchecked.
void AudioSource_PlayOneShot(MonoObject* self, MonoObject* clip, float volumeScale)
{
    AudioSource* source = Self<AudioSource>(self);
    if (source == nullptr)
        return;
    // A null clip is skipped silently: the plain conversion is used and the call simply does
    // nothing. The test must stay, because the clip is dereferenced to be passed on.
    if (AudioClip* native = ScriptingObjectToObject<AudioClip>(clip))
        source->PlayOneShot(*native, volumeScale);
}

MonoBoolean AudioSource_get_loop(MonoObject* self)
{
    AudioSource* source = Self<AudioSource>(self);
    return source != nullptr && source->GetLoop();
}

// MonoBoolean is an integer type, so comparing with 0 makes any non-zero value count as true.
void AudioSource_set_loop(MonoObject* self, MonoBoolean value)
{
    if (AudioSource* source = Self<AudioSource>(self))
        source->SetLoop(value != 0);
}

float AudioSource_get_minDistance(MonoObject* self)
{
    AudioSource* source = Self<AudioSource>(self);
    return source != nullptr ? source->GetMinDistance() : 0.0f;
}

void AudioSource_set_minDistance(MonoObject* self, float value)
{
    if (AudioSource* source = Self<AudioSource>(self))
        source->SetMinDistance(value);
}

float AudioSource_get_maxDistance(MonoObject* self)
{
    AudioSource* source = Self<AudioSource>(self);
    return source != nullptr ? source->GetMaxDistance() : 0.0f;
}

void AudioSource_set_maxDistance(MonoObject* self, float value)
{
    if (AudioSource* source = Self<AudioSource>(self))
        source->SetMaxDistance(value);
}

// The mode crosses as a plain int in both directions, with no range check in the getter or the
// setter. A failed self gives 0.
int AudioSource_get_rolloffMode(MonoObject* self)
{
    AudioSource* source = Self<AudioSource>(self);
    return source != nullptr ? source->GetRolloffMode() : 0;
}

void AudioSource_set_rolloffMode(MonoObject* self, int value)
{
    if (AudioSource* source = Self<AudioSource>(self))
        source->SetRolloffMode(value);
}

}  // namespace

// Each string must match the managed class and method name exactly. The cast to const void* drops
// the function's type, so the compiler cannot notice a parameter list that differs from the
// managed declaration; change both sides together.
void RegisterAudioSourceBindings()
{
    Add("OrvelEngine.AudioSource::get_volume", reinterpret_cast<const void*>(&AudioSource_get_volume));
    Add("OrvelEngine.AudioSource::set_volume", reinterpret_cast<const void*>(&AudioSource_set_volume));
    Add("OrvelEngine.AudioSource::set_pitch", reinterpret_cast<const void*>(&AudioSource_set_pitch));
    Add("OrvelEngine.AudioSource::get_clip", reinterpret_cast<const void*>(&AudioSource_get_clip));
    Add("OrvelEngine.AudioSource::set_clip", reinterpret_cast<const void*>(&AudioSource_set_clip));
    Add("OrvelEngine.AudioSource::Play", reinterpret_cast<const void*>(&AudioSource_Play));
    Add("OrvelEngine.AudioSource::Stop", reinterpret_cast<const void*>(&AudioSource_Stop));
    Add("OrvelEngine.AudioSource::INTERNAL_CALL_Pause", reinterpret_cast<const void*>(&AudioSource_INTERNAL_CALL_Pause));
    Add("OrvelEngine.AudioSource::get_isPlaying", reinterpret_cast<const void*>(&AudioSource_get_isPlaying));
    Add("OrvelEngine.AudioSource::PlayOneShot", reinterpret_cast<const void*>(&AudioSource_PlayOneShot));
    Add("OrvelEngine.AudioSource::set_loop", reinterpret_cast<const void*>(&AudioSource_set_loop));
    // The getters and 3D settings the managed properties pair with the calls above.
    Add("OrvelEngine.AudioSource::get_pitch", reinterpret_cast<const void*>(&AudioSource_get_pitch));
    Add("OrvelEngine.AudioSource::get_loop", reinterpret_cast<const void*>(&AudioSource_get_loop));
    Add("OrvelEngine.AudioSource::get_minDistance", reinterpret_cast<const void*>(&AudioSource_get_minDistance));
    Add("OrvelEngine.AudioSource::set_minDistance", reinterpret_cast<const void*>(&AudioSource_set_minDistance));
    Add("OrvelEngine.AudioSource::get_maxDistance", reinterpret_cast<const void*>(&AudioSource_get_maxDistance));
    Add("OrvelEngine.AudioSource::set_maxDistance", reinterpret_cast<const void*>(&AudioSource_set_maxDistance));
    // The two rolloff calls are registered with an INTERNAL_ prefix that the native function names
    // lack, so the string cannot be derived from the function name.
    Add("OrvelEngine.AudioSource::INTERNAL_get_rolloffMode", reinterpret_cast<const void*>(&AudioSource_get_rolloffMode));
    Add("OrvelEngine.AudioSource::INTERNAL_set_rolloffMode", reinterpret_cast<const void*>(&AudioSource_set_rolloffMode));
}
