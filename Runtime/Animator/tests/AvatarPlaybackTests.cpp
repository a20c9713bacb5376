// The animator's frame recorder: the refusal without a frame buffer, the ring's indices and times,
// the search by time, and snapshots that hold an animator's whole evaluation memory in place.
#include "Runtime/Animator/AvatarPlayback.h"
#include "Runtime/Animator/EvaluationMemoryBlob.h"
#include "Runtime/Animator/tests/AnimatorTestWorld.h"
#include "Runtime/TestSupport/LogCapture.h"

#include <gtest/gtest.h>

namespace {
// Matched with find, so the log may put other text around the message.
const char* const kRefusal = "Could not record Animator. Frame allocation has failed.";

/// Records `count` frames whose memory carries the frame number (from 1) as its pivot weight;
/// frame k after the first comes deltas[k - 2] seconds after the one before it.
void RecordNumberedFrames(AvatarPlayback& playback, const std::vector<float>& deltas)
{
    // One record is changed and recorded again and again. The frame numbers can differ later only
    // because each RecordFrame takes its own snapshot.
    AvatarEvalMemory memory;
    for (size_t frame = 0; frame <= deltas.size(); ++frame)
    {
        memory.m_PivotWeight = float(frame + 1);
        // The first frame gets a delta of 7 that must not count: a recording starts at time 0.
        // With deltas {0.5, 0.25} the three frames lie at 0, 0.5 and 0.75.
        playback.RecordFrame(frame == 0 ? 7.0f : deltas[frame - 1], memory);
    }
}

float FrameNumber(const AvatarPlayback::FrameEntry& entry)
{
    // The entry holds an untyped pointer to the start of the recorded memory. The slot must have
    // been recorded into, as StartRecording leaves its snapshot null.
    return static_cast<const AvatarEvalMemory*>(entry.snapshot)->m_PivotWeight;
}
} // namespace

TEST(AvatarPlayback, WithoutAFrameBufferRecordingWarnsEachTimeAndChangesNothing)
{
    AvatarPlayback playback(kMemAnimation);
    EXPECT_EQ(-1.0f, playback.GetCursorTime());
    EXPECT_EQ(-1.0f, playback.GetStopTime());
    // An arbitrary value that must survive: a search that finds nothing returns null and leaves
    // the caller's time alone.
    float frameTime = 5.0f;
    EXPECT_EQ(nullptr, playback.FindFrame(0.0f, frameTime));
    EXPECT_EQ(5.0f, frameTime);

    LogCapture log;
    AvatarEvalMemory memory;
    playback.RecordFrame(0.1f, memory);
    playback.RecordFrame(0.1f, memory);
    const std::vector<std::string> messages = log.GetMessages();
    // Asserted, not just expected, because the next line indexes the list.
    ASSERT_EQ(2u, messages.size());
    EXPECT_NE(std::string::npos, messages[0].find(kRefusal)) << messages[0];
    EXPECT_EQ(-1, playback.GetStartIndex());
    EXPECT_EQ(-1, playback.GetStopIndex());
    EXPECT_EQ(-1, playback.GetCursorIndex());
    EXPECT_TRUE(playback.GetFrames().empty());
    EXPECT_EQ(-1.0f, playback.GetCursorTime());

    // Taking the buffer away again restores the refusal.
    playback.StartRecording(2);
    // Records one real frame first, so the indices have moved away from -1 and the reset below has
    // something to undo.
    playback.RecordFrame(0.1f, memory);
    // A negative count such as -5 leaves the recorder without a buffer: the frames go, the indices
    // return to -1 and the next record is refused.
    playback.StartRecording(-5);
    // Drops the two earlier warnings, so the count of 1 belongs to the refusal that follows.
    log.Clear();
    playback.RecordFrame(0.1f, memory);
    EXPECT_EQ(1u, log.Count());
    EXPECT_EQ(-1, playback.GetCursorIndex());
    EXPECT_TRUE(playback.GetFrames().empty());
}

