// Gradient: default and keyed evaluation in fixed point, key setting with its limits and sorting,
// stored counts normalised on read, and the precomputed table of key times.
#include "Runtime/Core/Curves/Gradient.h"
#include "Runtime/TestSupport/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {
GradientColorKey ColorKey(float grey, float time)
{
    return GradientColorKey{ColorRGBA(grey, grey, grey, 1.0f), time};
}

// Colour keys of the given greys and times; alpha keys opaque at 0 and 1.
Gradient GreyGradient(std::vector<GradientColorKey> keys)
{
    Gradient gradient;
    gradient.SetColorKeys(keys.data(), int(keys.size()));
    return gradient;
}

// An AssertionResult lets a failing EXPECT_TRUE print the actual channels. They are cast to int
// because a byte would be streamed as a character.
testing::AssertionResult IsColor(const ColorRGBA32& c, int r, int g, int b, int a)
{
    if (c.r == r && c.g == g && c.b == b && c.a == a)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", "
                                       << int(c.a) << ")";
}

// NaN fails every ordered comparison, so it passes through a plain min/max clamp in ways that
// depend on operand order. The tests feed it in as a time and as a key value.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
}

TEST(Gradient, DefaultIsOpaqueWhiteEverywhere)
{
    Gradient gradient;
    EXPECT_EQ(gradient.GetNumColorKeys(), 2);
    EXPECT_EQ(gradient.GetNumAlphaKeys(), 2);
    // Times are stored in 16 bits, with 65535 standing for 1.0.
    EXPECT_EQ(gradient.GetColorTime(1), 65535);
    EXPECT_TRUE(IsColor(gradient.GetKey(2), 0, 0, 0, 0)) << "unused keys are zero";
    for (float t : {-1.0f, 0.0f, 0.3f, 1.0f, 2.0f, kNaN})
        EXPECT_TRUE(IsColor(gradient.Evaluate(t), 255, 255, 255, 255)) << t;
}

TEST(Gradient, InterpolationRoundsTowardTheLowerValue)
{
    // The weight w has 8 bits and the product is floored, so rising and falling ramps are not
    // mirror images. At 0.25, w is 64: the rising ramp gives floor(63.75) = 63, the falling one
    // 255 + floor(-63.75) = 191. At 0.999, w is 255 and the result is 254.
    struct Case {
        float from, to, time;
        int expected;
    } cases[] = {
        {0, 1, 0.5f, 127},   // q 32768, f 32768, w 128: floor(255 * 128 / 256)
        {1, 0, 0.5f, 127},   // 255 + floor(-255 * 128 / 256) = 255 - 128
        {0, 1, 0.25f, 63},   {1, 0, 0.25f, 191}, {0, 1, 1.0f, 255}, {0, 1, 0.0f, 0},
        {0, 1, 0.999f, 254}, {1, 0, 0.001f, 255},  // q 66 gives w 0
    };
    for (const Case& c : cases)
    {
        Gradient gradient = GreyGradient({ColorKey(c.from, 0), ColorKey(c.to, 1)});
        ColorRGBA32 value = gradient.Evaluate(c.time);
        EXPECT_TRUE(IsColor(value, c.expected, c.expected, c.expected, 255)) << c.from << "->" << c.to << " at " << c.time;
    }
}

TEST(Gradient, TimesOutsideTheKeysTakeTheEndKeys)
{
    // The end keys lie inside the 0 to 1 range, so there is a stretch on each side where the end
    // colour is held instead of extrapolated. The greys 0.2 and 0.6 are stored as 51 and 153.
    Gradient gradient = GreyGradient({ColorKey(0.2f, 0.25f), ColorKey(1, 0.5f), ColorKey(0.6f, 0.75f)});
    struct Case {
        float time;
        int grey;
    } cases[] = {{-1, 51}, {kNaN, 51}, {0, 51}, {0.25f, 51}, {0.5f, 255}, {0.75f, 153}, {1, 153}, {2, 153}};
    for (const Case& c : cases)
        EXPECT_EQ(gradient.Evaluate(c.time).r, c.grey) << c.time;
}

