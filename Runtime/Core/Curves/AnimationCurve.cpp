// Curve evaluation: segment search from the cached index, the cached Hermite cubic and the wrap
// modes. Expressions keep the nesting of their formulas, so results are reproducible bit for bit.
#include "Runtime/Core/Curves/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Samples keyframed curves of floats, vectors and rotations, with clamp, repeat or ping-pong
// behaviour outside the keys. A sample is first tried against a cached cubic that holds for a
// half-open time window; on a miss the segment is found, its cubic is built into the cache and
// then evaluated. Ping-pong skips that and blends straight from the keys. Sampling writes the
// caches even through const methods, so one curve must not be sampled from two threads at once.
// The searches rely on keys in ascending time, and edits here drop both caches, since an old cubic
// would go on answering for changed keys.
const float kInfinity = std::numeric_limits<float>::infinity();
// Shortest segment the cached cubic is built over.
const float kMinimumSegmentLength = 0.0001f;
// The clamp cache ahead of the first key starts this long before the sampled time.
const float kClampCacheLead = 1000.0f;

// Gives the evaluators indexed access to the components of a value, so one loop serves all three
// types. stepPerComponent decides whether an infinite slope holds just its own component or the
// whole value.
template <class T>
struct CurveComponents;
template <>
struct CurveComponents<float> {
    enum { count = 1, stepPerComponent = 1 };
    static float& At(float& v, int) { return v; }
    static float At(const float& v, int) { return v; }
};
template <>
struct CurveComponents<Vector3f> {
    // Components step separately: x can hold its left value while y and z go on interpolating.
    enum { count = 3, stepPerComponent = 1 };
    static float& At(Vector3f& v, int i) { return v[i]; }
    static float At(const Vector3f& v, int i) { return v[i]; }
};
// A rotation steps as a whole: a partly held quaternion would be meaningless.
template <>
struct CurveComponents<Quaternionf> {
    enum { count = 4, stepPerComponent = 0 };
    static float& At(Quaternionf& q, int i) { return q[i]; }
    static float At(const Quaternionf& q, int i) { return q[i]; }
};

// Modes other than loop and ping-pong are stored as clamp, so the original public value cannot be
// read back.
int ToStoredWrapMode(int publicWrapMode)
{
    switch (publicWrapMode)
    {
    case kWrapLoop: return kCurveWrapRepeat;
    case kWrapPingPong: return kCurveWrapPingPong;
    default: return kCurveWrapClamp;
    }
}

// A stored clamp is reported as kWrapClampForever, whichever public mode had set it.
int ToPublicWrapMode(int storedWrapMode)
{
    switch (storedWrapMode)
    {
    case kCurveWrapRepeat: return kWrapLoop;
    case kCurveWrapPingPong: return kWrapPingPong;
    default: return kWrapClampForever;
    }
}
}

template <class T>
void AnimationCurveTpl<T>::Cache::Invalidate()
{
    // Index 0 is still a usable hint: the next search starts from the first key.
    index = 0;
    // An infinite start with a zero end fails the hit test for every time; +infinity passes the
    // start test but not the end test.
    time = kInfinity;
    timeEnd = 0.0f;
    for (T& c : coeff)
        c = T();
}

template <class T>
AnimationCurveTpl<T>::AnimationCurveTpl()
    : m_Curve(kMemDynamicArray), m_PreInfinity(kCurveWrapClamp), m_PostInfinity(kCurveWrapClamp)
{
    InvalidateCache();
}

template <class T>
void AnimationCurveTpl<T>::InvalidateCache()
{
    m_Cache.Invalidate();
    m_ClampCache.Invalidate();
}

// Keys are taken in the order given, without sorting or removing duplicates, so the caller
// supplies them in ascending time.
template <class T>
void AnimationCurveTpl<T>::Assign(const KeyframeType* first, const KeyframeType* last)
{
    m_Curve.assign(first, last);
    InvalidateCache();
}

template <class T>
std::pair<float, float> AnimationCurveTpl<T>::GetRange() const
{
    // The inverted range of an empty curve leaves another range unchanged when the two are merged
    // by minimum and maximum.
    if (m_Curve.empty())
        return std::make_pair(kInfinity, -kInfinity);
    return std::make_pair(m_Curve.front().time, m_Curve.back().time);
}