TEST(AvatarPlayback, ARingKeepsTheNewestFramesWithTheirRunningTimes)
{
    AvatarPlayback playback(kMemAnimation);
    playback.StartRecording(3);
    // Five frames go into three slots, at times 0, 0.5, 0.75, 0.875 and 1.875. The first two are
    // overwritten, yet the clock runs on, so the oldest frame left is at 0.75. The deltas are sums
    // of powers of two, which lets the times be compared exactly.
    RecordNumberedFrames(playback, {0.5f, 0.25f, 0.125f, 1.0f});

    // Frames 3, 4, 5 in slots 2, 0, 1: frame k went to slot (k - 1) mod 3.
    ASSERT_EQ(3u, playback.GetFrames().size());
    // Once the ring has wrapped, the start index may be greater than the stop index. Walking from
    // oldest to newest means going 2, 0, 1.
    EXPECT_EQ(2, playback.GetStartIndex());
    EXPECT_EQ(1, playback.GetStopIndex());
    EXPECT_EQ(1, playback.GetCursorIndex());
    const struct {
        int slot;
        float frame;
        float time;
    } slots[] = {{2, 3.0f, 0.75f}, {0, 4.0f, 0.875f}, {1, 5.0f, 1.875f}};
    for (const auto& c : slots)
    {
        EXPECT_EQ(c.frame, FrameNumber(playback.GetFrames()[c.slot])) << "slot " << c.slot;
        EXPECT_EQ(c.time, playback.GetFrames()[c.slot].time) << "slot " << c.slot;
        // Snapshots must start on a 16-byte boundary.
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(playback.GetFrames()[c.slot].snapshot) % 16);
    }
    EXPECT_EQ(1.875f, playback.GetCursorTime());
    EXPECT_EQ(1.875f, playback.GetStopTime());

    // The search picks the newest frame whose time is not after the one asked for, held to the
    // ends of the recording. It has to follow ring order: slot 2 holds 0.75 and slot 0 the later
    // 0.875.
    const struct {
        float time;
        float frame;
        int cursor;
    } searches[] = {
        {0.0f, 3.0f, 2},    // before the recording: the oldest
        {0.75f, 3.0f, 2},   // on a frame's time: that frame
        {0.875f, 4.0f, 0},  // the same, across the ring's end
        {1.5f, 4.0f, 0},    // between two frames: the earlier
        {1.875f, 5.0f, 1},  // the newest
        {60.0f, 5.0f, 1},   // past the end: the newest
    };
    for (const auto& c : searches)
    {
        // Neither a recorded time nor the -1 that GetCursorTime gives without a cursor, so a
        // search that forgot to write the time would fail below.
        float frameTime = -2.0f;
        const AvatarEvalMemory* found = playback.FindFrame(c.time, frameTime);
        ASSERT_NE(nullptr, found) << c.time;
        EXPECT_EQ(c.frame, found->m_PivotWeight) << c.time;
        // FindFrame also moves the cursor to the frame it returns. Each search here starts from
        // the cursor the last one left, and the result must depend on the time alone.
        EXPECT_EQ(c.cursor, playback.GetCursorIndex()) << c.time;
        EXPECT_EQ(frameTime, playback.GetCursorTime()) << c.time;
        EXPECT_EQ(1.875f, playback.GetStopTime()) << "playing back moves only the cursor";
    }

}

TEST(AvatarPlayback, AnUnboundedRecordingAppendsEveryFrame)
{
    AvatarPlayback playback(kMemAnimation);
    playback.StartRecording(AvatarPlayback::kUnboundedFrames);
    // Three deltas make four frames, at 0, 0.5, 1 and 1.5; with no limit nothing is overwritten,
    // so frame k simply sits in slot k - 1.
    RecordNumberedFrames(playback, {0.5f, 0.5f, 0.5f});
    ASSERT_EQ(4u, playback.GetFrames().size());
    EXPECT_EQ(0, playback.GetStartIndex());
    EXPECT_EQ(3, playback.GetStopIndex());
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(float(i + 1), FrameNumber(playback.GetFrames()[i]));
        EXPECT_EQ(0.5f * float(i), playback.GetFrames()[i].time);
    }
    float frameTime = 0.0f;
    // 1.2 lies between the frames at 1 and 1.5, so the earlier one, in slot 2, is returned and its
    // own time is reported, not the time asked for.
    ASSERT_NE(nullptr, playback.FindFrame(1.2f, frameTime));
    EXPECT_EQ(1.0f, frameTime);
    EXPECT_EQ(2, playback.GetCursorIndex());

    // Starting again drops the frames and the indices.
    playback.StartRecording(2);
    // A bounded recording has all its slots from the start, so the size of GetFrames is the
    // capacity and not the number of frames recorded. An unused slot shows by its null snapshot.
    EXPECT_EQ(2u, playback.GetFrames().size());
    EXPECT_EQ(nullptr, playback.GetFrames()[0].snapshot);
    EXPECT_EQ(-1, playback.GetStartIndex());
    EXPECT_EQ(-1.0f, playback.GetCursorTime());
}

namespace {
/// What a snapshot must hold of an animator's evaluation memory, read through its offset pointers.
struct MemoryView {
    float avatarX = 0.0f;
    uint32_t machines = 0;
    float previousTime = 0.0f;
    uint32_t layers = 0;
    float layerWeight = 0.0f;
    uint32_t blendingPositions = 0;
    // Kept only to compare addresses; it is never read through, since the record it points to may
    // have moved on or gone.
    const void* machine = nullptr;

