// Compressed rotation curves: how times, rotations and slopes are quantised into their packed
// streams, what comes back, and damaged streams refused.
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/CompressedAnimationCurve.h"
#include "Runtime/Meshes/tests/MeshTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {
typedef KeyframeTpl<Quaternionf> QuaternionKey;

// The one slope goes into both inSlope and outSlope, so curves built from this key alone let the
// compressor store in-slopes only. The defaults are the identity rotation with flat slopes.
QuaternionKey RotationKey(float time, const Quaternionf& value = Quaternionf(0, 0, 0, 1), const Quaternionf& slope = Quaternionf(0, 0, 0, 0))
{
    QuaternionKey key(time, value);
    key.inSlope = slope;
    key.outSlope = slope;
    return key;
}

// An empty list passes two equal pointers to Assign, which makes a curve without keys. The fixed
// path lets the empty-curve test check that the path survives both directions.
QuaternionCurve RotationCurve(const std::vector<QuaternionKey>& keys)
{
    QuaternionCurve curve;
    curve.path = "Root/Arm";
    curve.curve.Assign(keys.data(), keys.data() + keys.size());
    return curve;
}

CompressedAnimationCurve Compress(const std::vector<QuaternionKey>& keys)
{
    CompressedAnimationCurve compressed;
    CompressQuaternionCurve(RotationCurve(keys), compressed);
    return compressed;
}

// EXPECT_TRUE doesn't stop the test, so after a refusal the caller still gets whatever curve is
// left. Use this for intact streams; the damaged-stream test calls DecompressQuaternionCurve
// itself.
QuaternionCurve Decompress(const CompressedAnimationCurve& compressed)
{
    QuaternionCurve curve;
    EXPECT_TRUE(DecompressQuaternionCurve(compressed, curve));
    return curve;
}

// The integers as stored, before decoding: the first time and then the gap from each key to the
// next, in hundredths.
std::vector<uint32_t> TimeItems(const CompressedAnimationCurve& compressed)
{
    std::vector<uint32_t> items;
    EXPECT_TRUE(compressed.m_Times.UnpackInts(items));
    return items;
}

/// Bits [first, first + count) of a packed byte stream, least significant first.
uint32_t Bits(const std::vector<uint8_t>& data, int first, int count)
{
    // Bit i of the result comes from byte (first + i) / 8, so a field may straddle bytes: first
    // 12, count 10 reads the upper four bits of byte 1 and the lower six of byte 2. The index
    // isn't checked, so the caller must make sure that the stream is long enough, and count can't
    // exceed 32.
    uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value |= uint32_t((data[size_t((first + i) / 8)] >> ((first + i) % 8)) & 1) << i;
    return value;
}
}

TEST(CompressedAnimationCurve, TimesAreHundredthsBetweenKeys)
{
    struct Case {
        std::vector<float> times;
        std::vector<uint32_t> items;
        int bitSize;
        std::vector<float> decoded;
    };
    // The bit size is the width of the largest item: 50 needs 6 bits, 12 needs 4, 100 needs 7, and
    // all zeros need none. Fractions of a hundredth are lost, so 0.123 returns as 0.12. A negative
    // first time is stored as 0 while the gap after it is kept, so -1 and 0 come back as 0 and 1.
    const Case cases[] = {
        {{0.0f, 0.5f, 1.0f}, {0, 50, 50}, 6, {0.0f, 0.5f, 1.0f}},
        {{0.123f}, {12}, 4, {0.12f}},
        {{-1.0f, 0.0f}, {0, 100}, 7, {0.0f, 1.0f}},
        {{0.0f, 0.0f}, {0, 0}, 0, {0.0f, 0.0f}},
    };
    for (const Case& test : cases)
    {
        std::vector<QuaternionKey> keys;
        for (float time : test.times)
            keys.push_back(RotationKey(time));
        const CompressedAnimationCurve compressed = Compress(keys);
        EXPECT_EQ(test.items, TimeItems(compressed)) << test.times[0];
        EXPECT_EQ(test.bitSize, compressed.m_Times.GetBitSize()) << test.times[0];
        const QuaternionCurve curve = Decompress(compressed);
        // Fatal on a mismatch, because the loop below indexes the decoded keys by the expected
        // count.
        ASSERT_EQ(int(test.decoded.size()), curve.curve.GetKeyCount());
        for (size_t i = 0; i < test.decoded.size(); ++i)
            EXPECT_EQ(test.decoded[i], curve.curve.GetKey(int(i)).time) << test.times[0];
    }
}

