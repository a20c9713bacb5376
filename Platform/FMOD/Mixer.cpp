// The software mixer: which channels get a real voice, the walk of the channel-group tree, the
// resampling read of each channel with sample-accurate start and end clocks, the reverb sends.
#include "Platform/FMOD/System.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Platform/FMOD/DSPEffects.h"

namespace FMOD {
namespace {
// Mixes the output one block at a time. MixBlock ranks the sounding voices, then walks the group
// tree from the master: each group sums its voices and children into a buffer, runs its DSPs and
// adds the result to its parent. Voices that lose the ranking only have their read position moved
// on, so they can become audible again at the right place. The reverb is added after the walk,
// finished voices are stopped, and the clock advances last because start and end times are
// measured from the block's first frame. Read positions are 32.32 fixed point, with whole source
// frames in the upper half.
const uint64_t kFixedOne = uint64_t(1) << 32;

/// The read step per output frame (32.32 frames) at a channel's frequency; `reverse` when the
/// frequency is negative and so the channel reads towards the sound's start.
uint64_t ReadStep(const Voice& voice, int outputRate, bool& reverse)
{
    const float frequency = voice.frequency * ((voice.mode & FMOD_3D) != 0 ? voice.doppler : 1.0f);
    // A 22050 Hz sound at a 44100 Hz output gives half a frame per output frame, 2147483648 in
    // 32.32.
    const double step = double(frequency) / double(outputRate) * double(kFixedOne);
    const uint64_t size = uint64_t(std::fabs(step));
    // A negative frequency too small to make a step counts as forward, because the backward loop
    // in MixVoice divides by the step.
    reverse = step < 0.0 && size > 0;
    return size;
}

/// Moves a read position `amount` (32.32 frames) towards the start: past the start a looping
/// sound reads on from its end, any other stops there (false).
bool StepBack(uint64_t& position, uint64_t amount, uint64_t length, bool loop)
{
    // Landing exactly on 0 still counts as inside the sound, since frame 0 has yet to be read.
    if (amount <= position)
    {
        position -= amount;
        return true;
    }
    if (!loop || length == 0)
    {
        position = 0;
        return false;
    }
    const uint64_t span = length << 32;
    // The remainder covers steps longer than the whole sound. With a length of 100 frames, going 5
    // back from 2 leaves 3 under the start and gives 97. A remainder of 0 must become 0, as the
    // span itself would lie one frame past the end.
    const uint64_t under = (amount - position) % span;
    position = under == 0 ? 0 : span - under;
    return true;
}

/// How many of `remaining` output frames fit a scratch of `capacity` source frames at the step
/// (two frames more for the interpolation); at least one.
unsigned int FittingRun(unsigned int remaining, uint64_t step, size_t capacity)
{
    // With a zero step every output frame reads the same source position, so all of them fit, and
    // the division below is avoided.
    if (step == 0)
        return remaining;
    // The capacity must be at least 2, as the subtraction is unsigned. With 1026 frames and a step
    // of 2.0, 512 output frames fit. The minimum of one keeps the caller's loop moving even at a
    // huge step.
    const uint64_t fitting = (uint64_t(capacity - 2) << 32) / step;
    return fitting < remaining ? unsigned(std::max<uint64_t>(fitting, 1)) : remaining;
}

/// One output frame interpolated at `at` from fetched frames whose first is frame `first`.
void ReadFrame(const float* source, uint64_t first, uint64_t at, size_t sourceChannels, int signalChannels, float* out)
{
    // The position must not lie before the first fetched frame, and the frame after it must be
    // fetched too. With first 10 and a position of 12.25, local is 2 and t is 0.25, so samples 1.0
    // and 2.0 give 1.25.
    const size_t local = size_t((at >> 32) - first);
    const float t = float(double(at & 0xFFFFFFFFu) / double(kFixedOne));
    for (int c = 0; c < signalChannels; ++c)
    {
        const float a = source[local * sourceChannels + size_t(c)];
        const float b = source[(local + 1) * sourceChannels + size_t(c)];
        out[c] = t == 0.0f ? a : a + (b - a) * t;
    }
}
}  // namespace

// Multiplies the volumes up to the root, for ranking voices by loudness. The mix must not apply
// this product as well, because MixGroup already scales each group on its way into its parent.
float System::EffectiveGroupVolume(const ChannelGroup* group) const
{
    float volume = 1.0f;
    for (; group != nullptr; group = group->m_Parent)
        volume *= group->m_Mute ? 0.0f : group->m_Volume;
    return volume;
}

// One paused group anywhere above silences everything below it; a null group is never paused.
bool System::GroupChainPaused(const ChannelGroup* group) const
{
    for (; group != nullptr; group = group->m_Parent)
    {
        if (group->m_Paused)
            return true;
    }
    return false;
}

// Tells MixBlock whether the thread hooks are needed. It ignores paused groups and virtual voices,
// so it can answer true for a block that ends up making no callback.
bool System::BlockRunsCallbacks() const
{
    for (const DSP* dsp : m_DSPs)
    {
        if (dsp->m_Description.read != nullptr && (dsp->m_Owner != nullptr))
            return true;
    }
    for (const Voice& voice : m_Voices)
    {
        if (!voice.inUse || voice.paused)
            continue;
        if (voice.dsp != nullptr && voice.dsp->m_Description.read != nullptr)
            return true;
        if (voice.sound != nullptr && voice.sound->m_PCMRead != nullptr && voice.sound->IsStream())
            return true;
    }
    return false;
}

void System::ChooseRealVoices()
{
    // Channels that sound this block compete for the real voices: the most important first
    // (lowest priority value), then the loudest, then the oldest.
    std::vector<int>& sounding = m_Sounding;
    // The list is a member so that its storage is reused from block to block.
    sounding.clear();
    sounding.reserve(m_Voices.size());
    for (size_t i = 0; i < m_Voices.size(); ++i)
    {
        Voice& voice = m_Voices[i];
        // Cleared for every voice, so one that is paused or stopped does not keep last block's
        // virtual state.
        voice.isVirtual = false;
        if (!voice.inUse)
            continue;
        // The pan level blends the distance gain in: a gain3D of 0.5 at level 0.5 gives 0.75.
        // MixVoice uses the same formula, so the ranking matches what is heard.
        const float gain3D = (voice.mode & FMOD_3D) != 0 ? 1.0f + (voice.gain3D - 1.0f) * voice.panLevel3D : 1.0f;
        voice.audibility = (voice.mute ? 0.0f : voice.volume) * gain3D * EffectiveGroupVolume(voice.group);
        if (!voice.paused && !GroupChainPaused(voice.group))
            sounding.push_back(int(i));
    }
    std::stable_sort(sounding.begin(), sounding.end(), [this](int a, int b) {
        const Voice& va = m_Voices[size_t(a)];
        const Voice& vb = m_Voices[size_t(b)];
        if (va.priority != vb.priority)
            return va.priority < vb.priority;
        if (va.audibility != vb.audibility)
            return va.audibility > vb.audibility;
        return va.playOrder < vb.playOrder;
    });
    m_Stats.realChannels = 0;
    m_Stats.virtualChannels = 0;
    for (size_t rank = 0; rank < sounding.size(); ++rank)
    {
        // With 32 software channels, ranks 0 to 31 are real and rank 32 is the first virtual one.
        const bool isVirtual = int(rank) >= m_SoftwareChannels;
        m_Voices[size_t(sounding[rank])].isVirtual = isVirtual;
        ++(isVirtual ? m_Stats.virtualChannels : m_Stats.realChannels);
    }
}

void System::MixBlock(float* output, unsigned int frames)
{
    const int channels = OutputChannelCount();
    // Decided once and kept, so that the leave hook pairs with the enter hook even if the voices
    // that needed them stop during the block.
    const bool hooks = m_HookEnter != nullptr && BlockRunsCallbacks();
    if (hooks)
        m_HookEnter(m_HookUserData);

    // Must come before MixGroup and the virtual pass, which both go by isVirtual.
    ChooseRealVoices();
    // The voices add their sends to this buffer, so last block's signal has to be cleared first.
    std::fill(m_ReverbInput.Data(), m_ReverbInput.Data() + size_t(frames) * size_t(channels), 0.0f);
    m_ReverbSendsThisBlock = false;
    MixGroup(m_Master, output, frames, 0);

    for (Voice& voice : m_Voices)
    {
        if (voice.inUse && voice.isVirtual)
            AdvanceVirtualVoice(voice, frames);
    }

    // The reverb unit takes the properties of the active 3D reverb that weighs most at the listener.
    const Reverb* strongest = nullptr;
    float weight = 0.0f;
    for (const Reverb* reverb : m_Reverbs)
    {
        const float w = reverb->m_Active ? reverb->WeightAt(m_ListenerPosition) : 0.0f;
        // The strict comparison from 0 leaves out reverbs that are inactive or out of range, and
        // on a tie the earlier one wins. Reverbs are not blended: of weights 0.3 and 0.7, only the
        // second one's properties are used.
        if (w > weight)
        {
            weight = w;
            strongest = reverb;
        }
    }
    if (m_ReverbUnit && strongest != nullptr && m_ReverbSendsThisBlock)
        m_ReverbUnit->Process(strongest->m_Properties, weight, m_ReverbInput.Data(), output, frames, channels, m_Rate);

    // Stopping waits until here so that a voice ending inside the block still has its last frames
    // mixed.
    for (size_t i = 0; i < m_Voices.size(); ++i)
    {
        if (m_Voices[i].inUse && m_Voices[i].finished)
            StopVoice(int(i));
    }
    m_Clock += frames;
    if (hooks && m_HookLeave != nullptr)
        m_HookLeave(m_HookUserData);
}

void System::MixGroup(ChannelGroup* group, float* destination, unsigned int frames, int depth)
{
    const int channels = OutputChannelCount();
    const size_t samples = size_t(frames) * size_t(channels);
    // The master group mixes straight into the output; each level below uses a buffer of its own.
    float* buffer = destination;
    if (depth > 0)
    {
        // Groups at the same depth share one buffer, which works because each adds its result to
        // the parent before the next begins. The buffers are allocated separately, so growing the
        // list during deeper recursion does not move the samples a parent is still filling.
        while (m_GroupBuffers.size() < size_t(depth))
            m_GroupBuffers.emplace_back(new Memory::Buffer<float>(FMOD_MEMORY_DSP_OUTPUTBUFFER));
        Memory::Buffer<float>& own = *m_GroupBuffers[size_t(depth - 1)];
        // Without memory the group and everything below it are left out of this block, and the
        // parent's buffer is untouched.
        if (own.Size() < samples && !own.Resize(samples))
            return;
        buffer = own.Data();
    }
    // At depth 0 this clears the output itself, so the caller need not.
    std::fill(buffer, buffer + samples, 0.0f);

    for (size_t i = 0; i < m_Voices.size(); ++i)
    {
        const Voice& voice = m_Voices[i];
        if (voice.inUse && voice.group == group && !voice.isVirtual && !voice.paused && !GroupChainPaused(group))
            MixVoice(int(i), buffer, frames);
    }
    // Children are mixed in before the DSPs run, so a group's effects process its whole subtree.
    // The group volume comes after the effects.
    for (ChannelGroup* child : group->m_Children)
        MixGroup(child, buffer, frames, depth + 1);
    for (DSP* dsp : group->m_DSPs)
        dsp->Process(buffer, buffer, frames, channels, m_Rate);

    // The master's buffer is the destination, so it is scaled in place; adding it as below would
    // double the signal.
    if (depth == 0)
    {
        const float volume = group->m_Mute ? 0.0f : group->m_Volume;
        if (volume != 1.0f)
        {
            for (size_t i = 0; i < samples; ++i)
                buffer[i] *= volume;
        }
        return;
    }
    const float volume = group->m_Mute ? 0.0f : group->m_Volume;
    for (size_t i = 0; i < samples; ++i)
        destination[i] += buffer[i] * volume;
}

// Applies the same clock and position rules as MixVoice without reading any sound data. A paused
// voice returns first, so its end clock is not looked at until it resumes.
void System::AdvanceVirtualVoice(Voice& voice, unsigned int frames)
{
    if (voice.paused || GroupChainPaused(voice.group))
        return;
    unsigned int skip = 0;
    // With the clock at 1000, 256 frames and a start at 1100, skip is 100 and 156 frames run. A
    // start at 1256 or later belongs to a later block.
    if (voice.hasStartClock && voice.startClock > m_Clock)
    {
        const uint64_t wait = voice.startClock - m_Clock;
        if (wait >= frames)
            return;
        skip = unsigned(wait);
    }
    unsigned int run = frames - skip;
    if (voice.hasEndClock && voice.endClock < m_Clock + frames)
    {
        // An end at 1200 in that example leaves 100 frames. The comparison guards the unsigned
        // subtraction when the end lies before the start. An end at exactly 1256 plays the full
        // block and finishes in the next one with 0 frames.
        run = voice.endClock > m_Clock + skip ? unsigned(voice.endClock - m_Clock - skip) : 0;
        voice.finished = true;
    }
    // A voice playing a DSP has no read position, but its end clock has been handled by now.
    if (voice.sound == nullptr)
        return;
    bool reverse = false;
    const uint64_t step = ReadStep(voice, m_Rate, reverse);
    const uint64_t length = voice.sound->m_LengthFrames;
    const bool loop = (voice.mode & (FMOD_LOOP_NORMAL | FMOD_LOOP_BIDI)) != 0;
    if (reverse)
    {
        if (!StepBack(voice.position, step * run, length, loop))
            voice.finished = true;
        return;
    }
    voice.position += step * run;
    if (length == 0)
        return;
    if ((voice.position >> 32) >= length)
    {
        if (loop)
            voice.position %= (length << 32);
        else
            voice.finished = true;
    }
}

void System::MixVoice(int index, float* destination, unsigned int frames)
{
    Voice& voice = m_Voices[size_t(index)];
    const int outChannels = OutputChannelCount();
    unsigned int offset = 0;
    if (voice.hasStartClock && voice.startClock > m_Clock)
    {
        const uint64_t wait = voice.startClock - m_Clock;
        if (wait >= frames)
            return;
        offset = unsigned(wait);
    }
    unsigned int count = frames - offset;
    if (voice.hasEndClock && voice.endClock < m_Clock + frames)
    {
        count = voice.endClock > m_Clock + offset ? unsigned(voice.endClock - m_Clock - offset) : 0;
        voice.finished = true;
    }
    // The finished flag may already be set here, and MixBlock still stops the voice.
    if (count == 0)
        return;

    // The channel's signal as float frames of its own channel count, in the voice scratch.
    float* signal = m_VoiceScratch.Data();
    int signalChannels = 1;
    if (voice.dsp != nullptr)
    {
        signalChannels = outChannels;
        // A DSP played as a voice has no source signal, so it processes silence in place, at the
        // output's channel count.
        std::fill(signal, signal + size_t(count) * size_t(outChannels), 0.0f);
        voice.dsp->Process(signal, signal, count, outChannels, m_Rate);
    }
    else if (voice.sound != nullptr && voice.sound->m_Channels > 0)
    {
        Sound& sound = *voice.sound;
        // At most 8 channels are carried on, but the fetched data keeps the sound's full channel
        // count as its stride, hence sc in the reads below.
        signalChannels = std::min(sound.m_Channels, 8);
        const bool loop = (voice.mode & (FMOD_LOOP_NORMAL | FMOD_LOOP_BIDI)) != 0;
        const uint64_t length = sound.m_LengthFrames;
        bool reverse = false;
        const uint64_t step = ReadStep(voice, m_Rate, reverse);
        unsigned int done = 0;
        float* source = m_SourceScratch.Data();
        const size_t sourceCapacityFrames = m_SourceScratch.Size() / size_t(sound.m_Channels);
        const size_t sc = size_t(sound.m_Channels);
        // A negative frequency reads towards the start, a run at a time: each run ends at the
        // sound's start at the latest, where a looping sound reads on from its end.
        while (reverse && done < count)
        {
            if (length == 0)
            {
                voice.finished = true;
                break;
            }
            if (loop && (voice.position >> 32) >= length)
                voice.position %= (length << 32);
            const uint64_t first = voice.position >> 32;
            unsigned int run = FittingRun(count - done, step, sourceCapacityFrames);
            // From position 2.5 with step 1.0 this gives 3 frames: 2.5, 1.5 and 0.5. The step
            // cannot be zero, since reverse is set only for a nonzero one.
            const uint64_t toStart = voice.position / step + 1;
            if (toStart < run)
                run = unsigned(toStart);
            // The lowest frame the run touches. The fetch covers low up to first plus one
            // neighbour for interpolation, and ReadFrame then moves down through it.
            const uint64_t low = (voice.position - step * (run - 1)) >> 32;
            const size_t fetchFrames = size_t(first - low) + 2;
            if (fetchFrames > sourceCapacityFrames)
            {
                voice.finished = true;
                break;
            }
            sound.Fetch(low, fetchFrames, loop, source, true);
            for (unsigned int i = 0; i < run; ++i)
            {
                ReadFrame(source, low, voice.position, sc, signalChannels, signal + size_t(done + i) * size_t(signalChannels));
                // The last step of the run is left to StepBack, because it may cross the start and
                // a plain unsigned subtraction would wrap round.
                if (i + 1 < run)
                    voice.position -= step;
            }
            done += run;
            if (!StepBack(voice.position, step, length, loop))
            {
                voice.finished = true;
                break;
            }
        }
        while (!reverse && done < count)
        {
            if (length == 0 || (!loop && (voice.position >> 32) >= length))
            {
                voice.finished = true;
                break;
            }
            // The modulo keeps the fraction, so with 100 frames a position of 100.5 goes on at 0.5
            // without a jump in phase.
            if (loop && (voice.position >> 32) >= length)
                voice.position %= (length << 32);
            const uint64_t first = voice.position >> 32;
            const unsigned int run = FittingRun(count - done, step, sourceCapacityFrames);
            const uint64_t last = (voice.position + step * (run - 1)) >> 32;
            // With first 10 and last 12, four frames are needed, 10 to 13, the last only for
            // interpolation. A looping run may reach past the end; its position stays unwrapped
            // until the next pass so that offsets from first remain right.
            const size_t fetchFrames = size_t(last - first) + 2;
            if (fetchFrames > sourceCapacityFrames)
            {
                voice.finished = true;
                break;
            }
            sound.Fetch(first, fetchFrames, loop, source, false);
            for (unsigned int i = 0; i < run; ++i)
            {
                ReadFrame(source, first, voice.position, sc, signalChannels, signal + size_t(done + i) * size_t(signalChannels));
                voice.position += step;
                if (!loop && (voice.position >> 32) >= length)
                {
                    // Counts only the frames read so far. The jump skips the addition of the whole
                    // run, which would hide the part that must be silenced.
                    done += i + 1;
                    voice.finished = true;
                    goto signalDone;
                }
            }
            done += run;
        }
    signalDone:
        // The gain loop below reads all count frames, and the scratch still holds older samples
        // after the sound's end.
        if (done < count)
            std::fill(signal + size_t(done) * size_t(signalChannels), signal + size_t(count) * size_t(signalChannels), 0.0f);
    }
    else
        return;

    // Gains: volume, 3D attenuation blended by the 3D pan level, pan (2D pan blended with 3D).
    const bool is3D = (voice.mode & FMOD_3D) != 0;
    const float level = is3D ? voice.panLevel3D : 0.0f;
    // Muting only zeroes the gain; the read above has already moved the position, so a muted voice
    // keeps its time.
    const float gain = (voice.mute ? 0.0f : voice.volume) * (is3D ? 1.0f + (voice.gain3D - 1.0f) * level : 1.0f);
    const float pan = std::min(std::max(voice.pan + (voice.pan3D - voice.pan) * level, -1.0f), 1.0f);
    // A centred voice has full gain on both sides, and panning only lowers the far side: pan 0.6
    // gives left 0.4 and right 1.0.
    const float left = gain * (pan <= 0.0f ? 1.0f : 1.0f - pan);
    const float right = gain * (pan >= 0.0f ? 1.0f : 1.0f + pan);
    const float send = MillibelsToLinear(float(voice.reverb.Room));
    const bool sends = send > 0.0f && !m_Reverbs.empty();
    // Accumulates over the voices, so one sending voice is enough for MixBlock to run the reverb
    // unit.
    m_ReverbSendsThisBlock = m_ReverbSendsThisBlock || sends;

    for (unsigned int i = 0; i < count; ++i)
    {
        const float* in = signal + size_t(i) * size_t(signalChannels);
        float* out = destination + size_t(offset + i) * size_t(outChannels);
        float* reverbOut = m_ReverbInput.Data() + size_t(offset + i) * size_t(outChannels);
        float l, r;
        if (signalChannels == 1)
            l = r = in[0];
        else
        {
            l = in[0];
            r = in[1];
        }
        if (outChannels == 1)
        {
            // Halving the sum keeps a centred mono source at its own level: (1 + 1) * 0.5 is 1.
            out[0] += (l * left + r * right) * 0.5f;
            if (sends)
                reverbOut[0] += (l * left + r * right) * 0.5f * send;
            continue;
        }
        out[0] += l * left;
        out[1] += r * right;
        // The send carries the gain and pan of the dry signal, and only the first two channels
        // feed the reverb.
        if (sends)
        {
            reverbOut[0] += l * left * send;
            reverbOut[1] += r * right * send;
        }
        // Channels beyond the first two (multichannel sources into multichannel outputs) map 1:1.
        for (int c = 2; c < std::min(outChannels, signalChannels); ++c)
            out[c] += in[c] * gain;
    }
}
}  // namespace FMOD
