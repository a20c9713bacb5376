// The built-in effects: RBJ biquads for the filters, delay lines for echo and chorus, a soft
// clipper for distortion, and a Schroeder reverb for the SFX reverb and the 3D reverbs.
#include "Platform/FMOD/DSPEffects.h"

#include <algorithm>
#include <cmath>

namespace FMOD {
namespace {
// Turns interleaved float blocks into filtered, delayed or reverberated ones, with the effect's
// history kept in the object between blocks. DSPEffect::Create picks the class, Defaults fills the
// parameter array, and each Process clamps the parameters again, so a change takes effect at the
// next block. Delay lines are sized from the channel count, the sample rate and, for echo and
// chorus, the delay; when that size changes they are cleared and the tail is lost. SchroederReverb
// adds into its output instead of overwriting it, and both SFXReverbEffect and ReverbUnit build on
// that.
const float kPi = 3.14159265358979f;
enum { kMaxChannels = 8 };

// NaN and both infinities give low, so a bad parameter cannot get into the feedback paths, where
// it would stay.
float Clamp(float value, float low, float high)
{
    return std::isfinite(value) ? std::min(std::max(value, low), high) : low;
}

/// Low- or high-pass biquad; parameter 0 the cutoff in Hz (10-22000), 1 the resonance Q (1-10).
class BiquadEffect : public DSPEffect {
public:
    explicit BiquadEffect(bool highPass) : m_HighPass(highPass) {}
    int ParameterCount() const override { return 2; }
    void Defaults(float* parameters) const override
    {
        parameters[0] = 5000.0f;
        parameters[1] = 1.0f;
    }
    void Process(const float* in, float* out, unsigned int frames, int channels, int rate,
                 const float* parameters) override
    {
        // The cutoff must stay below half the sample rate. At 48000 Hz the 22000 limit applies; at
        // 24000 Hz the limit is 11760.
        const float cutoff = Clamp(parameters[0], 10.0f, std::min(22000.0f, rate * 0.49f));
        // The scale makes a resonance of 1 the Butterworth Q of 0.7071, which has no peak at the
        // cutoff.
        const float q = Clamp(parameters[1], 1.0f, 10.0f) * 0.70710678f;
        const float w = 2.0f * kPi * cutoff / float(rate);
        const float alpha = std::sin(w) / (2.0f * q);
        const float c = std::cos(w);
        const float a0 = 1.0f + alpha;
        // Dividing by a0 here saves a division per sample. The low-pass has gain 1 at 0 Hz, since
        // b0 + b1 + b2 equals 1 + a1 + a2; in the high-pass the three b terms sum to 0 there.
        const float b1 = (m_HighPass ? -(1.0f + c) : (1.0f - c)) / a0;
        const float b0 = (m_HighPass ? (1.0f + c) / 2.0f : (1.0f - c) / 2.0f) / a0;
        const float b2 = b0;
        const float a1 = -2.0f * c / a0;
        const float a2 = (1.0f - alpha) / a0;
        const int n = std::min(channels, int(kMaxChannels));
        for (unsigned int i = 0; i < frames; ++i)
        {
            for (int ch = 0; ch < n; ++ch)
            {
                State& s = m_State[ch];
                // Read into a local before the output is written, because in and out may be the
                // same buffer.
                const float x = in[size_t(i) * size_t(channels) + size_t(ch)];
                const float y = b0 * x + b1 * s.x1 + b2 * s.x2 - a1 * s.y1 - a2 * s.y2;
                s.x2 = s.x1;
                s.x1 = x;
                s.y2 = s.y1;
                s.y1 = y;
                out[size_t(i) * size_t(channels) + size_t(ch)] = y;
            }
        }
    }

private:
    // The last two inputs and outputs of one channel. They carry over between blocks, so the
    // filter runs on without a click at block borders.
    struct State {
        float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    };
    bool m_HighPass;
    State m_State[kMaxChannels];
};

/// Echo: 0 delay in ms (10-5000), 1 decay ratio, 3 dry mix, 4 wet mix.
class EchoEffect : public DSPEffect {
public:
    int ParameterCount() const override { return 5; }
    void Defaults(float* parameters) const override
    {
        parameters[0] = 500.0f;
        parameters[1] = 0.5f;
        parameters[2] = 0.0f;
        parameters[3] = 1.0f;
        parameters[4] = 1.0f;
    }
    void Process(const float* in, float* out, unsigned int frames, int channels, int rate,
                 const float* parameters) override
    {
        // In frames: 500 ms at 48000 Hz gives 24000. The minimum of 1 keeps the line from being
        // empty, which the modulo below needs.
        const size_t delay = std::max<size_t>(1, size_t(Clamp(parameters[0], 10.0f, 5000.0f) * rate / 1000.0f));
        const float decay = Clamp(parameters[1], 0.0f, 1.0f);
        const float dry = Clamp(parameters[3], 0.0f, 1.0f);
        const float wet = Clamp(parameters[4], 0.0f, 1.0f);
        const size_t length = delay * size_t(channels);
        // A new delay, rate or channel count changes the length, and old samples would then come
        // out at the wrong time or on the wrong channel.
        if (m_Line.size() != length)
        {
            m_Line.assign(length, 0.0f);
            m_At = 0;
        }
        for (size_t i = 0; i < size_t(frames) * size_t(channels); ++i)
        {
            const float echoed = m_Line[m_At];
            const float x = in[i];
            // The slot is read before it is overwritten, so a sample returns exactly one line
            // length later. With decay 0.5 an input of 1 comes back as 1, 0.5, 0.25 and so on.
            m_Line[m_At] = x + echoed * decay;
            // The length is a multiple of the channel count, so a slot keeps belonging to the same
            // channel after the wrap.
            m_At = (m_At + 1) % length;
            out[i] = x * dry + echoed * wet;
        }
    }

private:
    std::vector<float> m_Line;
    size_t m_At = 0;
};

/// Distortion: 0 level (0-1).
class DistortionEffect : public DSPEffect {
public:
    int ParameterCount() const override { return 1; }
    void Defaults(float* parameters) const override { parameters[0] = 0.5f; }
    void Process(const float* in, float* out, unsigned int frames, int channels, int,
                 const float* parameters) override
    {
        // Stops short of 1, where the divisor in the next step would be zero.
        const float level = Clamp(parameters[0], 0.0f, 0.999f);
        const float k = 2.0f * level / (1.0f - level);
        // Full scale maps to itself and quieter samples are raised. At level 0.5, k is 2 and an
        // input of 0.5 gives 1.5 / 2 = 0.75. Level 0 leaves the signal unchanged.
        for (size_t i = 0; i < size_t(frames) * size_t(channels); ++i)
            out[i] = (1.0f + k) * in[i] / (1.0f + k * std::fabs(in[i]));
    }
};

/// Chorus: 0 dry, 1-3 the three taps' wet mixes, 4 delay ms, 5 rate Hz, 6 depth.
class ChorusEffect : public DSPEffect {
public:
    int ParameterCount() const override { return 7; }
    void Defaults(float* parameters) const override
    {
        parameters[0] = parameters[1] = parameters[2] = parameters[3] = 0.5f;
        parameters[4] = 40.0f;
        parameters[5] = 0.8f;
        parameters[6] = 0.03f;
    }
    void Process(const float* in, float* out, unsigned int frames, int channels, int rate,
                 const float* parameters) override
    {
        const float dry = Clamp(parameters[0], 0.0f, 1.0f);
        const float wet[3] = {Clamp(parameters[1], 0.0f, 1.0f), Clamp(parameters[2], 0.0f, 1.0f),
                              Clamp(parameters[3], 0.0f, 1.0f)};
        const float delay = Clamp(parameters[4], 0.1f, 100.0f) * rate / 1000.0f;
        const float speed = Clamp(parameters[5], 0.0f, 20.0f);
        const float depth = Clamp(parameters[6], 0.0f, 1.0f);
        // Depth can at most double the delay, so the line holds twice the delay plus a few spare
        // frames: 40 ms at 48000 Hz is 1920 frames and needs 3844.
        const size_t frameCapacity = size_t(delay * 2.0f) + 4;
        if (m_Line.size() != frameCapacity * size_t(channels))
        {
            m_Line.assign(frameCapacity * size_t(channels), 0.0f);
            m_At = 0;
        }
        for (unsigned int i = 0; i < frames; ++i)
        {
            // The whole frame is stored before any of it is mixed, so a tap may reach back zero
            // frames and processing in place works.
            for (int ch = 0; ch < channels; ++ch)
                m_Line[m_At * size_t(channels) + size_t(ch)] = in[size_t(i) * size_t(channels) + size_t(ch)];
            for (int ch = 0; ch < channels; ++ch)
            {
                float sum = 0.0f;
                for (int tap = 0; tap < 3; ++tap)
                {
                    // The three taps sit a third of a cycle apart, so their delays swing at
                    // different moments.
                    const float phase = m_Phase + float(tap) / 3.0f;
                    const float d = delay * (1.0f + depth * std::sin(2.0f * kPi * phase));
                    const size_t back = std::min(size_t(d), frameCapacity - 1);
                    // The capacity is added first because the subtraction is unsigned and would
                    // wrap below zero.
                    const size_t at = (m_At + frameCapacity - back) % frameCapacity;
                    sum += m_Line[at * size_t(channels) + size_t(ch)] * wet[tap];
                }
                const size_t index = size_t(i) * size_t(channels) + size_t(ch);
                out[index] = in[index] * dry + sum;
            }
            m_At = (m_At + 1) % frameCapacity;
            // Advances once per frame, not per channel, so the channels share one sweep. Keeping
            // the phase below 1 preserves float precision over long playback.
            m_Phase += speed / float(rate);
            if (m_Phase >= 1.0f)
                m_Phase -= 1.0f;
        }
    }

private:
    std::vector<float> m_Line;
    size_t m_At = 0;
    float m_Phase = 0.0f;
};

/// SFX reverb: 0 dry level mB, 1 room mB, 3 decay time s, 7 reverb level mB, 9 diffusion %.
class SFXReverbEffect : public DSPEffect {
public:
    int ParameterCount() const override { return 14; }
    void Defaults(float* parameters) const override
    {
        const float defaults[14] = {0, 0, 0, 1.0f, 0.5f, -10000, 0.02f, 0, 0.04f, 100, 100, 5000, 0, 250};
        std::copy(defaults, defaults + 14, parameters);
    }
    void Process(const float* in, float* out, unsigned int frames, int channels, int rate,
                 const float* parameters) override
    {
        const float dry = MillibelsToLinear(Clamp(parameters[0], -10000.0f, 0.0f));
        // Levels add in millibels where gains would multiply: room -1000 and level -1000 give
        // -2000, a gain of 0.1.
        const float wet = MillibelsToLinear(Clamp(parameters[1], -10000.0f, 0.0f) + Clamp(parameters[7], -10000.0f, 2000.0f));
        const size_t samples = size_t(frames) * size_t(channels);
        // The reverb needs the unscaled input, which the dry loop would destroy when in and out
        // are the same buffer.
        m_Dry.assign(in, in + samples);
        for (size_t i = 0; i < samples; ++i)
            out[i] = m_Dry[i] * dry;
        m_Reverb.Process(m_Dry.data(), out, frames, channels, rate, Clamp(parameters[3], 0.1f, 20.0f),
                         Clamp(parameters[9], 0.0f, 100.0f) / 100.0f, wet);
    }

private:
    std::vector<float> m_Dry;
    SchroederReverb m_Reverb;
};
}  // namespace

float MillibelsToLinear(float millibels)
{
    // 2000 mB is a factor of 10, so -2000 gives 0.1. The floor returns an exact 0, which lets
    // SchroederReverb::Process skip its work.
    return millibels <= -10000.0f ? 0.0f : std::pow(10.0f, millibels / 2000.0f);
}

std::unique_ptr<DSPEffect> DSPEffect::Create(FMOD_DSP_TYPE type)
{
    switch (type)
    {
    case FMOD_DSP_TYPE_LOWPASS: return std::unique_ptr<DSPEffect>(new BiquadEffect(false));
    case FMOD_DSP_TYPE_HIGHPASS: return std::unique_ptr<DSPEffect>(new BiquadEffect(true));
    case FMOD_DSP_TYPE_ECHO: return std::unique_ptr<DSPEffect>(new EchoEffect());
    case FMOD_DSP_TYPE_DISTORTION: return std::unique_ptr<DSPEffect>(new DistortionEffect());
    case FMOD_DSP_TYPE_CHORUS: return std::unique_ptr<DSPEffect>(new ChorusEffect());
    case FMOD_DSP_TYPE_SFXREVERB: return std::unique_ptr<DSPEffect>(new SFXReverbEffect());
    // With no effect, DSP::Process goes on to the read callback or the plain copy.
    default: return nullptr;
    }
}

void SchroederReverb::Prepare(int channels, int rate)
{
    // Called for each block, so it must return early while the format is unchanged; rebuilding
    // would allocate and silence the tail.
    if (channels == m_Channels && rate == m_Rate)
        return;
    static const float kCombSeconds[4] = {0.0297f, 0.0371f, 0.0411f, 0.0437f};
    static const float kAllPassSeconds[2] = {0.005f, 0.0017f};
    m_Channels = channels;
    m_Rate = rate;
    m_Combs.assign(size_t(channels) * 4, Line());
    m_AllPasses.assign(size_t(channels) * 2, Line());
    for (int ch = 0; ch < channels; ++ch)
    {
        // Each channel's lines are a little longer than the last, so the channels decorrelate.
        const float spread = 1.0f + 0.013f * float(ch);
        // The extra sample keeps a buffer from being empty. At 48000 Hz the first comb has 1426
        // samples on channel 0 and 1445 on channel 1.
        for (int c = 0; c < 4; ++c)
            m_Combs[size_t(ch) * 4 + size_t(c)].buffer.assign(size_t(kCombSeconds[c] * spread * rate) + 1, 0.0f);
        for (int a = 0; a < 2; ++a)
            m_AllPasses[size_t(ch) * 2 + size_t(a)].buffer.assign(size_t(kAllPassSeconds[a] * spread * rate) + 1, 0.0f);
    }
}

void SchroederReverb::Process(const float* in, float* out, unsigned int frames, int channels, int rate,
                              float decayTime, float diffusion, float wetGain)
{
    // The lines are neither allocated nor advanced here, and out keeps what it held.
    if (wetGain <= 0.0f)
        return;
    Prepare(channels, rate);
    // Has to match the table in Prepare, since the feedback is worked out from these delays.
    static const float kCombSeconds[4] = {0.0297f, 0.0371f, 0.0411f, 0.0437f};
    // Runs from 0.3 to 0.7 for diffusion 0 to 1; staying below 1 keeps the all-pass loops stable.
    const float allPassGain = 0.3f + 0.4f * diffusion;
    for (int ch = 0; ch < channels; ++ch)
    {
        float feedback[4];
        // decayTime must be above zero; both callers clamp it to at least 0.1. For 1 s the first
        // comb gets 0.001 to the power 0.0297, about 0.81.
        for (int c = 0; c < 4; ++c)
            feedback[c] = std::pow(0.001f, kCombSeconds[c] / decayTime);  // -60 dB after decayTime
        for (unsigned int i = 0; i < frames; ++i)
        {
            const size_t index = size_t(i) * size_t(channels) + size_t(ch);
            const float x = in[index];
            float sum = 0.0f;
            for (int c = 0; c < 4; ++c)
            {
                Line& line = m_Combs[size_t(ch) * 4 + size_t(c)];
                const float delayed = line.buffer[line.at];
                // A one-pole low-pass inside the loop: its gain is 1 at 0 Hz and less above, so
                // high frequencies die away sooner.
                line.low = delayed * 0.8f + line.low * 0.2f;
                line.buffer[line.at] = x + line.low * feedback[c];
                line.at = (line.at + 1) % line.buffer.size();
                sum += delayed;
            }
            float y = sum * 0.25f;
            for (int a = 0; a < 2; ++a)
            {
                Line& line = m_AllPasses[size_t(ch) * 2 + size_t(a)];
                const float delayed = line.buffer[line.at];
                // Feeding back with plus and forward with minus the same gain keeps the level
                // equal at all frequencies and smears the echoes in time.
                const float v = y + delayed * allPassGain;
                line.buffer[line.at] = v;
                line.at = (line.at + 1) % line.buffer.size();
                y = delayed - v * allPassGain;
            }
            out[index] += y * wetGain;
        }
    }
}

void ReverbUnit::Process(const FMOD_REVERB_PROPERTIES& properties, float weight, const float* sends, float* output,
                         unsigned int frames, int channels, int rate)
{
    // Weight scales the gain after conversion: Room -1000 and Reverb -1000 with weight 0.5 give
    // 0.05. A weight of 0 makes the reverb return at once.
    const float wet = MillibelsToLinear(float(properties.Room) + float(properties.Reverb)) * weight;
    m_Reverb.Process(sends, output, frames, channels, rate, Clamp(properties.DecayTime, 0.1f, 20.0f),
                     Clamp(properties.Diffusion, 0.0f, 100.0f) / 100.0f, wet);
}
}  // namespace FMOD
