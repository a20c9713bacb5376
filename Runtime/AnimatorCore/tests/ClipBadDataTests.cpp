// Clip sampling over streams a damaged file could hold: each stream lies in a block of exactly its
// size and the key cache in one of exactly its own, so that a sanitizer sees any overrun.
#include "Runtime/AnimatorCore/ClipSampler.h"
#include "Runtime/AnimatorCore/tests/AnimatorCoreTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

// Values come out finite, and curves never keyed 0.
TEST(StreamedClipSampling, StreamsBreakingTheRulesStayInsideTheirWords)
{
    const StreamKey k0{0, 0, 0, 1, 2};
    const StreamKey k1{1, 0, 0, 0, 5};
    std::vector<uint32_t> truncatedKeys = EncodeStream({{0, {k0}}, {1, {k0, k1}}});
    truncatedKeys[2 + 5 + 1] = 1000;  // the second frame claims 1000 keys
    std::vector<uint32_t> cutHeader = EncodeStream({{0, {k0, k1}}});
    cutHeader.push_back(FloatWord(0.5f));  // a frame time without its key count
    const struct {
        const char* what;
        std::vector<uint32_t> words;
        float expected0, expected1;
    } cases[] = {
        {"no final frame", EncodeStream({{0, {k0, k1}}, {1, {k0}}}), 2 + 1.5f, 5},
        {"a key naming curve curveCount", EncodeStream({{0, {k0, k1, StreamKey{2, 1, 1, 1, 1}}}}), 2 + 2.5f, 5},
        {"a key naming a curve far past the cache", EncodeStream({{0, {StreamKey{0xFFFFFFFFu, 1, 1, 1, 1}, k1}}}), 0, 5},
        {"a key count past the words", truncatedKeys, 2 + 2.5f, 0},
        {"a frame cut after its time", cutHeader, 2 + 2.5f, 5},
        {"a curve never keyed", EncodeStream({{0, {k0}}, {kInfinity, {}}}), 2 + 2.5f, 0},
        {"no words at all", {}, 0, 0},
    };
    for (const auto& c : cases)
    {
        TestClip clip;
        clip.Streamed(2, c.words);
        TestAllocator allocator;
        ClipSampleState* state = CreateClipSampleState(clip.Get(), clip.CurveCount(), allocator);
        ASSERT_NE(nullptr, state);
        float out[2] = {-1, -1};
        for (float time : {0.0f, 1.0f, 2.5f, 1e9f, kInfinity, 2.5f})
            SampleClip(clip.Get(), time, *state, out);
        EXPECT_EQ(c.expected0, out[0]) << c.what;
        EXPECT_EQ(c.expected1, out[1]) << c.what;
        EXPECT_TRUE(std::isfinite(out[0]) && std::isfinite(out[1])) << c.what;
        EXPECT_LE(state->m_ReadPosition, c.words.size() * 4) << c.what;
        DestroyClipSampleState(state, allocator);
    }
}