    // Copies plain values out, so a view stays as it was when the memory it came from changes.
    // Without a controller memory the fields keep their zeros.
    explicit MemoryView(const AvatarEvalMemory& memory)
    {
        avatarX = memory.m_AvatarX.t.x;
        const ControllerMemory* controller = memory.m_ControllerMemory.Get();
        if (controller == nullptr)
            return;
        machines = controller->m_StateMachineCount;
        // The count is checked before the first element is read, and the array holds offset
        // pointers, so a second Get leads to the machine itself.
        const StateMachineMemory* first = machines > 0 ? controller->m_StateMachineMemory.Get()[0].Get() : nullptr;
        machine = first;
        // -1 marks a missing machine, which a real previous time of 0 could not do; the layer
        // weight below does the same.
        previousTime = first != nullptr ? first->m_CurrentStatePreviousTime : -1.0f;
        layers = controller->m_LayerCount;
        layerWeight = layers > 0 ? controller->m_LayerWeights.Get()[0] : -1.0f;
        const ValueArray* blending =
            layers > 0 ? controller->m_InteruptedTransitionsBlendingStateArray.Get()[0].m_DynamicValuesBlending.Get()
                       : nullptr;
        blendingPositions = blending != nullptr ? blending->m_PositionCount : 0;
    }
};

class AnimatorPlaybackTest : public AnimatorWorldTest {};
} // namespace

TEST_F(AnimatorPlaybackTest, AnAnimatorsRecorderRefusesUntilStartedThenKeepsItsWholeMemoryPerFrame)
{
    GameObject& root = NewObject("Root");
    NewObject("Child", &root);
    TransformOf(root).SetPosition(Vector3f(3.0f, 0.0f, 0.0f));
    AnimationClip& clip = NewLinearClip({PositionOf("Child")}, 1.0f, {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    Animator& animator = AddAnimator(root, &NewOneClipController(clip));
    // One frame has to run before the evaluation memory is used: the animator is bound by then and
    // its records exist.
    RunAnimatorFrame(0.25f);
    ASSERT_TRUE(animator.IsBound());
    // A reference to the animator's live record, which every frame changes and ClearBindings
    // releases. It must not be used after that call at the end.
    AvatarEvalMemory& memory = *animator.GetEvaluationSet().m_AvatarMemory;
    AvatarPlayback& playback = animator.GetPlayback();

    {
        LogCapture log;
        playback.RecordFrame(0.25f, memory);
        ASSERT_EQ(1u, log.Count()) << "the engine never gives an animator's recorder a frame buffer";
        EXPECT_NE(std::string::npos, log.GetMessages()[0].find(kRefusal));
        EXPECT_EQ(-1, playback.GetCursorIndex());
    }

    playback.StartRecording(4);
    std::vector<MemoryView> recorded;
    for (int frame = 0; frame < 3; ++frame)
    {
        // Records before moving on, so the first snapshot holds the root at x = 3 and the later
        // ones follow the moves to 4 and 5. The last move, to 6, is never recorded.
        playback.RecordFrame(0.25f, memory);
        // Taken from the live memory at the moment of recording, this is the reference the
        // snapshot is checked against after later frames have overwritten that memory.
        recorded.emplace_back(memory);
        TransformOf(root).SetPosition(Vector3f(4.0f + float(frame), 0.0f, 0.0f));
        RunAnimatorFrame(0.25f);
    }
    // Without a machine and a layer the views would hold only their defaults, and the comparisons
    // below would pass without testing the nested records.
    ASSERT_EQ(1u, recorded[0].machines);
    ASSERT_EQ(1u, recorded[0].layers);
    EXPECT_NE(recorded[0].previousTime, recorded[2].previousTime) << "the frames differ";

    for (int frame = 0; frame < 3; ++frame)
    {
        float frameTime = 0.0f;
        // The first frame's delta is not counted, so the three lie at exactly 0, 0.25 and 0.5.
        const AvatarEvalMemory* snapshot = playback.FindFrame(0.25f * float(frame), frameTime);
        ASSERT_NE(nullptr, snapshot);
        EXPECT_EQ(0.25f * float(frame), frameTime);
        const MemoryView view(*snapshot);
        const MemoryView& expected = recorded[size_t(frame)];
        EXPECT_EQ(expected.avatarX, view.avatarX) << frame;
        EXPECT_EQ(expected.machines, view.machines) << frame;
        EXPECT_EQ(expected.previousTime, view.previousTime) << frame;
        EXPECT_EQ(expected.layers, view.layers) << frame;
        EXPECT_EQ(expected.layerWeight, view.layerWeight) << frame;
        EXPECT_EQ(expected.blendingPositions, view.blendingPositions) << frame;
        // Equal values at a different address: the offset pointers inside the snapshot lead to the
        // copied machine and not back into the live memory.
        EXPECT_NE(expected.machine, view.machine) << "the snapshot holds its own copy";
    }

    // The snapshots outlive the records they were taken from and go with the animator.
    animator.ClearBindings();
    float frameTime = 0.0f;
    // 3 is the root's x when the first frame was recorded, still readable after the live memory
    // has been released.
    EXPECT_EQ(3.0f, playback.FindFrame(0.0f, frameTime)->m_AvatarX.t.x);
}