TEST(Gradient, ColourAndAlphaKeysInterpolateIndependently)
{
    Gradient gradient;
    // The alpha in the colour keys is 0 and must have no effect: the results take their alpha from
    // the alpha keys alone.
    GradientColorKey colors[2] = {{ColorRGBA(1, 0, 0, 0), 0.0f}, {ColorRGBA(0, 0, 1, 0), 0.5f}};
    GradientAlphaKey alphas[3] = {{0.0f, 0.0f}, {1.0f, 0.5f}, {0.0f, 1.0f}};
    gradient.SetKeys(colors, 2, alphas, 3);
    EXPECT_TRUE(IsColor(gradient.Evaluate(0.25f), 127, 0, 127, 127));
    // The time is stored as 49151, and the alpha segment runs from 32768 to 65535. That is just
    // under halfway, so w is 127 and alpha is 255 + floor(-255 * 127 / 256) = 255 - 127 = 128.
    // Colour has passed its last key at 0.5 and stays blue.
    EXPECT_TRUE(IsColor(gradient.Evaluate(0.75f), 0, 0, 255, 128));  // w 127 on the way down
    EXPECT_TRUE(IsColor(gradient.Evaluate(0.5f), 0, 0, 255, 255));
}

TEST(Gradient, KeyValuesAreClampedAndRounded)
{
    struct Case {
        float value;
        int byte;
    } cases[] = {{1.5f, 255}, {-0.2f, 0}, {kNaN, 0}, {0.5f, 128}, {0.498f, 127}, {1.0f, 255}};
    for (const Case& c : cases)
    {
        Gradient gradient;
        // Both keys carry the same value, so the check does not depend on where the unusual times
        // place them.
        GradientColorKey colors[2] = {ColorKey(c.value, 0), ColorKey(c.value, kNaN)};
        GradientAlphaKey alphas[2] = {{c.value, -1.0f}, {c.value, 7.0f}};
        gradient.SetKeys(colors, 2, alphas, 2);
        EXPECT_EQ(gradient.GetKey(0).r, c.byte) << c.value;
        EXPECT_EQ(gradient.GetKey(1).a, c.byte) << c.value;
    }
    Gradient gradient;
    GradientColorKey colors[2] = {ColorKey(0, 0.5f), ColorKey(0, 0.25f)};
    gradient.SetColorKeys(colors, 2);
    // The keys were given in descending order and come back sorted. 0.25 * 65535 + 0.5 = 16384.25,
    // which is stored as 16384.
    EXPECT_EQ(gradient.GetColorTime(0), 16384);
    EXPECT_EQ(gradient.GetColorTime(1), 32768);
}

TEST(Gradient, FewerThanTwoKeysBecomeTwoAtTheEnds)
{
    Gradient gradient;
    GradientColorKey one = {ColorRGBA(0.2f, 0.4f, 0.6f, 0.0f), 0.3f};
    // A single key is copied to both ends and its own time of 0.3 is dropped, so evaluation always
    // has a segment to work on.
    gradient.SetColorKeys(&one, 1);
    EXPECT_EQ(gradient.GetNumColorKeys(), 2);
    EXPECT_EQ(gradient.GetColorTime(0), 0);
    EXPECT_EQ(gradient.GetColorTime(1), 65535);
    // The alpha of 0 in the given key is ignored; 255 is still the default from the alpha keys.
    EXPECT_TRUE(IsColor(gradient.GetKey(0), 51, 102, 153, 255)) << "alpha untouched";
    EXPECT_TRUE(IsColor(gradient.GetKey(1), 51, 102, 153, 255));

    GradientAlphaKey alpha = {0.2f, 0.9f};
    gradient.SetAlphaKeys(&alpha, 1);
    EXPECT_EQ(gradient.GetKey(1).a, 51);
    EXPECT_EQ(gradient.GetAlphaTime(0), 0);
    EXPECT_EQ(gradient.GetAlphaTime(1), 65535);

    // With no keys at all the pointer isn't needed. Key 1 is filled from the stored key 0, and its
    // alpha of 51 from the earlier call stays.
    gradient.SetColorKeys(nullptr, 0);
    EXPECT_EQ(gradient.GetNumColorKeys(), 2);
    EXPECT_TRUE(IsColor(gradient.GetKey(1), 51, 102, 153, 51)) << "key 0 keeps its colour";
}