// Inserts before the first key that is not earlier, which keeps times ascending: a key at 2 among
// keys at 0, 1 and 3 returns index 2. A key at an existing time is refused with -1 and the stored
// key stays as it was.
template <class T>
int AnimationCurveTpl<T>::AddKey(const KeyframeType& key)
{
    InvalidateCache();
    KeyframeType* position = std::lower_bound(
        m_Curve.begin(), m_Curve.end(), key.time,
        [](const KeyframeType& existing, float time) { return existing.time < time; });
    if (position != m_Curve.end() && position->time == key.time)
        return -1;
    return int(m_Curve.insert(position, key) - m_Curve.begin());
}

template <class T>
void AnimationCurveTpl<T>::SetPreInfinity(int publicWrapMode)
{
    m_PreInfinity = ToStoredWrapMode(publicWrapMode);
    // A cached window may lie outside the keys and hold the answer of the former mode.
    InvalidateCache();
}

template <class T>
void AnimationCurveTpl<T>::SetPostInfinity(int publicWrapMode)
{
    m_PostInfinity = ToStoredWrapMode(publicWrapMode);
    InvalidateCache();
}

// Evaluates the cubic in nested form, with time measured from the window's start and coeff[0] as
// the cubic term. Rotations are returned as interpolated, without normalising.
template <class T>
T AnimationCurveTpl<T>::EvaluateCache(const Cache& cache, float time)
{
    float u = time - cache.time;
    T result;
    for (int i = 0; i < CurveComponents<T>::count; ++i)
    {
        float a = CurveComponents<T>::At(cache.coeff[0], i), b = CurveComponents<T>::At(cache.coeff[1], i);
        float c = CurveComponents<T>::At(cache.coeff[2], i), d = CurveComponents<T>::At(cache.coeff[3], i);
        CurveComponents<T>::At(result, i) = d + u * (c + u * (b + u * a));
    }
    return result;
}

// With the three upper coefficients zero the cubic reduces to the value at any finite distance
// from start. The index is left alone, so the next segment search keeps its hint.
template <class T>
void AnimationCurveTpl<T>::SetConstant(Cache& cache, float start, float end, const T& value)
{
    cache.time = start;
    cache.timeEnd = end;
    cache.coeff[0] = cache.coeff[1] = cache.coeff[2] = T();
    cache.coeff[3] = value;
}

// Samples with both ends clamped, whatever the wrap modes are. It keeps its own cache because a
// window built by Evaluate may hold a repeated segment.
template <class T>
T AnimationCurveTpl<T>::EvaluateClamped(float time) const
{
    Cache& cache = m_ClampCache;
    if (cache.time <= time && time < cache.timeEnd)
        return EvaluateCache(cache, time);
    // Curves come from data files: an empty one answers the zero value instead of reading keys.
    if (m_Curve.empty())
        return T();

    const KeyframeType& firstKey = m_Curve.front();
    const KeyframeType& lastKey = m_Curve.back();
    if (time > lastKey.time)
    {
        SetConstant(cache, lastKey.time, kInfinity, lastKey.value);
    }
    else if (time >= firstKey.time)
    {
        // At exactly the last key both indices name that key. The window is then empty, so it is
        // never reused, and the result is the key's value.
        std::pair<int, int> segment = FindIndexForSampling(cache, time);
        CalculateCacheData(cache, segment.first, segment.second, 0.0f);
    }
    else
    {
        // The start must be finite, as zero coefficients times an infinite distance would give
        // NaN. Sampling at -5 with the first key at 0 caches the window from -1005 to 0.
        SetConstant(cache, time - kClampCacheLead, firstKey.time, firstKey.value);
    }
    return EvaluateCache(cache, time);
}

