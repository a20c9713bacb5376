// The clip reader's check of a clip's streamed frames and dense samples.
#include "Runtime/AnimatorCore/Clip.h"
#include "Runtime/AnimatorCore/tests/AnimatorCoreTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

// Each row breaks one rule, next to two valid rows that keep the check from passing by refusing
// everything.
TEST(ValidateClip, RefusesStreamsAndDenseArraysThatDoNotAddUp)
{
    const StreamKey k0{0, 0, 0, 1, 2};
    std::vector<uint32_t> longCount = EncodeStream({{0, {k0}}});
    // Word 1 is the key count. Two keys would need ten words, but only the five of one key follow.
    longCount[1] = 2;
    const struct {
        const char* what;
        std::vector<uint32_t> words;
        int32_t frames;
        uint32_t curves;
        size_t samples;
        bool valid;
    } cases[] = {
        {"a sound clip", EncodeStream({{0, {k0}}, {kInfinity, {}}}), 2, 3, 6, true},
        {"no curves at all", {}, 0, 0, 0, true},
        {"a key naming curve curveCount", EncodeStream({{0, {StreamKey{1, 0, 0, 0, 0}}}}), 0, 0, 0, false},
        {"a key count past the words", longCount, 0, 0, 0, false},
        {"a frame cut after its time", {FloatWord(0)}, 0, 0, 0, false},
        {"fewer samples than frames times curves", {}, 2, 3, 5, false},
        {"more samples than frames times curves", {}, 2, 3, 7, false},
        {"dense curves without frames", {}, 0, 3, 0, false},
        {"a negative frame count", {}, -2, 3, 0, false},
    };
    for (const auto& c : cases)
    {
        TestClip clip;
        // The stream always declares one curve, so 0 is the only index a key may name. The sample
        // count is given apart from frames · curves so that the two can disagree, as in 5 or 7
        // samples against 2 · 3.
        clip.Streamed(1, c.words).Dense(c.frames, c.curves, 30.0f, 0.0f, std::vector<float>(c.samples, 1.0f));
        // Starts null because a valid clip must leave it so, while a refusal must set it.
        const char* fault = nullptr;
        EXPECT_EQ(c.valid, ValidateClip(clip.Get(), &fault)) << c.what;
        EXPECT_EQ(c.valid, fault == nullptr) << c.what;
    }
}