TEST(Gradient, AtMostEightKeysAreStoredSortedWithTiesInOrder)
{
    std::vector<GradientColorKey> keys;
    for (int i = 0; i < 9; ++i)
        keys.push_back(ColorKey(float(i) / 10.0f, float(8 - i) / 8.0f));  // descending times
    Gradient gradient;
    GradientAlphaKey alphas[2] = {{0.0f, 0.0f}, {1.0f, 1.0f}};
    gradient.SetAlphaKeys(alphas, 2);
    // The limit applies before sorting: the ninth key has the earliest time, 0, and is still the
    // one left out.
    gradient.SetColorKeys(keys.data(), 9);
    ASSERT_EQ(gradient.GetNumColorKeys(), 8);
    for (int i = 0; i < 8; ++i)
    {
        // Sorting reverses the remaining eight, so slot i holds key 7 - i. Slot 0 has grey 0.7 and
        // time 1/8, stored as 8192.
        EXPECT_EQ(gradient.GetKey(i).r, uint8_t(float(7 - i) / 10.0f * 255.0f + 0.5f)) << i;
        EXPECT_EQ(gradient.GetColorTime(i), uint16_t(float(i + 1) / 8.0f * 65535.0f + 0.5f)) << i;
    }
    // Colour and alpha share the same stored entries, so a sort that moved whole entries would mix
    // up the alpha keys.
    EXPECT_EQ(gradient.GetKey(0).a, 0) << "sorting colour keys leaves the alpha bytes in place";
    EXPECT_EQ(gradient.GetKey(1).a, 255);

    // The third key moves to the front, while the two at 0.5 must keep their order, which calls
    // for a stable sort.
    GradientColorKey ties[3] = {ColorKey(0.2f, 0.5f), ColorKey(0.4f, 0.5f), ColorKey(0.6f, 0.1f)};
    gradient.SetColorKeys(ties, 3);
    EXPECT_EQ(gradient.GetKey(0).r, 153);
    EXPECT_EQ(gradient.GetKey(1).r, 51) << "equal times keep the given order";
    EXPECT_EQ(gradient.GetKey(2).r, 102);
}