TEST(CompressedAnimationCurve, RotationsKeepTheirLargestComponentAndSign)
{
    struct Case {
        Quaternionf value;
        uint32_t header;
    };
    // The low two header bits hold the index of the largest component and the third bit its sign:
    // w positive is 3, w negative is 3 + 4 = 7, z negative is 2 + 4 = 6. When all magnitudes are
    // equal the first component is taken, so -0.5 in x gives 0 + 4 = 4.
    const Case cases[] = {
        {Quaternionf(0, 0, 0, 1), 3},
        {Quaternionf(0, 0, 0, -1), 7},
        {Quaternionf(-0.5f, 0.5f, 0.5f, 0.5f), 4},
        {Quaternionf(0, 0.6f, -0.8f, 0), 6},
    };
    for (const Case& test : cases)
    {
        const CompressedAnimationCurve compressed = Compress({RotationKey(0, test.value)});
        // One rotation fills 32 bits: 3 of header and 9 + 10 + 10 for the three smaller
        // components.
        ASSERT_EQ(4u, compressed.m_Values.GetData().size());
        EXPECT_EQ(test.header, Bits(compressed.m_Values.GetData(), 0, 3));
        const Quaternionf decoded = Decompress(compressed).curve.GetKey(0).value;
        const float expected[4] = {test.value.x, test.value.y, test.value.z, test.value.w};
        const float actual[4] = {decoded.x, decoded.y, decoded.z, decoded.w};
        // The smaller components are quantised, hence the tolerance. Signs must match too: (0, 0,
        // 0, -1) is the same rotation as the identity, yet it may not come back as the identity.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(expected[i], actual[i], 0.003f) << test.header << " component " << i;
    }

    // The identity: w is the largest; x takes 9 bits, y and z 10, each coding 0.
    const std::vector<uint8_t> identity = Compress({RotationKey(0)}).m_Values.GetData();
    // Bits 0 to 2 are the header, 3 to 11 x, 12 to 21 y and 22 to 31 z. A component of 0 sits
    // mid-range, so its code is the lower middle of 0 to 511 for x and of 0 to 1023 for y and z.
    EXPECT_EQ(255u, Bits(identity, 3, 9));
    EXPECT_EQ(511u, Bits(identity, 12, 10));
    EXPECT_EQ(511u, Bits(identity, 22, 10));

    // Components that make no unit rotation still decode to numbers.
    const Quaternionf odd = Decompress(Compress({RotationKey(0, Quaternionf(2, 2, 2, 2))})).curve.GetKey(0).value;
    // The largest component isn't in the stream and has to be rebuilt from the unit length. With
    // large inputs the squares of the other three can exceed 1, and a bare square root of the
    // remainder would be NaN.
    EXPECT_TRUE(std::isfinite(odd.x) && std::isfinite(odd.y) && std::isfinite(odd.z) && std::isfinite(odd.w));
}

TEST(CompressedAnimationCurve, SlopesStoreInSlopesOnlyWhileEveryKeyMatches)
{
    // All components of all keys share one start and range. The smallest here is -0.5 and the
    // largest 1.0, which gives start -0.5 and range 1.0 - -0.5 = 1.5.
    const Quaternionf slope(0.25f, -0.5f, 1.0f, 0.0f);
    std::vector<QuaternionKey> keys = {RotationKey(0, Quaternionf(0, 0, 0, 1), slope), RotationKey(1, Quaternionf(0, 0, 0, 1), slope)};
    CompressedAnimationCurve compressed = Compress(keys);
    EXPECT_EQ(8u, compressed.m_Slopes.GetNumItems()) << "4 per key";
    EXPECT_EQ(kCompressedSlopeBits, compressed.m_Slopes.GetBitSize());
    EXPECT_EQ(-0.5f, compressed.m_Slopes.GetStart());
    EXPECT_EQ(1.5f, compressed.m_Slopes.GetRange());
    QuaternionCurve curve = Decompress(compressed);
    // The tolerance is one quantisation step: the range of 1.5 divided over codes 0 to 63, about
    // 0.024.
    EXPECT_NEAR(0.25f, curve.curve.GetKey(1).outSlope.x, 1.5f / 63) << "out-slopes equal the in-slopes";
    // The top of the range must return exactly, as start plus full range: -0.5 + 1.5 = 1.
    EXPECT_EQ(1.0f, curve.curve.GetKey(1).outSlope.z);

    // A single differing component in one key makes the whole curve store both sets: 2 keys x 4
    // components x 2 = 16 items. 0.75 lies within -0.5 to 1, so the range and the tolerance stay
    // as above.
    keys[1].outSlope.w = 0.75f;
    compressed = Compress(keys);
    EXPECT_EQ(16u, compressed.m_Slopes.GetNumItems()) << "in-slopes, then out-slopes";
    curve = Decompress(compressed);
    EXPECT_NEAR(0.75f, curve.curve.GetKey(1).outSlope.w, 1.5f / 63);
    EXPECT_NEAR(0.0f, curve.curve.GetKey(1).inSlope.w, 1.5f / 63);

    // Equal slopes everywhere: no range, every item 0, every slope back as it was.
    const Quaternionf same(0.5f, 0.5f, 0.5f, 0.5f);
    compressed = Compress({RotationKey(0, Quaternionf(0, 0, 0, 1), same), RotationKey(1, Quaternionf(0, 0, 0, 1), same)});
    EXPECT_EQ(0.0f, compressed.m_Slopes.GetRange());
    // Compared with zeros of the stream's own length, so the check doesn't fix how many bytes are
    // stored.
    EXPECT_EQ(std::vector<uint8_t>(compressed.m_Slopes.GetData().size(), 0), compressed.m_Slopes.GetData());
    EXPECT_EQ(same, Decompress(compressed).curve.GetKey(1).inSlope);
}

