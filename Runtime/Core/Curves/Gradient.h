// The engine's colour ramp: up to eight colour keys and eight alpha keys with times in [0, 1],
// evaluated piecewise-linearly in fixed point, and the merged table the particle system samples.
#pragma once

#include "Runtime/Core/Math/ColorRGBA.h"

#include <cstdint>

/// A colour key as scripts pass it.
struct GradientColorKey {
    ColorRGBA color;
    float time;
};

/// An alpha key as scripts pass it.
struct GradientAlphaKey {
    float alpha;
    float time;
};

/// Key i's r, g and b bytes belong to colour key i, its a byte to alpha key i. Times are 16-bit
/// fractions of 1 (65535 is 1.0). Both counts are always between 2 and 8; entries beyond the
/// counts are kept (and serialized) but take no part in evaluation.
class Gradient {
public:
    enum { kMaxKeys = 8 };

    /// Two white, opaque keys of each kind at 0 and 1.
    Gradient();

    /// Takes at most eight keys, sorted by time (equal times keep their order); fewer than two
    /// become two of the first key's colour at 0 and 1. The alpha bytes are left alone.
    void SetColorKeys(const GradientColorKey* keys, int count);
    /// The same for the alpha bytes and times; the colours are left alone.
    void SetAlphaKeys(const GradientAlphaKey* keys, int count);
    void SetKeys(const GradientColorKey* colorKeys, int colorCount, const GradientAlphaKey* alphaKeys,
                 int alphaCount);

    ColorRGBA32 Evaluate(float time) const;

    const ColorRGBA32& GetKey(int index) const { return m_Keys[index]; }
    uint16_t GetColorTime(int index) const { return m_ColorTimes[index]; }
    uint16_t GetAlphaTime(int index) const { return m_AlphaTimes[index]; }
    int GetNumColorKeys() const { return m_NumColorKeys; }
    int GetNumAlphaKeys() const { return m_NumAlphaKeys; }

    /// Takes the fields as a binary read leaves them, times unsorted as stored, then limits the
    /// counts: above 8 (damaged data, reported) to 8, below 2 to two keys at 0 and 1.
    void SetStoredFields(const ColorRGBA32 (&keys)[kMaxKeys], const uint16_t (&colorTimes)[kMaxKeys],
                         const uint16_t (&alphaTimes)[kMaxKeys], uint8_t colorCount, uint8_t alphaCount);

    /// Called by the start-up without graphics; there is nothing to prepare.
    static void StartupHook();

private:
    void NormalizeKeyCountsAfterRead();

    ColorRGBA32 m_Keys[kMaxKeys];
    uint16_t m_ColorTimes[kMaxKeys];
    uint16_t m_AlphaTimes[kMaxKeys];
    uint8_t m_NumColorKeys;
    uint8_t m_NumAlphaKeys;
};

/// Every distinct key time of a gradient in ascending order, with the gradient's colour there and
/// 2^24 / (time step) + 1 per step, for fast per-particle sampling.
struct PrecomputedGradient {
    enum { kMaxEntries = 2 * Gradient::kMaxKeys };

    ColorRGBA32 colors[kMaxEntries];
    uint32_t times[kMaxEntries];
    /// Entry 0 is not set.
    uint32_t reciprocals[kMaxEntries];
    uint32_t count;

    void Build(const Gradient& gradient);
};
