/*
 * Edits keyframe curves. The routines that rework several keys copy them into a scratch array,
 * change that and assign it back in one step, while the insert and move operations act on the
 * curve through its own key calls. Component assignment and range cutting share one Hermite
 * evaluation for keys made inside a segment. Tangent smoothing reads values and times and writes
 * slopes, so code that changes values has to finish before it smooths.
 */
#include "Runtime/Animation/CurveEditing.h"

#include <algorithm>
#include <cmath>

namespace {
// A split position this far outside [0, 1] takes an end's value.
const float kSplitTolerance = 0.00001f;
// Key times this close count as one when merging the key times of two curves.
const float kMergeTolerance = 0.000002f;
// Cut points this close to a key use the key itself.
const float kCutTolerance = 0.001f;
// Neighbour steps this short or shorter give no slope; moved keys this close to a key snap back.
const float kKeyTimeTolerance = 0.00001f;

// Lets one template body treat floats, vectors and rotations as a row of floats. `count` bounds
// the component loops, and stepAsWhole tells MakeKeyBetween whether a step in one component
// freezes the whole value. A new key type needs a specialisation here as well as instantiations at
// the end of the file.
template <class T>
struct Components;
template <>
struct Components<float> {
    enum { count = 1, stepAsWhole = 0 };
    static float& At(float& v, int) { return v; }
    static float At(const float& v, int) { return v; }
};
template <>
struct Components<Vector3f> {
    enum { count = 3, stepAsWhole = 0 };
    static float& At(Vector3f& v, int i) { return v[i]; }
    static float At(const Vector3f& v, int i) { return v[i]; }
};
// The four components describe one rotation together, so holding some and interpolating others
// would give a rotation unrelated to either key. That is why stepAsWhole is 1 here.
template <>
struct Components<Quaternionf> {
    enum { count = 4, stepAsWhole = 1 };
    static float& At(Quaternionf& v, int i) { return v[i]; }
    static float At(const Quaternionf& v, int i) { return v[i]; }
};

template <class T>
using KeyArray = dynamic_array<KeyframeTpl<T>>;

/// The left key of the segment holding `time`, clamped to the first and last segment (n >= 2).
template <class T>
int ClampedSegment(const KeyframeTpl<T>* keys, int count, float time)
{
    // upper_bound finds the first key later than `time`, so a time exactly on a key belongs to the
    // segment starting there. With keys at 0, 1 and 2, time 1 gives segment 1, time 5 gives 3 - 1
    // = 2 clamped to 1, and time -1 gives -1 clamped to 0.
    const KeyframeTpl<T>* upper = std::upper_bound(keys, keys + count, time,
                                                   [](float t, const KeyframeTpl<T>& key) { return t < key.time; });
    return std::max(0, std::min(int(upper - keys) - 1, count - 2));
}

/// Inserts in time order; false (nothing inserted) when the time already has a key.
template <class T>
bool InsertKeyframe(KeyArray<T>& keys, const KeyframeTpl<T>& key)
{
    // The search is binary, so the keys must already be sorted. The match is exact: a key a hair
    // away from another is still inserted, and a caller that wants a tolerance tests it
    // beforehand, as SetCurveComponent does.
    KeyframeTpl<T>* position = std::lower_bound(keys.begin(), keys.end(), key.time,
                                                [](const KeyframeTpl<T>& k, float t) { return k.time < t; });
    if (position != keys.end() && position->time == key.time)
        return false;
    keys.insert(position, key);
    return true;
}

template <class T>
void CopyKeys(const AnimationCurveTpl<T>& curve, KeyArray<T>& keys)
{
    keys.assign(curve.GetKeys().begin(), curve.GetKeys().end());
}

// A stored mode other than the three tested here becomes clamp, so SetCurveComponent does not pass
// an unknown number on to its target.
int ValidWrapMode(int mode)
{
    return mode == kCurveWrapPingPong || mode == kCurveWrapRepeat || mode == kCurveWrapClamp ? mode : kCurveWrapClamp;
}

// Keys almost at the same time would give an enormous slope. A step of 0.000005 gives 0 here,
// while a rise of 1 over 0.5 gives 2.
float SlopeOrZero(float dy, float dt)
{
    return std::fabs(dt) <= kKeyTimeTolerance ? 0.0f : dy / dt;
}

/// SmoothTangents on a key array.
template <class T>
void SmoothKeyTangents(KeyframeTpl<T>* keys, int count, int index, float weight)
{
    if (count < 2 || index < 0 || index >= count)
        return;
    KeyframeTpl<T>& key = keys[index];
    for (int c = 0; c < Components<T>::count; ++c)
    {
        const float y = Components<T>::At(key.value, c);
        float slope;
        // An end key has a single neighbour, so the slope towards it is taken whole and `weight`
        // has no effect.
        if (index == 0)
            slope = (Components<T>::At(keys[1].value, c) - y) / (keys[1].time - key.time);
        else if (index == count - 1)
            slope = (y - Components<T>::At(keys[index - 1].value, c)) / (key.time - keys[index - 1].time);
        else
        {
            // The two factors add up to 1. With a left slope of 2, a right slope of 4 and weight
            // 0.5 the result is 0.75 * 2 + 0.25 * 4 = 2.5.
            const float left = SlopeOrZero(y - Components<T>::At(keys[index - 1].value, c), key.time - keys[index - 1].time);
            const float right = SlopeOrZero(Components<T>::At(keys[index + 1].value, c) - y, keys[index + 1].time - key.time);
            slope = (1.0f + weight) * 0.5f * left + (1.0f - weight) * 0.5f * right;
        }
        Components<T>::At(key.inSlope, c) = slope;
        Components<T>::At(key.outSlope, c) = slope;
    }
}

/// The slopes of the first and last key of a looped curve, their neighbours taken across the
/// seam: the last key repeats the first one loop later, so the step from key n−2 to the first
/// key is the step from key n−2 to the last key.
template <class T>
void SmoothAcrossSeam(KeyframeTpl<T>* keys, int count, bool first, bool last)
{
    // Needs at least two keys. For values 0, 2, 1, 0 at times 0, 1, 2, 3 the left slope is (0 - 1)
    // / 1 = -1 and the right slope (2 - 0) / 1 = 2, so both ends get 0.5.
    const KeyframeTpl<T>& before = keys[count - 2];
    const KeyframeTpl<T>& after = keys[1];
    const float stepBefore = keys[count - 1].time - before.time;
    const float stepAfter = after.time - keys[0].time;
    for (int index : {0, count - 1})
    {
        if ((index == 0 && !first) || (index == count - 1 && !last))
            continue;
        KeyframeTpl<T>& key = keys[index];
        for (int c = 0; c < Components<T>::count; ++c)
        {
            const float y = Components<T>::At(key.value, c);
            const float left = SlopeOrZero(y - Components<T>::At(before.value, c), stepBefore);
            const float right = SlopeOrZero(Components<T>::At(after.value, c) - y, stepAfter);
            const float slope = 0.5f * left + 0.5f * right;
            Components<T>::At(key.inSlope, c) = slope;
            Components<T>::At(key.outSlope, c) = slope;
        }
    }
}

/// The key of `keys` nearest to `time`; ties go to the earlier key.
template <class T>
int NearestKey(const KeyframeTpl<T>* keys, int count, float time)
{
    // lower_bound gives the first key at or after `time`, so the nearest is that key or the one
    // before it. With keys at 1 and 2, time 1.5 is equally far from both and the strict comparison
    // below picks the key at 1.
    const KeyframeTpl<T>* lower = std::lower_bound(keys, keys + count, time,
                                                   [](const KeyframeTpl<T>& k, float t) { return k.time < t; });
    const int later = int(lower - keys);
    if (later >= count)
        return count - 1;
    if (later == 0)
        return 0;
    return std::fabs(keys[later].time - time) < std::fabs(time - keys[later - 1].time) ? later : later - 1;
}
}