TEST(Gradient, StoredCountsAreNormalisedOnRead)
{
    ColorRGBA32 keys[8];
    // Each key gets its own colour and alpha, so a value read back shows which key it came from.
    for (int i = 0; i < 8; ++i)
        keys[i] = ColorRGBA32(uint8_t(i * 30), uint8_t(i * 30), uint8_t(i * 30), uint8_t(200 - i * 20));
    uint16_t times[8] = {0, 1000, 2000, 3000, 4000, 5000, 6000, 65535};
    struct Case {
        uint8_t colorCount, alphaCount;
        int colorExpected, alphaExpected;
        // Counts below 2 are raised silently, while counts above 8 are cut to 8 and reported.
        bool reported;
    } cases[] = {{0, 0, 2, 2, false}, {1, 1, 2, 2, false}, {5, 3, 5, 3, false}, {200, 9, 8, 8, true},
                 {255, 2, 8, 2, true}};
    for (const Case& c : cases)
    {
        // A new capture for each case keeps a message from one case out of the next.
        ConsoleCapture log;
        Gradient gradient;
        gradient.SetStoredFields(keys, times, times, c.colorCount, c.alphaCount);
        EXPECT_EQ(gradient.GetNumColorKeys(), c.colorExpected) << int(c.colorCount);
        EXPECT_EQ(gradient.GetNumAlphaKeys(), c.alphaExpected) << int(c.alphaCount);
        EXPECT_EQ(log.Contains("at most 8"), c.reported) << log.Get();
        // Evaluation and the precomputed table stay within the eight keys.
        gradient.Evaluate(0.5f);
        PrecomputedGradient table;
        table.Build(gradient);
        // Eight colour times and eight alpha times give at most 16 entries.
        EXPECT_LE(table.count, 16u);
        // The rows with fewer than two colour keys also have fewer than two alpha keys, so both
        // halves of key 1 are replaced. Its stored time of 1000, colour 30 and alpha 180 must not
        // show through.
        if (c.colorCount < 2)
        {
            EXPECT_EQ(gradient.GetColorTime(0), 0);
            EXPECT_EQ(gradient.GetColorTime(1), 65535);
            EXPECT_EQ(gradient.GetKey(1).r, 0) << "key 1 takes key 0's colour";
            EXPECT_EQ(gradient.GetKey(1).a, 200) << "and key 0's alpha";
        }
    }
    // Times set through the stored fields are not sorted, so a segment may run backwards. The
    // calls below check no colour; they only run the key search on such data.
    uint16_t unsorted[8] = {40000, 1000, 65535, 0, 0, 0, 0, 0};
    Gradient gradient;
    gradient.SetStoredFields(keys, unsorted, unsorted, 3, 3);
    EXPECT_EQ(gradient.GetColorTime(0), 40000) << "stored order is kept";
    for (float t : {0.0f, 0.3f, 0.6f, 1.0f})
        gradient.Evaluate(t);  // any colour, but within the keys
}

TEST(Gradient, PrecomputedTableMergesTheKeyTimes)
{
    Gradient gradient;
    GradientColorKey colors[3] = {ColorKey(0, 0), ColorKey(1, 0.5f), ColorKey(0, 1)};
    GradientAlphaKey alphas[3] = {{1.0f, 0.0f}, {0.0f, 0.25f}, {1.0f, 1.0f}};
    gradient.SetKeys(colors, 3, alphas, 3);
    PrecomputedGradient table;
    table.Build(gradient);
    // Colour times 0, 0.5, 1 and alpha times 0, 0.25, 1 merge into 0, 0.25, 0.5, 1.
    ASSERT_EQ(table.count, 4u) << "0 and 1 appear once";
    const uint32_t expected[4] = {0, 16384, 32768, 65535};
    for (uint32_t i = 0; i < table.count; ++i)
    {
        EXPECT_EQ(table.times[i], expected[i]) << i;
        // Dividing by 65535 gives a time that rounds back to the same stored value, so direct
        // evaluation hits the same point as the table.
        ColorRGBA32 direct = gradient.Evaluate(float(expected[i]) / 65535.0f);
        EXPECT_TRUE(IsColor(table.colors[i], direct.r, direct.g, direct.b, direct.a)) << i;
    }
    // Entry i holds 2^24 divided by the distance from time i - 1 to time i, rounded down, plus 1.
    // For entry 1 that is 1024 + 1 = 1025; for entry 3, with a distance of 65535 - 32768 = 32767,
    // it is 512 + 1 = 513.
    EXPECT_EQ(table.reciprocals[1], 16777216u / 16384u + 1u);
    EXPECT_EQ(table.reciprocals[3], 16777216u / 32767u + 1u);

    Gradient flat;
    GradientColorKey same[2] = {ColorKey(0, 0.5f), ColorKey(1, 0.5f)};
    flat.SetColorKeys(same, 2);
    table.Build(flat);
    // Dropping the repeated time also keeps a distance of 0, which has no reciprocal, out of the
    // table.
    EXPECT_EQ(table.count, 3u);  // 0.5 (twice, once kept), and the alpha times 0 and 1
}
