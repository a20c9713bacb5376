// Clip sampling on clips from the test encoder: the streamed cache played forward and back, the
// dense frames around a time, the layout of a whole clip's samples and one curve by its index.
#include "Runtime/AnimatorCore/ClipSampler.h"
#include "Runtime/AnimatorCore/tests/AnimatorCoreTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {
/// ((a·x + b)·x + c)·x + d, x from the key's frame.
float Cubic(const StreamKey& key, float frameTime, float time)
{
    // The coefficients are relative to the key's own frame, so at that frame x is 0 and the value
    // is d.
    const float x = time - frameTime;
    return key.d + x * (key.c + x * (key.b + key.a * x));
}

/// Curves 0 to `curves` − 1 keyed at every frame time 0, 1, 2, 3 with distinct coefficients,
/// and a final frame at infinity.
std::vector<StreamFrame> FramesEverySecond(uint32_t curves)
{
    // Frame 2, curve 1 gets a = 0.02, b = −0.2, c = 1.5 and d = 21. As d is 10 · frame + curve, a
    // value taken from the wrong frame or curve stands out.
    std::vector<StreamFrame> frames;
    for (int frame = 0; frame < 4; ++frame)
    {
        StreamFrame f{float(frame), {}};
        for (uint32_t c = 0; c < curves; ++c)
            f.keys.push_back(StreamKey{c, 0.01f * float(c + 1), -0.1f * float(frame), 0.5f + float(c), float(10 * frame) + float(c)});
        frames.push_back(f);
    }
    // No finite time reaches this frame, so reading stops in front of it and the keys of frame 3
    // hold for good.
    frames.push_back(StreamFrame{kInfinity, {}});
    return frames;
}

/// The byte offset of frame `index` in the stream of `frames`.
uint32_t FrameOffset(const std::vector<StreamFrame>& frames, size_t index)
{
    // A frame takes two words for its time and key count, and five for each key (curve and four
    // coefficients). With 3 curves that is 17 words, so frame 2 starts at byte 2 · 17 · 4 = 136.
    uint32_t words = 0;
    for (size_t i = 0; i < index; ++i)
        words += 2 + 5 * uint32_t(frames[i].keys.size());
    return words * 4;
}

// Owns a sample state for one clip and checks on destruction that the state gave back its blocks.
// The clip is only referenced while the state is created, but sampling needs it too, so declare
// the clip first.
struct StateFor {
    StateFor(TestClip& clip) : state(CreateClipSampleState(clip.Get(), clip.CurveCount(), allocator)) {}
    ~StateFor()
    {
        DestroyClipSampleState(state, allocator);
        EXPECT_EQ(0u, allocator.LiveCount());
    }
    // Must stay declared before `state`: members are initialised in this order, and creating the
    // state already allocates from here.
    TestAllocator allocator;
    ClipSampleState* state;
};
}

// Plays one state through rising times and follows its read position, which shows whether a frame
// was read again or too early.
TEST(StreamedClipSampling, PlayingForwardAppliesEachFrameOnceAtItsTime)
{
    const std::vector<StreamFrame> frames = FramesEverySecond(3);
    TestClip clip;
    clip.Streamed(3, EncodeStream(frames));
    StateFor s(clip);
    ASSERT_NE(nullptr, s.state);
    // Minus infinity lies before any finite time, so the first sample always counts as playing
    // forward.
    EXPECT_EQ(-kInfinity, s.state->m_CacheTime);
    EXPECT_EQ(0u, s.state->m_ReadPosition);

    const struct {
        // A frame applies from exactly its own time on: 0.999 still uses one frame, 1.0 uses two.
        // The repeated 1.0 must not read further, and 50 stays at four because the fifth frame
        // lies at infinity.
        float time;
        size_t appliedFrames;
    } steps[] = {{0.0f, 1}, {0.5f, 1}, {0.999f, 1}, {1.0f, 2}, {1.0f, 2}, {2.25f, 3}, {3.0f, 4}, {50.0f, 4}};
    float out[3];
    for (const auto& step : steps)
    {
        SampleStreamedClip(clip.Get().m_StreamedClip, *s.state, step.time, out);
        EXPECT_EQ(FrameOffset(frames, step.appliedFrames), s.state->m_ReadPosition)
            << "the stream is read once, up to the first frame after " << step.time;
        EXPECT_EQ(step.time, s.state->m_CacheTime);
        // The frame applied last supplies the coefficients, since every curve is keyed in each
        // finite frame.
        const StreamFrame& frame = frames[step.appliedFrames - 1];
        for (uint32_t c = 0; c < 3; ++c)
            EXPECT_FLOAT_EQ(Cubic(frame.keys[c], frame.time, step.time), out[c]) << "curve " << c << " at " << step.time;
    }
}