// Returns the keys around the time, the left one at or before it and the right one after it.
// Playback usually moves little between samples, so a few segments near the cached index are tried
// before the binary search.
template <class T>
std::pair<int, int> AnimationCurveTpl<T>::FindIndexForSampling(const Cache& cache, float time) const
{
    const int count = GetKeyCount();
    const int hint = cache.index;
    if (hint != -1 && hint >= 0 && hint < count)
    {
        if (m_Curve[size_t(hint)].time < time)
        {
            // Tries the hinted segment and the two after it. Each failed test shows that the time
            // is at or past that key, which makes it the left key of the next try.
            for (int k = 0; k < 3; ++k)
            {
                int next = hint + k + 1;
                if (next < count && time < m_Curve[size_t(next)].time)
                    return std::make_pair(hint + k, std::min(next, count - 1));
            }
        }
        else
        {
            for (int j = 0; j < 3; ++j)
            {
                int i = hint - j;
                if (i >= 0 && m_Curve[size_t(i)].time <= time)
                    return std::make_pair(i, std::min(i + 1, count - 1));
            }
        }
    }
    // Finds the first key strictly later than the time. With keys at 0, 1 and 2, time 1 gives the
    // pair (1, 2) and time 2 gives (2, 2).
    const KeyframeType* upper =
        std::upper_bound(m_Curve.begin(), m_Curve.end(), time,
                         [](float t, const KeyframeType& key) { return t < key.time; });
    int u = int(upper - m_Curve.begin());
    // A time before the first key (a wrapped time rounded just below it, or keys stored out of
    // order) gives the first segment rather than the key before the first.
    return std::make_pair(std::max(u - 1, 0), std::min(u, count - 1));
}

// Converts a Hermite segment to cubic coefficients in time since the left key. Keys (0, 0) and (2,
// 4) with flat slopes give a = -1, b = 3, c = 0, d = 0, so one unit in the result is 2. timeOffset
// shifts only the window, which lets a repeated period reuse the same cubic.
template <class T>
void AnimationCurveTpl<T>::CalculateCacheData(Cache& cache, int lhs, int rhs, float timeOffset) const
{
    const KeyframeType& left = m_Curve[size_t(lhs)];
    const KeyframeType& right = m_Curve[size_t(rhs)];
    cache.index = lhs;
    cache.time = left.time + timeOffset;
    cache.timeEnd = right.time + timeOffset;

    // The last key paired with itself has zero length, which would divide by zero below.
    float dx = std::max(right.time - left.time, kMinimumSegmentLength);
    float inverseDx2 = 1.0f / (dx * dx);
    bool anyStep = false;
    for (int i = 0; i < CurveComponents<T>::count; ++i)
    {
        float p1 = CurveComponents<T>::At(left.value, i), p2 = CurveComponents<T>::At(right.value, i);
        float m1 = CurveComponents<T>::At(left.outSlope, i), m2 = CurveComponents<T>::At(right.inSlope, i);
        float dy = p2 - p1;
        float& a = CurveComponents<T>::At(cache.coeff[0], i);
        float& b = CurveComponents<T>::At(cache.coeff[1], i);
        float& c = CurveComponents<T>::At(cache.coeff[2], i);
        float& d = CurveComponents<T>::At(cache.coeff[3], i);
        a = (inverseDx2 * (((m1 * dx + m2 * dx) - dy) - dy)) / dx;
        b = inverseDx2 * ((((dy + (dy + dy)) - m1 * dx) - m1 * dx) - m2 * dx);
        c = m1;
        d = p1;
        bool step = m1 == kInfinity || m2 == kInfinity;
        anyStep = anyStep || step;
        // The coefficients just computed from an infinite slope are infinite or NaN, so they must
        // be replaced, leaving d to hold the left value.
        if (step && CurveComponents<T>::stepPerComponent)
            a = b = c = 0.0f;
    }
    if (anyStep && !CurveComponents<T>::stepPerComponent)
    {
        cache.coeff[0] = cache.coeff[1] = cache.coeff[2] = T();
        cache.coeff[3] = left.value;
    }
}

// Returns -1 on or outside the first and last keys, so a valid result is a segment strictly inside
// the range.
template <class T>
int AnimationCurveTpl<T>::FindIndex(float time) const
{
    const int count = GetKeyCount();
    if (count == 0 || time <= m_Curve.front().time || time >= m_Curve.back().time)
        return -1;
    return FindIndex(-1, time);
}