// Inserting the returned key into a smooth segment keeps the curve's shape apart from rounding,
// because a cubic is fixed by its end values and slopes. SetCurveComponent relies on this to add
// keys without altering the other components.
template <class T>
KeyframeTpl<T> MakeKeyBetween(const KeyframeTpl<T>& k0, const KeyframeTpl<T>& k1, float time)
{
    const float dt = k1.time - k0.time;
    const float s = (time - k0.time) / dt;
    // Beyond its ends the cubic would run away from the key values, so the end value is held
    // instead. A position within the tolerance still goes through the cubic, so a rounding error
    // at an end does not cost the key its slopes.
    if (s < -kSplitTolerance)
        return KeyframeTpl<T>(time, k0.value);
    if (s > 1.0f + kSplitTolerance)
        return KeyframeTpl<T>(time, k1.value);

    KeyframeTpl<T> key;
    key.time = time;
    const float s2 = s * s;
    const float s3 = s2 * s;
    bool anyStep = false;
    for (int c = 0; c < Components<T>::count; ++c)
    {
        const float y0 = Components<T>::At(k0.value, c), y1 = Components<T>::At(k1.value, c);
        const float out0 = Components<T>::At(k0.outSlope, c), in1 = Components<T>::At(k1.inSlope, c);
        // Key slopes are per unit of time, but the Hermite basis runs over s from 0 to 1. They are
        // scaled by dt here, and the derivative is divided by dt again below.
        const float m0 = dt * out0, m1 = dt * in1;
        // With y0 = 0, y1 = 1, flat slopes and s = 0.5, the value is 0.75 - 0.25 = 0.5 and the
        // derivative 3 - 1.5 = 1.5, which over a dt of 2 gives a slope of 0.75.
        float value = (2 * s3 - 3 * s2 + 1) * y0 + (s3 - 2 * s2 + s) * m0 + (s3 - s2) * m1 + (3 * s2 - 2 * s3) * y1;
        const float derivative = (6 * s2 - 6 * s) * y0 + (3 * s2 - 4 * s + 1) * m0 + (3 * s2 - 2 * s) * m1 + (6 * s - 6 * s2) * y1;
        // An almost empty segment takes a fixed steep slope, which avoids dividing by a dt near
        // zero.
        float slope = dt > 1.7453293e-7f ? derivative / dt : 5729578.0f;
        // An infinite slope on either side marks a step and makes the arithmetic above infinite or
        // NaN, so both results are replaced. Infinite slopes on the new key keep both halves of
        // the segment stepped.
        const bool step = out0 == INFINITY || in1 == INFINITY;
        if (step)
        {
            anyStep = true;
            value = y0;
            slope = INFINITY;
        }
        Components<T>::At(key.value, c) = value;
        Components<T>::At(key.inSlope, c) = slope;
        Components<T>::At(key.outSlope, c) = slope;
    }
    // This waits for the loop to end because a later component may be the stepped one, after
    // earlier ones have already received interpolated values.
    if (anyStep && Components<T>::stepAsWhole)
        key.value = k0.value;
    return key;
}