// Going back has to undo keys already in the cache: 2.5 applies frames 0 to 2, while 0.75 may use
// frame 0 alone. The results are compared for equality with a state that never went further, and
// both must stop after one frame, at byte (2 + 5 · 5) · 4 = 108.
TEST(StreamedClipSampling, AnEarlierTimeGivesWhatAFreshStateGives)
{
    const std::vector<StreamFrame> frames = FramesEverySecond(5);
    TestClip clip;
    clip.Streamed(5, EncodeStream(frames));
    StateFor played(clip);
    StateFor fresh(clip);
    float out[5], expected[5];
    SampleStreamedClip(clip.Get().m_StreamedClip, *played.state, 2.5f, out);
    SampleStreamedClip(clip.Get().m_StreamedClip, *played.state, 0.75f, out);
    SampleStreamedClip(clip.Get().m_StreamedClip, *fresh.state, 0.75f, expected);
    EXPECT_EQ(fresh.state->m_ReadPosition, played.state->m_ReadPosition);
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(expected[c], out[c]) << c;
}

TEST(StreamedClipSampling, FourAtATimeEqualsCurveByCurve)
{
    // Eleven curves make two groups of four and a rest of three, so both the full groups and the
    // tail are compared.
    const std::vector<StreamFrame> frames = FramesEverySecond(11);
    TestClip clip;
    clip.Streamed(11, EncodeStream(frames));
    // Two states, so that the single-curve path has to fill its own cache instead of finding the
    // one filled by the other path.
    StateFor all(clip);
    StateFor one(clip);
    for (float time : {0.3f, 1.7f, 2.0f, 3.9f})
    {
        float out[11];
        SampleStreamedClip(clip.Get().m_StreamedClip, *all.state, time, out);
        // The first curve at a new time moves the cache on; the ten after it sample at an
        // unchanged time.
        for (uint32_t c = 0; c < 11; ++c)
            EXPECT_EQ(out[c], SampleStreamedClipCurve(clip.Get().m_StreamedClip, *one.state, c, time)) << c << " at " << time;
    }
}

