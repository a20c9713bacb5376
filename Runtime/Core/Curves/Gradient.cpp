// Gradient keys quantised to bytes and 16-bit times, evaluated with integer interpolation that
// rounds toward the lower value, and the merged table of its key times.
#include "Runtime/Core/Curves/Gradient.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"

#include <algorithm>
#include <utility>

namespace {
const uint16_t kTimeOne = 65535;

// c clamped to [0, 1] (NaN gives 0), scaled to `scale` and rounded.
uint32_t Quantize(float c, float scale)
{
    float clamped = c > 0.0f ? (c < 1.0f ? c : 1.0f) : 0.0f;
    return uint32_t(clamped * scale + 0.5f);
}

uint8_t ToByte(float c) { return uint8_t(Quantize(c, 255.0f)); }
uint16_t ToTime(float t) { return uint16_t(Quantize(t, 65535.0f)); }

// k0 + floor((k1 - k0) * weight / 256).
uint8_t Blend(uint8_t k0, uint8_t k1, int weight)
{
    int delta = (int(k1) - int(k0)) * weight;
    int step = delta >= 0 ? delta / 256 : -((-delta + 255) / 256);
    return uint8_t(int(k0) + step);
}

// The key i and weight (0-256 towards key i from key i - 1) of quantised time q over count keys.
void FindSegment(const uint16_t* times, int count, uint32_t q, int& index, int& weight)
{
    uint32_t first = times[0], last = times[count - 1];
    uint32_t v = q < first ? first : (q > last ? last : q);
    int i = 1;
    while (i < count - 1 && times[i] < v)
        ++i;
    uint32_t t0 = times[i - 1], t1 = times[i];
    uint32_t divisor = t1 == t0 ? 1u : t1 - t0;
    uint32_t f = ((v - t0) * 65536u) / divisor;
    // Only keys stored out of order can give a weight outside 0-256.
    weight = int(std::min(f / 256u, 256u));
    index = i;
}

// Gnome sort by time that swaps only when the earlier time is strictly greater.
template <class Swap>
void GnomeSortByTime(uint16_t* times, int count, Swap swapPayload)
{
    int i = 0;
    while (i < count)
    {
        if (i == 0 || times[i - 1] <= times[i])
        {
            ++i;
        }
        else
        {
            std::swap(times[i - 1], times[i]);
            swapPayload(i - 1, i);
            --i;
        }
    }
}
}

Gradient::Gradient() : m_NumColorKeys(2), m_NumAlphaKeys(2)
{
    for (int i = 0; i < kMaxKeys; ++i)
    {
        m_Keys[i] = i < 2 ? ColorRGBA32(255, 255, 255, 255) : ColorRGBA32(0, 0, 0, 0);
        m_ColorTimes[i] = m_AlphaTimes[i] = 0;
    }
    m_ColorTimes[1] = m_AlphaTimes[1] = kTimeOne;
}

void Gradient::SetColorKeys(const GradientColorKey* keys, int count)
{
    int n = std::max(0, std::min(count, int(kMaxKeys)));
    for (int i = 0; i < n; ++i)
    {
        m_Keys[i].r = ToByte(keys[i].color.r);
        m_Keys[i].g = ToByte(keys[i].color.g);
        m_Keys[i].b = ToByte(keys[i].color.b);
        m_ColorTimes[i] = ToTime(keys[i].time);
    }
    m_NumColorKeys = uint8_t(n);
    if (n >= 2)
    {
        GnomeSortByTime(m_ColorTimes, n, [this](int a, int b) {
            std::swap(m_Keys[a].r, m_Keys[b].r);
            std::swap(m_Keys[a].g, m_Keys[b].g);
            std::swap(m_Keys[a].b, m_Keys[b].b);
        });
    }
    else
    {
        m_NumColorKeys = 2;
        m_Keys[1].r = m_Keys[0].r;
        m_Keys[1].g = m_Keys[0].g;
        m_Keys[1].b = m_Keys[0].b;
        m_ColorTimes[0] = 0;
        m_ColorTimes[1] = kTimeOne;
    }
}

void Gradient::SetAlphaKeys(const GradientAlphaKey* keys, int count)
{
    int n = std::max(0, std::min(count, int(kMaxKeys)));
    for (int i = 0; i < n; ++i)
    {
        m_Keys[i].a = ToByte(keys[i].alpha);
        m_AlphaTimes[i] = ToTime(keys[i].time);
    }
    m_NumAlphaKeys = uint8_t(n);
    if (n >= 2)
    {
        GnomeSortByTime(m_AlphaTimes, n, [this](int a, int b) { std::swap(m_Keys[a].a, m_Keys[b].a); });
    }
    else
    {
        m_NumAlphaKeys = 2;
        m_Keys[1].a = m_Keys[0].a;
        m_AlphaTimes[0] = 0;
        m_AlphaTimes[1] = kTimeOne;
    }
}