// Adding the keys comes before writing the component, so curves with different key times can be
// assigned one after another. A target with keys at 0 and 2 and a source with keys at 0 and 1 end
// up with target keys at 0, 1 and 2, the one at 2 evaluated from the source.
template <class T>
void SetCurveComponent(const AnimationCurve& source, int component, AnimationCurveTpl<T>& target)
{
    if (component < 0 || component >= Components<T>::count)
        return;
    // The target has one pair of wrap modes for all its components, so taking them from component
    // 0 alone stops later components from overwriting them.
    if (component == 0)
    {
        target.SetStoredPreInfinity(ValidWrapMode(source.GetStoredPreInfinity()));
        target.SetStoredPostInfinity(ValidWrapMode(source.GetStoredPostInfinity()));
    }

    const int sourceCount = source.GetKeyCount();
    KeyArray<T> keys(kMemDynamicArray);
    if (target.GetKeyCount() == 0)
    {
        for (int i = 0; i < sourceCount; ++i)
            keys.push_back(KeyframeTpl<T>(source.GetKey(i).time, T()));
    }
    else
    {
        CopyKeys(target, keys);
        for (int i = 0; i < sourceCount; ++i)
        {
            const float t = source.GetKey(i).time;
            // One key makes no segment to evaluate, so it is copied to the new time, slopes
            // included. Once there are two keys, later source times take the segment path below.
            if (keys.size() < 2)
            {
                KeyframeTpl<T> moved = keys[0];
                moved.time = t;
                InsertKeyframe(keys, moved);
                continue;
            }
            // A source time beyond the target's range falls in the clamped end segment, where
            // MakeKeyBetween holds the end value.
            const int s = ClampedSegment(keys.data(), int(keys.size()), t);
            if (std::fabs(t - keys[size_t(s)].time) >= kMergeTolerance && std::fabs(t - keys[size_t(s) + 1].time) >= kMergeTolerance)
                InsertKeyframe(keys, MakeKeyBetween(keys[size_t(s)], keys[size_t(s) + 1], t));
        }
    }

    int hint = -1;
    for (KeyframeTpl<T>& key : keys)
    {
        Keyframe value;
        // A source with no segment acts as a constant: its single value, or 0 when it is empty.
        if (sourceCount < 2)
            value = Keyframe(key.time, sourceCount == 1 ? source.GetKey(0).value : 0.0f);
        else
        {
            const int s = source.FindIndex(hint, key.time);
            hint = s;
            const Keyframe& left = source.GetKey(s);
            const Keyframe& right = source.GetKey(s + 1);
            // Taking the source key itself keeps its separate in and out slopes, where
            // MakeKeyBetween would give one slope for both.
            if (std::fabs(key.time - left.time) <= kMergeTolerance)
                value = left;
            else if (std::fabs(key.time - right.time) <= kMergeTolerance)
                value = right;
            else
                value = MakeKeyBetween(left, right, key.time);
        }
        Components<T>::At(key.value, component) = value.value;
        Components<T>::At(key.inSlope, component) = value.inSlope;
        Components<T>::At(key.outSlope, component) = value.outSlope;
    }
    target.Assign(keys.begin(), keys.end());
}