TEST(CompressedAnimationCurve, ACurveWithoutKeysStoresEmptyStreams)
{
    QuaternionCurve curve = RotationCurve({});
    // A wrap mode other than clamp, so that the check below shows it is carried even when there
    // are no keys.
    curve.curve.SetStoredPreInfinity(kCurveWrapRepeat);
    CompressedAnimationCurve compressed;
    CompressQuaternionCurve(curve, compressed);
    EXPECT_EQ(0u, compressed.m_Times.GetNumItems());
    EXPECT_TRUE(compressed.m_Times.GetData().empty());
    EXPECT_TRUE(compressed.m_Values.GetData().empty());
    EXPECT_TRUE(compressed.m_Slopes.GetData().empty());
    // A minimum and maximum over no values stay at +infinity and -infinity, and their difference
    // is -infinity. Decoding has to cope with this start and range, as no item uses them.
    EXPECT_EQ(std::numeric_limits<float>::infinity(), compressed.m_Slopes.GetStart());
    EXPECT_EQ(-std::numeric_limits<float>::infinity(), compressed.m_Slopes.GetRange());
    EXPECT_EQ(kCompressedSlopeBits, compressed.m_Slopes.GetBitSize());
    EXPECT_EQ(kCurveWrapRepeat, compressed.m_PreInfinity);
    // Empty streams are valid input: the helper expects decompression to succeed here.
    const QuaternionCurve back = Decompress(compressed);
    EXPECT_EQ(0, back.curve.GetKeyCount());
    EXPECT_EQ("Root/Arm", back.path);
    EXPECT_EQ(kCurveWrapRepeat, back.curve.GetStoredPreInfinity());
}

TEST(CompressedAnimationCurve, DamagedStreamsAreRefused)
{
    // Writes bit sizes, item counts and bytes directly, so that the parts of a stream can disagree
    // with each other in ways the compressor doesn't produce.
    typedef PackedBitVectorTestAccess Access;
    const CompressedAnimationCurve valid = Compress({RotationKey(0), RotationKey(0.5f), RotationKey(1)});
    struct Case {
        const char* damage;
        void (*apply)(CompressedAnimationCurve&);
    };
    // The valid curve has 3 keys with equal in- and out-slopes, so 12 slope items; 13 fits neither
    // 3 x 4 nor 3 x 8.
    const Case cases[] = {
        {"time bit size above 32", [](CompressedAnimationCurve& c) { Access::BitSize(c.m_Times) = 40; }},
        {"slope bit size above 32", [](CompressedAnimationCurve& c) { Access::BitSize(c.m_Slopes) = 33; }},
        {"more times than rotations", [](CompressedAnimationCurve& c) { Access::NumItems(c.m_Times) = 4; }},
        {"a huge key count without bits", [](CompressedAnimationCurve& c) {
             // Items of zero bits need no bytes, so a check of the byte length alone would accept
             // any count. The count has to be compared with the rotations before memory is
             // reserved for 2^30 keys.
             Access::BitSize(c.m_Times) = 0;
             Access::NumItems(c.m_Times) = 0x40000000u;
         }},
        {"rotations without their bytes", [](CompressedAnimationCurve& c) {
             // Both counts are raised together so that they still agree; the refusal has to come
             // from the missing bytes, since 100 rotations need 400 and 3 were stored.
             Access::NumItems(c.m_Times) = 100;
             Access::NumItems(c.m_Values) = 100;
         }},
        {"slopes for neither 4 nor 8 per key", [](CompressedAnimationCurve& c) { Access::NumItems(c.m_Slopes) = 13; }},
        {"slope bytes missing", [](CompressedAnimationCurve& c) { Access::Data(c.m_Slopes).resize(1); }},
    };
    for (const Case& test : cases)
    {
        CompressedAnimationCurve damaged = valid;
        test.apply(damaged);
        // The output starts with a key, so a count of 0 afterwards shows that a refusal clears the
        // curve rather than leaving old keys.
        QuaternionCurve curve = RotationCurve({RotationKey(7)});
        EXPECT_FALSE(DecompressQuaternionCurve(damaged, curve)) << test.damage;
        EXPECT_EQ(0, curve.curve.GetKeyCount()) << test.damage;
    }
}
