/*
 * Converts rotation curves to and from a packed form. Compression turns key times into steps of
 * hundredths of a second and packs them, the rotations and the slopes as three separate streams.
 * Decompression checks that the streams agree on the key count, then adds the steps up again and
 * rebuilds the keys. Wrap modes and path are copied across unchanged.
 */
#include "Runtime/Animation/CompressedAnimationCurve.h"

#include "Runtime/Animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
/// Hundredths of a second as an unsigned count; out-of-range and non-numeric times saturate.
uint32_t Hundredths(float seconds)
{
    const float hundredths = seconds * 100.0f;
    // Written as a negated comparison so that NaN, which fails every comparison, also gives 0.
    if (!(hundredths > 0.0f))
        return 0;
    if (hundredths >= 4294967295.0f)
        return 0xFFFFFFFFu;
    // The fraction is cut off, not rounded: 0.259 seconds gives 25.
    return uint32_t(hundredths);
}

bool SameSlopes(const KeyframeTpl<Quaternionf>& key)
{
    return key.inSlope.x == key.outSlope.x && key.inSlope.y == key.outSlope.y && key.inSlope.z == key.outSlope.z &&
           key.inSlope.w == key.outSlope.w;
}

void AppendComponents(std::vector<float>& items, const Quaternionf& value)
{
    items.push_back(value.x);
    items.push_back(value.y);
    items.push_back(value.z);
    items.push_back(value.w);
}

Quaternionf ComponentsAt(const std::vector<float>& items, size_t first)
{
    return Quaternionf(items[first], items[first + 1], items[first + 2], items[first + 3]);
}
}

void CompressQuaternionCurve(const QuaternionCurve& curve, CompressedAnimationCurve& compressed)
{
    const dynamic_array<KeyframeTpl<Quaternionf>>& keys = curve.curve.GetKeys();
    const uint32_t count = uint32_t(keys.size());

    // Starting from 0 means only negative times cause a shift; a curve that begins at 1 second
    // keeps a first step of 100.
    float earliest = 0.0f;
    for (const KeyframeTpl<Quaternionf>& key : keys)
        earliest = std::min(earliest, key.time);
    std::vector<uint32_t> steps(count);
    uint32_t previous = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t at = Hundredths(keys[i].time - earliest);
        // Times −0.5, 0 and 1 are shifted to 0, 50 and 150 and stored as the steps 0, 50 and 100.
        steps[i] = at - previous;
        previous = at;
    }
    compressed.m_Times.PackInts(steps.data(), count);

    std::vector<Quaternionf> values(count);
    for (uint32_t i = 0; i < count; ++i)
        values[i] = keys[i].value;
    compressed.m_Values.PackQuats(values.data(), count);

    // When each key's slopes are exactly equal, only the in slopes are stored. The reader tells
    // the two layouts apart by item count alone: three keys give 12 or 24 floats.
    const bool inSlopesOnly = std::all_of(keys.begin(), keys.end(), SameSlopes);
    std::vector<float> slopes;
    slopes.reserve(size_t(count) * (inSlopesOnly ? 4 : 8));
    for (const KeyframeTpl<Quaternionf>& key : keys)
        AppendComponents(slopes, key.inSlope);
    if (!inSlopesOnly)
        for (const KeyframeTpl<Quaternionf>& key : keys)
            AppendComponents(slopes, key.outSlope);
    compressed.m_Slopes.PackFloats(slopes.data(), 1, int(sizeof(float)), int(slopes.size()), kCompressedSlopeBits, false);

    compressed.m_PreInfinity = curve.curve.GetStoredPreInfinity();
    compressed.m_PostInfinity = curve.curve.GetStoredPostInfinity();
    compressed.m_Path = curve.path;
}

// The curve is emptied first, so a false return leaves it without keys, though its wrap modes and
// path are already set.
bool DecompressQuaternionCurve(const CompressedAnimationCurve& compressed, QuaternionCurve& curve)
{
    curve.curve.Assign(nullptr, nullptr);
    curve.curve.SetStoredPreInfinity(compressed.m_PreInfinity);
    curve.curve.SetStoredPostInfinity(compressed.m_PostInfinity);
    curve.path = compressed.m_Path;

    // The rotations need 32 bits per key, so checking them first bounds the key count by the
    // stored bytes before anything the size of the count is made.
    const uint64_t count = compressed.m_Times.GetNumItems();
    const uint64_t slopeItems = compressed.m_Slopes.GetNumItems();
    if (compressed.m_Values.GetNumItems() != count || !compressed.m_Values.IsValid() ||
        (slopeItems != 4 * count && slopeItems != 8 * count))
        return false;
    std::vector<Quaternionf> values;
    std::vector<uint32_t> steps;
    if (!compressed.m_Values.UnpackQuats(values) || !compressed.m_Times.UnpackInts(steps))
        return false;
    std::vector<float> slopes(static_cast<size_t>(slopeItems));
    if (slopeItems > 0 && !compressed.m_Slopes.UnpackFloats(slopes.data(), 1, int(sizeof(float)), 0, int(slopeItems)))
        return false;

    dynamic_array<KeyframeTpl<Quaternionf>> keys(kMemDynamicArray);
    keys.resize_uninitialized(size_t(count));
    uint32_t hundredths = 0;
    // For an empty curve both layouts have 0 items and this is true, but the loop then does not
    // run.
    const bool outSlopesStored = slopeItems == 8 * count;
    for (size_t i = 0; i < size_t(count); ++i)
    {
        hundredths += steps[i];
        KeyframeTpl<Quaternionf>& key = keys[i];
        // Multiplied in double because a large count has more digits than a float holds; the
        // result is rounded once, at the end.
        key.time = float(double(hundredths) * 0.01);
        key.value = values[i];
        key.inSlope = ComponentsAt(slopes, 4 * i);
        // Out slopes follow the in slopes of all keys: with three keys, key 1 reads its in slope
        // at 4 to 7 and its out slope at 16 to 19.
        key.outSlope = outSlopesStored ? ComponentsAt(slopes, 4 * (size_t(count) + i)) : key.inSlope;
    }
    curve.curve.Assign(keys.begin(), keys.end());
    return true;
}