void EnsureQuaternionCurveContinuity(AnimationCurveQuaternion& curve)
{
    const int count = curve.GetKeyCount();
    if (count < 2)
        return;
    KeyArray<Quaternionf> keys(kMemDynamicArray);
    CopyKeys(curve, keys);
    // Starting from the last key makes the first comparison reach across the loop seam.
    Quaternionf previous = keys[size_t(count) - 1].value;
    for (KeyframeTpl<Quaternionf>& key : keys)
    {
        // A quaternion and its negation are the same rotation, but interpolating between opposite
        // signs takes the long way round. `previous` already includes a negation, so flips carry
        // on: if the second key is negated and the third agreed with its old sign, the third is
        // negated too.
        if (Dot(previous, key.value) < 0.0f)
            key.value = -key.value;
        previous = key.value;
    }
    // The slopes are differences of key values, so they have to be computed after the signs are
    // settled.
    for (int i = 0; i < count; ++i)
        SmoothKeyTangents(keys.data(), count, i, 0.0f);
    curve.Assign(keys.begin(), keys.end());
}

template <class T>
bool ExtractCurveRange(const AnimationCurveTpl<T>& source, AnimationCurveTpl<T>& destination, float a, float b)
{
    const int count = source.GetKeyCount();
    if (count < 2)
        return false;
    const KeyframeTpl<T>* keys = source.GetKeys().data();
    const float c0 = keys[0].time, c1 = keys[count - 1].time;
    const float d = a < c0 ? c0 : std::min(c1, a);
    const float e = b < c0 ? c0 : std::min(c1, b);
    if (std::fabs(d - e) < kCutTolerance)
        return false;

    // After the two blocks below, keys i to j - 1 are the ones strictly inside the cut. With keys
    // at 0, 1, 2, 3 and a range of 0.4 to 2.6, i goes from 0 to 1 and j stays 3, so the cut holds
    // 0.4, 1, 2 and 2.6.
    int i = NearestKey(keys, count, d);
    int j = NearestKey(keys, count, e);
    KeyframeTpl<T> startKey, endKey;
    if (std::fabs(d - keys[i].time) < kCutTolerance)
        startKey = keys[i++];
    else
    {
        const int s = ClampedSegment(keys, count, d);
        startKey = MakeKeyBetween(keys[s], keys[s + 1], d);
        if (d > keys[i].time)
            ++i;
    }
    if (std::fabs(e - keys[j].time) < kCutTolerance)
        endKey = keys[j];
    else
    {
        const int s = ClampedSegment(keys, count, e);
        endKey = MakeKeyBetween(keys[s], keys[s + 1], e);
        if (e > keys[j].time)
            ++j;
    }

    // The result is built apart from the source, so source and destination may be the same curve.
    KeyArray<T> cut(kMemDynamicArray);
    cut.push_back(startKey);
    for (int k = i; k < j; ++k)
        cut.push_back(keys[k]);
    cut.push_back(endKey);
    // The shift uses `a` as passed, not the clamped start: with a first key at 0 and a = -1, that
    // key lands at 1.
    for (KeyframeTpl<T>& key : cut)
        key.time -= a;
    destination.Assign(cut.begin(), cut.end());
    return true;
}

template <class T>
void AddLoopFrame(AnimationCurveTpl<T>& curve, float time)
{
    if (curve.GetKeyCount() < 2)
        return;
    KeyArray<T> keys(kMemDynamicArray);
    CopyKeys(curve, keys);
    KeyframeTpl<T> loop(time, keys[0].value);
    loop.inSlope = loop.outSlope = keys[0].outSlope;
    // If a key already has exactly this time, nothing is inserted and the existing keys are still
    // smoothed. The seam step takes the last key as the repeat of the first, so `time` must not
    // lie before the present last key.
    InsertKeyframe(keys, loop);
    SmoothAcrossSeam(keys.data(), int(keys.size()), true, true);
    curve.Assign(keys.begin(), keys.end());
}

