// Channel calls: each finds its system and voice from the handle under the system lock.
#include "Platform/FMOD/Channel.h"

#include <cmath>
#include <mutex>

#include "Platform/FMOD/System.h"

namespace FMOD {
namespace {
// Limit for either direction of play.
const float kMaxFrequency = 1000000.0f;
}

// Opens a channel call. It expands without a scope of its own, so system, channelLock and the
// voice stay available to the rest of the method and the lock is held until it returns. The
// channel's this pointer is only passed on as a handle to look up; no member is read through it.
// The system is found first because the mutex belongs to it. If either lookup fails, the method
// returns before its own argument checks.
#define CHANNEL_CALL(voice)                                          \
    System* system = SystemOfHandle(this);                           \
    if (system == nullptr)                                           \
        return FMOD_ERR_INVALID_HANDLE;                              \
    std::lock_guard<std::recursive_mutex> channelLock(system->m_Mutex); \
    Voice* voice = system->VoiceOf(this);                            \
    if (voice == nullptr)                                            \
        return FMOD_ERR_INVALID_HANDLE;

// A complete getter body, as it ends in a return. The first argument names the voice's field, the
// second is the caller's pointer. The handle is checked before the pointer, so a bad handle with a
// null pointer gives FMOD_ERR_INVALID_HANDLE.
#define CHANNEL_GET(field, out) \
    CHANNEL_CALL(voice);        \
    if ((out) == nullptr)       \
        return FMOD_ERR_INVALID_PARAM; \
    *(out) = voice->field;      \
    return FMOD_OK;

FMOD_RESULT Channel::stop()
{
    // The voice is looked up only to validate the handle; stopping goes by index.
    CHANNEL_CALL(voice);
    (void)voice;
    system->StopVoice(ChannelHandle::Index(this));
    return FMOD_OK;
}

FMOD_RESULT Channel::setPaused(bool paused)
{
    CHANNEL_CALL(voice);
    voice->paused = paused;
    return FMOD_OK;
}

FMOD_RESULT Channel::getPaused(bool* paused) { CHANNEL_GET(paused, paused); }

// Unlike the other getters, this checks the pointer first and writes false before the handle
// lookup, so a caller that ignores the error for a handle no longer valid still reads "not
// playing".
FMOD_RESULT Channel::isPlaying(bool* isplaying)
{
    if (isplaying == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *isplaying = false;
    CHANNEL_CALL(voice);
    *isplaying = !voice->finished;
    return FMOD_OK;
}

FMOD_RESULT Channel::isVirtual(bool* isvirtual) { CHANNEL_GET(isVirtual, isvirtual); }

FMOD_RESULT Channel::setVolume(float volume)
{
    CHANNEL_CALL(voice);
    // Tested before the clamp, because fmax returns its other argument for a NaN and would turn it
    // into volume 0 without an error.
    if (!std::isfinite(volume))
        return FMOD_ERR_INVALID_PARAM;
    // Only the lower end is limited: -0.5 becomes 0, while 1.5 is kept.
    voice->volume = std::fmax(volume, 0.0f);
    return FMOD_OK;
}

FMOD_RESULT Channel::getVolume(float* volume) { CHANNEL_GET(volume, volume); }

FMOD_RESULT Channel::setFrequency(float frequency)
{
    // Values out of range are clamped, not refused: 2000000 is stored as 1000000 and -2000000 as
    // -1000000. Only infinities and NaN are errors.
    CHANNEL_CALL(voice);
    if (!std::isfinite(frequency))
        return FMOD_ERR_INVALID_PARAM;
    // A negative frequency plays the sound backwards.
    voice->frequency = std::fmin(std::fmax(frequency, -kMaxFrequency), kMaxFrequency);
    return FMOD_OK;
}

FMOD_RESULT Channel::getFrequency(float* frequency) { CHANNEL_GET(frequency, frequency); }

FMOD_RESULT Channel::setPan(float pan)
{
    CHANNEL_CALL(voice);
    if (!std::isfinite(pan))
        return FMOD_ERR_INVALID_PARAM;
    // -1 and 1 are the ends of the range; 3 is stored as 1.
    voice->pan = std::fmin(std::fmax(pan, -1.0f), 1.0f);
    return FMOD_OK;
}

FMOD_RESULT Channel::getPan(float* pan) { CHANNEL_GET(pan, pan); }

FMOD_RESULT Channel::setMute(bool mute)
{
    CHANNEL_CALL(voice);
    voice->mute = mute;
    return FMOD_OK;
}

FMOD_RESULT Channel::getMute(bool* mute) { CHANNEL_GET(mute, mute); }

FMOD_RESULT Channel::setPriority(int priority)
{
    CHANNEL_CALL(voice);
    // Out of range is an error here, not clamped, and the old priority stays. Both 0 and 256 are
    // accepted.
    if (priority < 0 || priority > 256)
        return FMOD_ERR_INVALID_PARAM;
    voice->priority = priority;
    return FMOD_OK;
}

FMOD_RESULT Channel::getPriority(int* priority) { CHANNEL_GET(priority, priority); }

// The voice's position is fixed point: whole frames in the upper 32 bits, the fraction of a frame
// in the lower 32.
FMOD_RESULT Channel::setPosition(unsigned int position, FMOD_TIMEUNIT postype)
{
    CHANNEL_CALL(voice);
    uint64_t frame = 0;
    const float rate = voice->sound != nullptr ? voice->sound->m_Frequency : 0.0f;
    switch (postype)
    {
    case FMOD_TIMEUNIT_PCM: frame = position; break;
    // At a rate of 44100, 500 ms is 500 x 44100 / 1000 = frame 22050. The rate is the sound's own,
    // not the channel's current frequency, so a pitch change doesn't move the result. With no
    // sound the rate is 0 and any time gives frame 0.
    case FMOD_TIMEUNIT_MS: frame = uint64_t(double(position) * double(rate) / 1000.0); break;
    default: return FMOD_ERR_INVALID_PARAM;
    }
    // The frame just past the last one, equal to the length, is accepted. Nothing has been stored
    // yet, so a refused position leaves the voice where it was.
    if (voice->sound != nullptr && frame > voice->sound->m_LengthFrames)
        return FMOD_ERR_INVALID_POSITION;
    // The shift also clears the fraction, so play resumes exactly on a frame.
    voice->position = frame << 32;
    return FMOD_OK;
}

FMOD_RESULT Channel::getPosition(unsigned int* position, FMOD_TIMEUNIT postype)
{
    CHANNEL_CALL(voice);
    if (position == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    // Drops the fraction, so the frame is rounded down.
    const uint64_t frame = voice->position >> 32;
    const float rate = voice->sound != nullptr ? voice->sound->m_Frequency : 0.0f;
    switch (postype)
    {
    case FMOD_TIMEUNIT_PCM: *position = unsigned(frame); return FMOD_OK;
    // The reverse of setPosition: frame 22050 at 44100 gives 500 ms. The test on the rate avoids
    // dividing by zero when there is no sound.
    case FMOD_TIMEUNIT_MS: *position = rate > 0 ? unsigned(double(frame) * 1000.0 / double(rate)) : 0; return FMOD_OK;
    default: return FMOD_ERR_INVALID_PARAM;
    }
}

FMOD_RESULT Channel::setDelay(FMOD_DELAYTYPE delaytype, unsigned int delayhi, unsigned int delaylo)
{
    CHANNEL_CALL(voice);
    // Joins the halves into one 64-bit clock value: high 1 and low 5 give 4294967301. The high
    // half is widened before the shift, which would otherwise overflow 32 bits.
    const uint64_t clock = (uint64_t(delayhi) << 32) | delaylo;
    switch (delaytype)
    {
    case FMOD_DELAYTYPE_DSPCLOCK_START:
        // A clock of 0 removes the delay, so 0 itself can't be set as a start or end time.
        voice->hasStartClock = clock != 0;
        voice->startClock = clock;
        return FMOD_OK;
    case FMOD_DELAYTYPE_DSPCLOCK_END:
        voice->hasEndClock = clock != 0;
        voice->endClock = clock;
        return FMOD_OK;
    default: return FMOD_ERR_UNSUPPORTED;
    }
}

FMOD_RESULT Channel::getDelay(FMOD_DELAYTYPE delaytype, unsigned int* delayhi, unsigned int* delaylo)
{
    CHANNEL_CALL(voice);
    if (delayhi == nullptr || delaylo == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    // A delay that isn't set reads as 0, the same value that clears it in setDelay, so the result
    // can be passed back unchanged.
    uint64_t clock = 0;
    if (delaytype == FMOD_DELAYTYPE_DSPCLOCK_START)
        clock = voice->hasStartClock ? voice->startClock : 0;
    else if (delaytype == FMOD_DELAYTYPE_DSPCLOCK_END)
        clock = voice->hasEndClock ? voice->endClock : 0;
    else
        return FMOD_ERR_UNSUPPORTED;
    *delayhi = unsigned(clock >> 32);
    *delaylo = unsigned(clock & 0xFFFFFFFFu);
    return FMOD_OK;
}

FMOD_RESULT Channel::setChannelGroup(ChannelGroup* group)
{
    CHANNEL_CALL(voice);
    // A group of another system is refused: the lock held here is only this system's.
    if (group != nullptr && group->m_System != system)
        return FMOD_ERR_INVALID_PARAM;
    // Null means back to the master group, not to no group.
    voice->group = group != nullptr ? group : system->m_Master;
    return FMOD_OK;
}

FMOD_RESULT Channel::getChannelGroup(ChannelGroup** group) { CHANNEL_GET(group, group); }

// The loop, dimension and rolloff bits are three separate choices. Each is replaced as a whole,
// and only if the new mode has a bit from it: a mode with just a loop bit leaves the other two as
// they were. Bits outside the three masks are ignored.
FMOD_RESULT Channel::setMode(FMOD_MODE mode)
{
    CHANNEL_CALL(voice);
    if ((mode & FMOD_LOOP_MASK) != 0)
        voice->mode = (voice->mode & ~FMOD_LOOP_MASK) | (mode & FMOD_LOOP_MASK);
    if ((mode & FMOD_DIMENSION_MASK) != 0)
        voice->mode = (voice->mode & ~FMOD_DIMENSION_MASK) | (mode & FMOD_DIMENSION_MASK);
    if ((mode & FMOD_ROLLOFF_MASK) != 0)
        voice->mode = (voice->mode & ~FMOD_ROLLOFF_MASK) | (mode & FMOD_ROLLOFF_MASK);
    return FMOD_OK;
}

FMOD_RESULT Channel::getMode(FMOD_MODE* mode) { CHANNEL_GET(mode, mode); }

FMOD_RESULT Channel::setUserData(void* userdata)
{
    CHANNEL_CALL(voice);
    voice->userData = userdata;
    return FMOD_OK;
}

FMOD_RESULT Channel::getUserData(void** userdata) { CHANNEL_GET(userData, userdata); }

FMOD_RESULT Channel::getCurrentSound(Sound** sound) { CHANNEL_GET(sound, sound); }

// The index comes from the handle itself; the voice lookup only makes sure that the handle is
// still valid.
FMOD_RESULT Channel::getIndex(int* index)
{
    CHANNEL_CALL(voice);
    (void)voice;
    if (index == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *index = ChannelHandle::Index(this);
    return FMOD_OK;
}

FMOD_RESULT Channel::setReverbProperties(const FMOD_REVERB_CHANNELPROPERTIES* properties)
{
    CHANNEL_CALL(voice);
    if (properties == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    // Copied whole, so the caller's structure needn't outlive the call.
    voice->reverb = *properties;
    return FMOD_OK;
}

FMOD_RESULT Channel::getReverbProperties(FMOD_REVERB_CHANNELPROPERTIES* properties)
{
    CHANNEL_GET(reverb, properties);
}

// Either pointer may be null, which leaves that value unchanged; get3DAttributes likewise skips a
// null one.
FMOD_RESULT Channel::set3DAttributes(const FMOD_VECTOR* position, const FMOD_VECTOR* velocity)
{
    CHANNEL_CALL(voice);
    if (position != nullptr)
        voice->position3D = *position;
    if (velocity != nullptr)
        voice->velocity3D = *velocity;
    return FMOD_OK;
}

FMOD_RESULT Channel::get3DAttributes(FMOD_VECTOR* position, FMOD_VECTOR* velocity)
{
    CHANNEL_CALL(voice);
    if (position != nullptr)
        *position = voice->position3D;
    if (velocity != nullptr)
        *velocity = voice->velocity3D;
    return FMOD_OK;
}

FMOD_RESULT Channel::set3DMinMaxDistance(float mindistance, float maxdistance)
{
    CHANNEL_CALL(voice);
    // Written as negated comparisons so that NaN is refused too, since any comparison with it is
    // false. Equal distances are accepted.
    if (!(mindistance >= 0) || !(maxdistance >= mindistance))
        return FMOD_ERR_INVALID_PARAM;
    voice->minDistance = mindistance;
    voice->maxDistance = maxdistance;
    return FMOD_OK;
}

FMOD_RESULT Channel::get3DMinMaxDistance(float* mindistance, float* maxdistance)
{
    CHANNEL_CALL(voice);
    // A null pointer skips that value and isn't an error, unlike in the getters for a single
    // value.
    if (mindistance != nullptr)
        *mindistance = voice->minDistance;
    if (maxdistance != nullptr)
        *maxdistance = voice->maxDistance;
    return FMOD_OK;
}

FMOD_RESULT Channel::set3DConeSettings(float insideconeangle, float outsideconeangle, float outsidevolume)
{
    CHANNEL_CALL(voice);
    // All three are checked before any is stored, so a refused call changes nothing. An inside
    // angle of 90 with an outside angle of 60 is refused; equal angles pass.
    if (!(insideconeangle >= 0) || !(outsideconeangle >= insideconeangle) || !(outsidevolume >= 0 && outsidevolume <= 1))
        return FMOD_ERR_INVALID_PARAM;
    voice->coneInside = insideconeangle;
    voice->coneOutside = outsideconeangle;
    voice->coneOutsideVolume = outsidevolume;
    return FMOD_OK;
}

FMOD_RESULT Channel::set3DConeOrientation(FMOD_VECTOR* orientation)
{
    CHANNEL_CALL(voice);
    if (orientation == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    // Stored as given, without normalising its length.
    voice->coneOrientation = *orientation;
    return FMOD_OK;
}

FMOD_RESULT Channel::set3DSpread(float angle)
{
    CHANNEL_CALL(voice);
    // Both ends are allowed; the negated form again refuses NaN.
    if (!(angle >= 0 && angle <= 360))
        return FMOD_ERR_INVALID_PARAM;
    voice->spread = angle;
    return FMOD_OK;
}

FMOD_RESULT Channel::set3DPanLevel(float level)
{
    CHANNEL_CALL(voice);
    // Refused outside 0 to 1, where setPan would clamp.
    if (!(level >= 0 && level <= 1))
        return FMOD_ERR_INVALID_PARAM;
    voice->panLevel3D = level;
    return FMOD_OK;
}

FMOD_RESULT Channel::set3DDopplerLevel(float level)
{
    CHANNEL_CALL(voice);
    // The same check with an upper end of 5; a refused level leaves the old one in place.
    if (!(level >= 0 && level <= 5))
        return FMOD_ERR_INVALID_PARAM;
    voice->dopplerLevel = level;
    return FMOD_OK;
}
}  // namespace FMOD