TEST(DenseClipSampling, FramesAroundATime)
{
    // Three frames of two curves at 4 frames per second from 1 s; the times are exact in binary.
    TestClip clip;
    // Samples lie frame by frame: {0, 100}, {1, 200}, {3, 500}. Time 1.375 is position (1.375 − 1)
    // · 4 = 1.5, halfway from frame 1 to frame 2, which gives 2 and 350.
    clip.Dense(3, 2, 4.0f, 1.0f, {0.0f, 100.0f, 1.0f, 200.0f, 3.0f, 500.0f});
    const DenseClip& dense = clip.Get().m_DenseClip;
    const struct {
        float time;
        float curve0, curve1, fraction;
    } cases[] = {
        {1.0f, 0.0f, 100.0f, 0.0f},
        {1.125f, 0.5f, 150.0f, 0.5f},
        {1.375f, 2.0f, 350.0f, 0.5f},
        {0.875f, -0.5f, 50.0f, -0.5f},  // half a frame early: extrapolated from frames 0 and 1
        {0.625f, 0.0f, 100.0f, -0.5f},  // more than a frame early: frame 0
        {0.5f, 0.0f, 100.0f, 0.0f},     // two frames early
        {1.5f, 3.0f, 500.0f, 0.0f},     // the last frame
        {1.6875f, 3.0f, 500.0f, 0.75f}, // past the end: the last frame
        {9.0f, 3.0f, 500.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        // The fraction is what remains after cutting the position towards zero: 0.625 is position
        // −1.5 and leaves −0.5. Outside the clip it has no effect on the values, so only this
        // check sees it.
        const DenseClipFrames frames = FindDenseClipFrames(dense, c.time);
        EXPECT_EQ(c.fraction, frames.fraction) << c.time;
        float out[2];
        SampleDenseClip(dense, c.time, out);
        EXPECT_EQ(c.curve0, out[0]) << c.time;
        EXPECT_EQ(c.curve1, out[1]) << c.time;
        EXPECT_EQ(out[1], SampleDenseClipCurve(dense, 1, c.time)) << c.time;
    }
    float out[2];
    // Positions of about ±4e30 fit no integer frame index, yet must still end on the last and the
    // first frame.
    SampleDenseClip(dense, 1e30f, out);
    EXPECT_EQ(500.0f, out[1]);
    SampleDenseClip(dense, -1e30f, out);
    EXPECT_EQ(100.0f, out[1]);
}

TEST(ClipSampling, CurvesComeStreamedThenDenseThenConstant)
{
    const std::vector<StreamFrame> frames = FramesEverySecond(2);
    TestClip clip;
    clip.Streamed(2, EncodeStream(frames)).Dense(2, 2, 1.0f, 0.0f, {5, 6, 7, 8}).Constants({-1.0f, -2.0f, -3.0f});
    StateFor s(clip);
    EXPECT_EQ(3u, s.state->m_ConstantCurveCount);
    // One element more than the clip's seven curves; the 99 at the end must survive, or the
    // sampler wrote past its curves.
    std::vector<float> out(8, 99.0f);
    SampleClip(clip.Get(), 0.5f, *s.state, out.data());
    // The dense part at 0.5 s and one frame per second is midway between {5, 6} and {7, 8}, hence
    // 6 and 7.
    const std::vector<float> expected = {Cubic(frames[0].keys[0], 0, 0.5f), Cubic(frames[0].keys[1], 0, 0.5f), 6, 7, -1, -2, -3, 99};
    EXPECT_EQ(expected, out);
    for (uint32_t curve = 0; curve < 7; ++curve)
        EXPECT_EQ(expected[curve], SampleClipCurve(clip.Get(), 0.5f, *s.state, curve)) << curve;
    EXPECT_EQ(6.0f, SampleClipCurve(clip.Get(), 0.5f, *s.state, clip.Get().m_StreamedClip.curveCount))
        << "index curveCount is dense curve 0";
}

// With a kind of curve absent, the next kind moves up to position 0, in the whole sample as well
// as in lookup by index.
TEST(ClipSampling, ClipsWithoutStreamedOrDenseCurves)
{
    TestClip denseOnly;
    denseOnly.Dense(2, 1, 2.0f, 0.0f, {1, 3}).Constants({4});
    StateFor dense(denseOnly);
    EXPECT_EQ(nullptr, dense.state->m_KeyCache);
    float out[3] = {0, 0, 99};
    // 0.25 s at two frames per second is position 0.5, midway between 1 and 3.
    SampleClip(denseOnly.Get(), 0.25f, *dense.state, out);
    EXPECT_EQ(2.0f, out[0]) << "dense values from position 0";
    EXPECT_EQ(4.0f, out[1]);
    EXPECT_EQ(99.0f, out[2]);

    TestClip constantOnly;
    constantOnly.Constants({7, 8});
    StateFor constant(constantOnly);
    float values[2] = {};
    SampleClip(constantOnly.Get(), 3.0f, *constant.state, values);
    EXPECT_EQ(7.0f, values[0]);
    EXPECT_EQ(8.0f, values[1]);
    EXPECT_EQ(8.0f, SampleClipCurve(constantOnly.Get(), 0.0f, *constant.state, 1));
}
