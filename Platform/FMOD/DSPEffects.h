// The built-in DSP effects (low-pass, high-pass, echo, distortion, chorus, SFX reverb) and the
// reverb unit the 3D reverbs drive. Run on the mixing thread under the system lock.
#pragma once

#include <memory>
#include <vector>

#include "Platform/FMOD/FMODTypes.h"

namespace FMOD {
class DSPEffect {
public:
    virtual ~DSPEffect() {}
    /// Null for a type without a built-in effect.
    static std::unique_ptr<DSPEffect> Create(FMOD_DSP_TYPE type);
    virtual int ParameterCount() const = 0;
    virtual void Defaults(float* parameters) const = 0;
    /// Parameters are clamped into the effect's range when read. in and out may be the same.
    virtual void Process(const float* in, float* out, unsigned int frames, int channels, int rate,
                         const float* parameters) = 0;
};

/// A small feedback-delay reverb (four combs, two all-passes per channel).
class SchroederReverb {
public:
    /// Adds the reverberated `in` times wetGain into `out`.
    void Process(const float* in, float* out, unsigned int frames, int channels, int rate, float decayTime,
                 float diffusion, float wetGain);

private:
    struct Line {
        std::vector<float> buffer;
        size_t at = 0;
        float low = 0.0f;
    };
    void Prepare(int channels, int rate);
    std::vector<Line> m_Combs;
    std::vector<Line> m_AllPasses;
    int m_Channels = 0;
    int m_Rate = 0;
};

/// Feeds the channels' reverb sends through a reverb with a 3D reverb's properties.
class ReverbUnit {
public:
    void Process(const FMOD_REVERB_PROPERTIES& properties, float weight, const float* sends, float* output,
                 unsigned int frames, int channels, int rate);

private:
    SchroederReverb m_Reverb;
};

float MillibelsToLinear(float millibels);
}  // namespace FMOD
