// Keyframe curves: cubic Hermite segments between keys, with the polynomial of the last segment
// evaluated cached, and clamp, repeat or ping-pong outside the key range. One template over the
// value type: float, Vector3f and Quaternionf (the latter two evaluated per component).
// Evaluation writes the caches: a curve must not be evaluated from two threads at once.
#pragma once

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"

#include <cstddef>
#include <utility>

/// A key: time, value and the slopes entering and leaving it. A slope of exactly +infinity
/// marks a step: the segment holds its left key's value up to the next key.
template <class T>
struct KeyframeTpl {
    float time = 0.0f;
    T value = T();
    T inSlope = T();
    T outSlope = T();

    KeyframeTpl() = default;
    /// Both slopes 0.
    KeyframeTpl(float inTime, const T& inValue) : time(inTime), value(inValue) {}
};

typedef KeyframeTpl<float> Keyframe;

static_assert(sizeof(KeyframeTpl<float>) == 16, "a float key is four floats");
static_assert(sizeof(KeyframeTpl<Vector3f>) == 40, "a Vector3f key is a time and three vectors");
static_assert(sizeof(KeyframeTpl<Quaternionf>) == 52, "a Quaternionf key is a time and three quaternions");

/// Stored and serialized wrap modes of a curve's two ends.
enum CurveWrapMode { kCurveWrapPingPong = 0, kCurveWrapRepeat = 1, kCurveWrapClamp = 2 };
/// The wrap modes scripts, clips and animation states speak of (a curve stores its own form).
enum WrapMode { kWrapDefault = 0, kWrapOnce = 1, kWrapLoop = 2, kWrapPingPong = 4, kWrapClampForever = 8 };

template <class T>
class AnimationCurveTpl {
public:
    typedef KeyframeTpl<T> KeyframeType;

    /// One segment's cubic, value = d + u·(c + u·(b + u·a)) with u = time − `time`.
    struct Cache {
        int index;
        float time;
        float timeEnd;
        T coeff[4];  // a, b, c, d

        void Invalidate();
    };

    /// No keys, both ends clamp, both caches invalid.
    AnimationCurveTpl();

    /// Both caches: index 0, start time +infinity.
    void InvalidateCache();

    int GetKeyCount() const { return int(m_Curve.size()); }
    const KeyframeType& GetKey(int index) const { return m_Curve[size_t(index)]; }
    const dynamic_array<KeyframeType>& GetKeys() const { return m_Curve; }
    /// Replaces the keys (taken as given, ascending times expected) and invalidates the caches.
    void Assign(const KeyframeType* first, const KeyframeType* last);

    /// (first key time, last key time); (+infinity, −infinity) without keys.
    std::pair<float, float> GetRange() const;
    /// Inserts in time order and answers the key's index; −1 (nothing inserted) when a key of the
    /// same time exists. Invalidates both caches either way.
    int AddKey(const KeyframeType& key);

    /// From a WrapMode: loop repeats, ping-pong, anything else clamps.
    void SetPreInfinity(int publicWrapMode);
    void SetPostInfinity(int publicWrapMode);

    /// The value at `time` between the first and last key, the end key's value outside; a curve
    /// without keys gives the zero value.
    T EvaluateClamped(float time) const;

    /// The segment (lhs, rhs) around `time`, trying the cache's index and its neighbours first.
    std::pair<int, int> FindIndexForSampling(const Cache& cache, float time) const;
    /// Fills the cache with the cubic of segment (lhs, rhs), shifted in time by `timeOffset`.
    void CalculateCacheData(Cache& cache, int lhs, int rhs, float timeOffset) const;
    /// −1 without keys or at or beyond the ends; else the left key of the segment holding `time`.
    int FindIndex(float time) const;
    /// As FindIndex(time) without its −1 cases, trying the neighbours of `hint` first (−1: no hint).
    int FindIndex(int hint, float time) const;

    /// The value at `time`, through the evaluation cache; vectors and quaternions per component
    /// (a quaternion is not renormalised).
    T Evaluate(float time) const;
    /// The value at `time` from the keys alone, for the ping-pong (and unknown) wrap modes.
    T EvaluateWithoutCache(float time) const;
    /// `time` moved into the key range by the wrap mode of its side.
    float WrapTime(float time) const;
    /// Erases the keys [first, last) (positions within the keys), invalidates the caches and
    /// answers the new key count.
    int RemoveKeys(int first, int last);
    /// As a WrapMode: repeat is loop, ping-pong, clamp (or anything else) clamp forever.
    int GetPreInfinity() const;
    int GetPostInfinity() const;
    /// The stored modes (CurveWrapMode values) as they are; setting invalidates the caches.
    int GetStoredPreInfinity() const { return m_PreInfinity; }
    int GetStoredPostInfinity() const { return m_PostInfinity; }
    void SetStoredPreInfinity(int mode);
    void SetStoredPostInfinity(int mode);

    // Float curves only.
    /// Multiplies every key time by `factor` (non-zero) and divides both slopes by it.
    void ScaleTime(float factor);

private:
    static T EvaluateCache(const Cache& cache, float time);
    static void SetConstant(Cache& cache, float start, float end, const T& value);

    mutable Cache m_Cache;
    mutable Cache m_ClampCache;
    dynamic_array<KeyframeType> m_Curve;
    int m_PreInfinity;
    int m_PostInfinity;
};

typedef AnimationCurveTpl<float> AnimationCurve;
typedef AnimationCurveTpl<Vector3f> AnimationCurveVector3;
typedef AnimationCurveTpl<Quaternionf> AnimationCurveQuaternion;

template <> void AnimationCurveTpl<float>::ScaleTime(float factor);

extern template class AnimationCurveTpl<float>;
extern template class AnimationCurveTpl<Vector3f>;
extern template class AnimationCurveTpl<Quaternionf>;