// Returns the left index of a segment, using the hint when it is a valid index; -1 asks for a
// plain binary search.
template <class T>
int AnimationCurveTpl<T>::FindIndex(int hint, float time) const
{
    const int count = GetKeyCount();
    if (count == 0)
        return -1;
    if (hint != -1 && hint >= 0 && hint < count)
    {
        if (m_Curve[size_t(hint)].time < time)
        {
            // The scan reads up to hint + 3, so without that many keys ahead it is left to the
            // binary search.
            if (hint + 3 < count)
            {
                for (int j = 0; j < 3; ++j)
                {
                    if (time < m_Curve[size_t(hint + j + 1)].time)
                        return hint + j;
                }
            }
        }
        else if (hint - 3 >= 0)
        {
            for (int i = 0; i < 3; ++i)
            {
                if (m_Curve[size_t(hint - i - 1)].time < time)
                    return hint - i - 1;
            }
        }
    }
    const KeyframeType* lower =
        std::lower_bound(m_Curve.begin(), m_Curve.end(), time,
                         [](const KeyframeType& key, float t) { return key.time < t; });
    int index = int(lower - m_Curve.begin()) - 1;
    // Keeps index + 1 a valid key when there are at least two; a single key gives 0.
    return std::max(0, std::min(index, count - 2));
}

template <class T>
T AnimationCurveTpl<T>::Evaluate(float time) const
{
    Cache& cache = m_Cache;
    if (cache.time <= time && time < cache.timeEnd)
        return EvaluateCache(cache, time);
    if (m_Curve.empty())
        return T();
    // One key has no period to wrap by, so its value is the answer in every mode.
    if (m_Curve.size() == 1)
        return m_Curve[0].value;

    const float first = m_Curve.front().time;
    const float last = m_Curve.back().time;
    bool repeat = false;
    // The last key's own time counts as past the end, so a repeating curve gives its first value
    // there.
    if (time >= last)
    {
        if (m_PostInfinity == kCurveWrapRepeat)
            repeat = true;
        else if (m_PostInfinity == kCurveWrapClamp)
            SetConstant(cache, last, kInfinity, m_Curve.back().value);
        else
            return EvaluateWithoutCache(time);
    }
    else if (time < first)
    {
        if (m_PreInfinity == kCurveWrapRepeat)
            repeat = true;
        else if (m_PreInfinity == kCurveWrapClamp)
            SetConstant(cache, time - kClampCacheLead, first, m_Curve.front().value);
        else
            return EvaluateWithoutCache(time);
    }
    else
    {
        std::pair<int, int> segment = FindIndexForSampling(cache, time);
        CalculateCacheData(cache, segment.first, segment.second, 0.0f);
    }

    if (repeat)
    {
        // The segment of the wrapped time, moved into the period of `time`.
        float length = last - first;
        // Rounding down also serves times before the first key. With keys at 1 and 3, time 6 wraps
        // to 2 and the segment is cached as 5 to 7; time 0 wraps to 2 as well.
        float wrapped = first + ((time - first) - length * std::floor((time - first) / length));
        std::pair<int, int> segment = FindIndexForSampling(cache, wrapped);
        CalculateCacheData(cache, segment.first, segment.second, time - wrapped);
    }
    return EvaluateCache(cache, time);
}

