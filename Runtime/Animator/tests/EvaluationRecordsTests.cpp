// The initial values of the evaluation records and the selective copy of a motion record.
#include "Runtime/Animator/EvaluationRecords.h"
#include "Runtime/Animator/tests/AnimatorTestBuilders.h"

#include <gtest/gtest.h>

namespace {
// The twelve floats are read in one run from t.x on, so the check relies on t, q and s lying back
// to back in an xform, four floats each. The expected row is therefore a zero translation, the
// quaternion 0, 0, 0, 1 and a scale of four ones.
void ExpectIdentity(const xform& x, const char* what)
{
    const float expected[12] = {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1};
    const float* actual = &x.t.x;
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(expected[i], actual[i]) << what << " component " << i;
}

/// A record whose every transform and the gravity weight carry `value`.
MotionRecord Marked(float value)
{
    // Everything but the marked components keeps the record's default, so a test can tell two
    // marked records apart only by t.x of a transform or by the gravity weight.
    MotionRecord record;
    // A transform missing from this list would hold the same value in source and destination, and
    // a copy of it would go unnoticed. A new transform in the record belongs here too.
    for (xform* x : {&record.m_DX, &record.m_MotionX, &record.m_MotionStartX, &record.m_MotionStopX, &record.m_PrevRootX,
                     &record.m_PrevLeftFootX, &record.m_PrevRightFootX, &record.m_TargetX})
        x->t.x = value;
    record.m_GravityWeight = value;
    return record;
}
} // namespace

TEST(EvaluationRecords, ConstructorsGiveTheInitialValues)
{
    // Every record below is created from this allocator and given back to it, which lets the live
    // count at the end show whether a destroy function missed something.
    CountingAllocator heap;
    AvatarEvalInput* input = CreateAvatarEvalInput(heap);
    ASSERT_NE(nullptr, input);
    EXPECT_EQ(nullptr, input->stateRequests);
    EXPECT_EQ(0.0f, input->deltaTime);
    EXPECT_EQ(-1, input->targetIndex);
    EXPECT_EQ(1.0f, input->targetTime);
    EXPECT_EQ(1.0f, input->feetPivotAmount);
    EXPECT_FALSE(input->stabilizeFeet);
    EXPECT_FALSE(input->baseFollowsLayers);

    AvatarEvalMemory* memory = CreateAvatarEvalMemory(heap, 32);
    ASSERT_NE(nullptr, memory);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(memory) % 32);
    EXPECT_TRUE(memory->m_ControllerMemory.IsNull());
    ExpectIdentity(memory->m_AvatarX, "avatar");
    ExpectIdentity(memory->m_LeftFootX, "left foot");
    ExpectIdentity(memory->m_RightFootX, "right foot");
    EXPECT_EQ(0.0f, memory->m_Pivot.x + memory->m_Pivot.y + memory->m_Pivot.z + memory->m_Pivot.w);
    EXPECT_EQ(0.5f, memory->m_PivotWeight);
    EXPECT_TRUE(memory->m_FirstEval);
    EXPECT_FALSE(memory->m_SkeletonPoseOutputReady);

    // A count of 0 gives null instead of an empty array, so this result needs no destroy call and
    // adds nothing to the live count.
    EXPECT_EQ(nullptr, CreateClipPlaybackEntries(heap, 0));
    ClipPlaybackEntry* entries = CreateClipPlaybackEntries(heap, 3);
    ASSERT_NE(nullptr, entries);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(-1, entries[i].clip);
        EXPECT_EQ(-1, entries[i].layerIndex);
        EXPECT_EQ(0.0f, entries[i].weight + entries[i].previousClipTime + entries[i].clipTime);
        EXPECT_FALSE(entries[i].reverse);
    }

    // Starting from 5 rather than from a fresh record shows that InitMotionRecord overwrites old
    // contents; on a fresh record the checks could pass without it doing anything.
    MotionRecord motion = Marked(5.0f);
    InitMotionRecord(motion);
    ExpectIdentity(motion.m_TargetX, "target");
    ExpectIdentity(motion.m_DX, "delta");
    EXPECT_EQ(0.0f, motion.m_GravityWeight);

    DestroyAvatarEvalInput(input, heap);
    DestroyAvatarEvalMemory(memory, heap);
    DestroyClipPlaybackEntries(entries, heap);
    // Each destroy function has to accept null, because callers may tear down records that were
    // never created.
    DestroyAvatarEvalInput(nullptr, heap);
    DestroyAvatarEvalMemory(nullptr, heap);
    DestroyClipPlaybackEntries(nullptr, heap);
    EXPECT_EQ(0, heap.live);
}

TEST(EvaluationRecords, CopyMotionRecordCopiesTheGroupsItsFlagsSelect)
{
    HumanPoseMask none;
    HumanPoseMask root{1u, 0u};
    // The leg bits 19 to 34 straddle the two words: 19 to 31 go into word0, while 32, 33 and 34
    // become bits 0, 1 and 2 of word1. A copy that tested only word0 would not see the whole
    // group.
    HumanPoseMask legs;
    for (int bit = 19; bit <= 34; ++bit)
        (bit < 32 ? legs.word0 : legs.word1) |= 1u << (bit % 32);
    HumanPoseMask full;
    InitFullHumanPoseMask(full);
    struct Case {
        int32_t motion;
        int32_t human;
        HumanPoseMask mask;
        bool delta, motionX, previous, target;
        const char* what;
    };
    // Each row gives the motion flag, the human flag and the mask, then the four groups expected
    // to be copied. The delta has two ways in: motion 1 or 2 whatever the mask, or human 1 with
    // the root bit set.
    const Case cases[] = {
        {0, 0, full, false, false, false, false, "no flag copies nothing"},
        {2, 0, none, true, false, false, false, "motion 2 copies only the delta and gravity"},
        {1, 0, none, true, true, false, false, "motion 1 copies the motion transforms"},
        {0, 1, legs, false, false, true, false, "all legs without the root copy the previous feet"},
        {0, 1, root, true, false, false, true, "the root copies delta and target"},
        {0, 2, full, false, false, false, false, "a human flag other than 1 copies nothing"},
        {1, 1, full, true, true, true, true, "everything"},
    };
    for (const Case& c : cases)
    {
        // The destination starts at 1 and the source at 2, so afterwards a 2 means copied and a 1
        // means kept.
        MotionRecord destination = Marked(1.0f);
        CopyMotionRecord(destination, Marked(2.0f), c.motion, c.human, c.mask);
        auto copied = [](const xform& x) { return x.t.x == 2.0f; };
        EXPECT_EQ(c.delta, copied(destination.m_DX)) << c.what;
        // The gravity weight has no column of its own, since it travels with the delta in every
        // case.
        EXPECT_EQ(c.delta, destination.m_GravityWeight == 2.0f) << c.what;
        EXPECT_EQ(c.motionX, copied(destination.m_MotionX) && copied(destination.m_MotionStartX) &&
                                 copied(destination.m_MotionStopX))
            << c.what;
        EXPECT_EQ(c.previous, copied(destination.m_PrevRootX) && copied(destination.m_PrevLeftFootX) &&
                                  copied(destination.m_PrevRightFootX))
            << c.what;
        EXPECT_EQ(c.target, copied(destination.m_TargetX)) << c.what;
    }
}