void Gradient::SetKeys(const GradientColorKey* colorKeys, int colorCount, const GradientAlphaKey* alphaKeys,
                       int alphaCount)
{
    SetColorKeys(colorKeys, colorCount);
    SetAlphaKeys(alphaKeys, alphaCount);
}

ColorRGBA32 Gradient::Evaluate(float time) const
{
    uint32_t q = Quantize(time, 65535.0f);
    ColorRGBA32 result(255, 255, 255, 255);

    int i = 0, weight = 0;
    FindSegment(m_ColorTimes, m_NumColorKeys, q, i, weight);
    result.r = Blend(m_Keys[i - 1].r, m_Keys[i].r, weight);
    result.g = Blend(m_Keys[i - 1].g, m_Keys[i].g, weight);
    result.b = Blend(m_Keys[i - 1].b, m_Keys[i].b, weight);

    FindSegment(m_AlphaTimes, m_NumAlphaKeys, q, i, weight);
    result.a = Blend(m_Keys[i - 1].a, m_Keys[i].a, weight);
    return result;
}

void Gradient::SetStoredFields(const ColorRGBA32 (&keys)[kMaxKeys], const uint16_t (&colorTimes)[kMaxKeys],
                               const uint16_t (&alphaTimes)[kMaxKeys], uint8_t colorCount, uint8_t alphaCount)
{
    for (int i = 0; i < kMaxKeys; ++i)
    {
        m_Keys[i] = keys[i];
        m_ColorTimes[i] = colorTimes[i];
        m_AlphaTimes[i] = alphaTimes[i];
    }
    m_NumColorKeys = colorCount;
    m_NumAlphaKeys = alphaCount;
    NormalizeKeyCountsAfterRead();
}

void Gradient::NormalizeKeyCountsAfterRead()
{
    // Damaged data: evaluation and the precomputed table only have room for eight keys of each kind.
    if (m_NumColorKeys > kMaxKeys || m_NumAlphaKeys > kMaxKeys)
    {
        ErrorString(FormatString("Gradient: %d colour and %d alpha keys stored; at most %d of each are used",
                                 int(m_NumColorKeys), int(m_NumAlphaKeys), int(kMaxKeys))
                        .c_str());
        m_NumColorKeys = std::min(m_NumColorKeys, uint8_t(kMaxKeys));
        m_NumAlphaKeys = std::min(m_NumAlphaKeys, uint8_t(kMaxKeys));
    }
    if (m_NumColorKeys < 2)
    {
        m_NumColorKeys = 2;
        m_Keys[1].r = m_Keys[0].r;
        m_Keys[1].g = m_Keys[0].g;
        m_Keys[1].b = m_Keys[0].b;
        m_ColorTimes[0] = 0;
        m_ColorTimes[1] = kTimeOne;
    }
    if (m_NumAlphaKeys < 2)
    {
        m_NumAlphaKeys = 2;
        m_Keys[1].a = m_Keys[0].a;
        m_AlphaTimes[0] = 0;
        m_AlphaTimes[1] = kTimeOne;
    }
}

void Gradient::StartupHook()
{
}

void PrecomputedGradient::Build(const Gradient& gradient)
{
    int n = 0;
    uint16_t keyTimes[kMaxEntries];
    for (int i = 0; i < gradient.GetNumColorKeys() && n < kMaxEntries; ++i)
        keyTimes[n++] = gradient.GetColorTime(i);
    for (int i = 0; i < gradient.GetNumAlphaKeys() && n < kMaxEntries; ++i)
        keyTimes[n++] = gradient.GetAlphaTime(i);

    for (int j = 0; j < n - 1; ++j)
    {
        for (int k = j + 1; k < n;)
        {
            if (keyTimes[k] == keyTimes[j])
                keyTimes[k] = keyTimes[--n];  // the last entry moves in and is compared next
            else
                ++k;
        }
    }
    GnomeSortByTime(keyTimes, n, [](int, int) {});

    for (int i = 0; i < n; ++i)
    {
        times[i] = keyTimes[i];
        colors[i] = gradient.Evaluate(float(keyTimes[i]) / 65535.0f);
    }
    count = uint32_t(n);
    for (int i = 1; i < n; ++i)
    {
        uint32_t step = times[i] - times[i - 1];
        reciprocals[i] = 16777216u / (step == 0 ? 1u : step) + 1u;
    }
}