void CloseQuaternionLoop(AnimationCurveQuaternion& curve)
{
    const int count = curve.GetKeyCount();
    if (count < 2)
        return;
    KeyArray<Quaternionf> keys(kMemDynamicArray);
    CopyKeys(curve, keys);
    if (Dot(keys[size_t(count) - 2].value, keys[size_t(count) - 1].value) < 0.0f)
        keys[size_t(count) - 1].value = -keys[size_t(count) - 1].value;
    // Turning the key changes the sign of its value, so slopes computed before no longer fit it.
    // The first key keeps the slopes it has.
    SmoothAcrossSeam(keys.data(), count, false, true);
    curve.Assign(keys.begin(), keys.end());
}

template <class T>
void SmoothTangents(AnimationCurveTpl<T>& curve, int index, float weight)
{
    const int count = curve.GetKeyCount();
    if (count < 2 || index < 0 || index >= count)
        return;
    KeyArray<T> keys(kMemDynamicArray);
    CopyKeys(curve, keys);
    SmoothKeyTangents(keys.data(), count, index, weight);
    curve.Assign(keys.begin(), keys.end());
}

int AddKeySmoothed(AnimationCurve& curve, float time, float value)
{
    const int index = curve.AddKey(Keyframe(time, value));
    if (index < 0)
        return -1;
    // Smoothing reads values and times, not slopes, so the order of the three calls does not
    // matter. Adding (1, 1) between (0, 0) and (2, 0) gives slopes 1, 0 and -1.
    if (index > 0)
        SmoothTangents(curve, index - 1, 0.0f);
    SmoothTangents(curve, index, 0.0f);
    if (index + 1 < curve.GetKeyCount())
        SmoothTangents(curve, index + 1, 0.0f);
    return index;
}

int MoveKey(AnimationCurve& curve, int index, const Keyframe& key)
{
    if (index < 0 || index >= curve.GetKeyCount())
        return -1;
    const Keyframe original = curve.GetKey(index);
    // The key leaves the curve first, so the closeness test below does not find the key itself
    // when its time barely changes. From here on, indices refer to the shortened curve.
    curve.RemoveKeys(index, index + 1);

    Keyframe moved = key;
    const int s = curve.FindIndex(key.time);
    if (s != -1)
    {
        const int count = curve.GetKeyCount();
        auto near = [&](int k) { return std::fabs(key.time - curve.GetKey(k).time) <= kKeyTimeTolerance; };
        // Falling back to the old time still applies the new value and slopes. With keys at 0, 1
        // and 2, moving the middle one to 2.000005 leaves it at 1 with its new value.
        if ((s >= 1 && near(s - 1)) || near(s) || (s + 1 < count && near(s + 1)) || near(count - 1))
            moved.time = original.time;
    }
    const int result = curve.AddKey(moved);
    if (result < 0)
    {
        // The time is taken: the key goes back where it was rather than being lost.
        curve.AddKey(original);
        return -1;
    }
    return result;
}

// The template bodies live in this source file, so other files can link against just the types
// listed here. SmoothTangents, for one, has no vector version.
template KeyframeTpl<float> MakeKeyBetween(const KeyframeTpl<float>&, const KeyframeTpl<float>&, float);
template KeyframeTpl<Vector3f> MakeKeyBetween(const KeyframeTpl<Vector3f>&, const KeyframeTpl<Vector3f>&, float);
template KeyframeTpl<Quaternionf> MakeKeyBetween(const KeyframeTpl<Quaternionf>&, const KeyframeTpl<Quaternionf>&, float);
template void SetCurveComponent(const AnimationCurve&, int, AnimationCurveVector3&);
template void SetCurveComponent(const AnimationCurve&, int, AnimationCurveQuaternion&);
template bool ExtractCurveRange(const AnimationCurve&, AnimationCurve&, float, float);
template bool ExtractCurveRange(const AnimationCurveVector3&, AnimationCurveVector3&, float, float);
template bool ExtractCurveRange(const AnimationCurveQuaternion&, AnimationCurveQuaternion&, float, float);
template void AddLoopFrame(AnimationCurve&, float);
template void AddLoopFrame(AnimationCurveVector3&, float);
template void AddLoopFrame(AnimationCurveQuaternion&, float);
template void SmoothTangents(AnimationCurve&, int, float);
template void SmoothTangents(AnimationCurveQuaternion&, int, float);
