// The base of the particle system's sixteen modules: every module has an enabled flag, serialized
// first and aligned. Also the clamps the modules' consistency checks share, written so that a
// value that is not a number (damaged data) ends at the lower bound.
#pragma once

class ParticleSystemModule {
public:
    explicit ParticleSystemModule(bool enabledByDefault) : enabled(enabledByDefault) {}
    virtual ~ParticleSystemModule() = default;

    bool enabled;

protected:
    template <class TransferFunction>
    void TransferEnabled(TransferFunction& transfer)
    {
        transfer.Transfer(enabled, "enabled");
        transfer.Align();
    }
};

/// value when it is at least low, else low (also for NaN).
inline float AtLeast(float value, float low)
{
    return value >= low ? value : low;
}

/// value inside [low, high]; NaN gives low.
inline float ClampNumber(float value, float low, float high)
{
    return value >= low ? (value <= high ? value : high) : low;
}

inline int ClampNumber(int value, int low, int high)
{
    return value < low ? low : (value > high ? high : value);
}

/// The least width of a speed range.
const float kMinSpeedRangeWidth = 0.001f;

/// A range start lowered to at most end - 0.001 (NaN gives that bound).
inline float LowerRangeStart(float start, float end)
{
    const float limit = end - kMinSpeedRangeWidth;
    return start <= limit ? start : limit;
}

/// A range end raised to at least start + 0.001 (NaN gives that bound).
inline float RaiseRangeEnd(float start, float end)
{
    const float limit = start + kMinSpeedRangeWidth;
    return end >= limit ? end : limit;
}

/// A speed range mapped onto [0, 1]: its start to 0, its end to 1, clamped (NaN gives 0). The
/// consistency checks keep the range at least kMinSpeedRangeWidth wide.
class SpeedRangeMapping {
public:
    SpeedRangeMapping(float start, float end) : m_Scale(1.0f / (end - start)), m_Offset(-(start * m_Scale)) {}

    float operator()(float speed) const
    {
        const float mapped = speed * m_Scale + m_Offset;
        return mapped >= 0.0f ? (mapped < 1.0f ? mapped : 1.0f) : 0.0f;
    }

private:
    float m_Scale;
    float m_Offset;
};