// Wraps the time and blends the two keys directly. The cache lends only its index as a search hint
// and is not written, because a cubic running forward in time cannot describe a mirrored period.
template <class T>
T AnimationCurveTpl<T>::EvaluateWithoutCache(float time) const
{
    if (m_Curve.empty())
        return T();
    float wrapped = WrapTime(time);
    std::pair<int, int> segment = FindIndexForSampling(m_Cache, wrapped);
    const KeyframeType& left = m_Curve[size_t(segment.first)];
    const KeyframeType& right = m_Curve[size_t(segment.second)];

    float dx = right.time - left.time;
    float s = 0.0f;
    // A zero-length segment keeps s at 0, which yields the left value.
    if (dx != 0.0f)
        s = (wrapped - left.time) / dx;
    float s2 = s * s;
    float s3 = s2 * s;
    T result;
    bool anyStep = false;
    for (int i = 0; i < CurveComponents<T>::count; ++i)
    {
        float m1 = 0.0f, m2 = 0.0f;
        const float outSlope = CurveComponents<T>::At(left.outSlope, i);
        const float inSlope = CurveComponents<T>::At(right.inSlope, i);
        if (dx != 0.0f)
        {
            m1 = outSlope * dx;
            m2 = inSlope * dx;
        }
        float p1 = CurveComponents<T>::At(left.value, i), p2 = CurveComponents<T>::At(right.value, i);
        // Hermite weights on slopes scaled to the segment length: at s = 0.5 each value weighs 0.5
        // and the slopes weigh 0.125 and -0.125.
        float value = (m2 * (s3 - s2) + (m1 * ((s3 - 2.0f * s2) + s) + p1 * ((2.0f * s3 - 3.0f * s2) + 1.0f))) +
                      p2 * (3.0f * s2 - 2.0f * s3);
        bool step = outSlope == kInfinity || inSlope == kInfinity;
        anyStep = anyStep || step;
        if (step)
            value = p1;
        CurveComponents<T>::At(result, i) = value;
    }
    if (anyStep && !CurveComponents<T>::stepPerComponent)
        result = left.value;
    return result;
}

// Maps a time into the key range by the mode of the side it lies on. Both end times are returned
// unchanged, unlike in Evaluate, where the last one already wraps.
template <class T>
float AnimationCurveTpl<T>::WrapTime(float time) const
{
    if (m_Curve.empty())
        return time;
    const float first = m_Curve.front().time;
    const float last = m_Curve.back().time;
    int mode;
    if (time < first)
        mode = m_PreInfinity;
    else if (time > last)
        mode = m_PostInfinity;
    else
        return time;

    float length = last - first;
    float offset = time - first;
    if (mode == kCurveWrapClamp)
        return time < first ? first : last;
    // A triangle wave with a period of twice the length: with keys from 0 to 2, time 3 maps to 1
    // on the way back and time 5 to 1 on the way forward.
    if (mode == kCurveWrapPingPong)
        return first + (length - std::fabs(offset - 2.0f * length * std::floor(offset / (2.0f * length)) - length));
    return first + (offset - length * std::floor(offset / length));
}

// Removes the half-open range from first up to but excluding last and returns the number of keys
// left. The indices are not checked.
template <class T>
int AnimationCurveTpl<T>::RemoveKeys(int first, int last)
{
    InvalidateCache();
    m_Curve.erase(m_Curve.begin() + first, m_Curve.begin() + last);
    return GetKeyCount();
}

// Slopes are value per time, so they divide by the factor: scaling by 2 moves a key at 3 with
// slope 4 to 6 with slope 2, and the shape is kept. The factor must be positive, as zero divides
// the slopes by zero and a negative one reverses the key order.
template <>
void AnimationCurveTpl<float>::ScaleTime(float factor)
{
    for (Keyframe& key : m_Curve)
    {
        key.time *= factor;
        key.inSlope /= factor;
        key.outSlope /= factor;
    }
    InvalidateCache();
}

template <class T>
int AnimationCurveTpl<T>::GetPreInfinity() const
{
    return ToPublicWrapMode(m_PreInfinity);
}

template <class T>
int AnimationCurveTpl<T>::GetPostInfinity() const
{
    return ToPublicWrapMode(m_PostInfinity);
}

// Takes the mode in its stored numbering, without the translation SetPreInfinity does.
template <class T>
void AnimationCurveTpl<T>::SetStoredPreInfinity(int mode)
{
    m_PreInfinity = mode;
    InvalidateCache();
}

template <class T>
void AnimationCurveTpl<T>::SetStoredPostInfinity(int mode)
{
    m_PostInfinity = mode;
    InvalidateCache();
}

// The member bodies are defined here, so another value type needs its own instantiation and a
// CurveComponents specialisation.
template class AnimationCurveTpl<float>;
template class AnimationCurveTpl<Vector3f>;
template class AnimationCurveTpl<Quaternionf>;
