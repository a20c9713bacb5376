// The root-motion bone's values re-expressed under a moved root: the bone keeps its place in the
// unmoved root's space, chain nodes without values take their default pose and are not written,
// and a bone that is the root is left alone.
#include "Runtime/Animator/AvatarConstant.h"
#include "Runtime/Animator/RootMotionBoneExtraction.h"
#include "Runtime/Animator/tests/EvaluationTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
class RootMotionBoneExtractionTest : public ::testing::Test {
protected:
    /// A chain of `nodes` nodes (node i at (i, 0, 0) by default) whose last node is the bone; the
    /// bone's position and rotation are values 0, the other nodes have none.
    void MakeChain(uint32_t nodes)
    {
        std::vector<int32_t> parents;
        std::vector<uint32_t> ids;
        for (uint32_t i = 0; i < nodes; ++i)
        {
            parents.push_back(int32_t(i) - 1);
            ids.push_back(100 + i);
        }
        Skeleton* skeleton = build.MakeSkeleton(parents, ids);
        avatar = CreateAvatarConstant(skeleton, build.MakePose(nodes), build.MakePose(nodes), nullptr, skeleton,
                                      int32_t(nodes) - 1, xform(), chain);
        indices.assign(nodes, SkeletonNodeValueIndices());
        indices.back().position = 0;
        indices.back().rotation = 0;
        map.nodeCount = nodes;
        map.nodes = indices.data();
        bindingSet.avatar = avatar;
        bindingSet.skeletonValueMap = &map;
        const uint32_t types[] = {kPositionValueType, kQuaternionValueType, kFloatValueType};
        constant = CreateValueArrayConstantFromTypes(types, 3, chain);
        values = CreateValueArray(*constant, chain);
        values->m_PositionValues.Get()[0] = Float4{0.5f, 2.0f, 0.0f, 0.0f};
        values->m_QuaternionValues.Get()[0] = Float4{0.0f, 0.0f, std::sin(0.3f), std::cos(0.3f)};
        values->m_FloatValues.Get()[0] = 4.0f;
        local = AllocatePose(*skeleton, chain);
        global = AllocatePose(*skeleton, chain);
    }
    xform Bone() const
    {
        xform bone;
        bone.t = values->m_PositionValues.Get()[0];
        bone.q = values->m_QuaternionValues.Get()[0];
        return bone;
    }
    static void ExpectSame(const xform& expected, const xform& actual, const char* what)
    {
        const float* e = &expected.t.x;
        const float* a = &actual.t.x;
        // All but the translation's w lane, which carries nothing.
        for (int i = 0; i < 11; ++i)
        {
            if (i == 3)
                continue;
            EXPECT_NEAR(e[i], a[i], 1e-5f) << what << ", component " << i;
        }
    }

    plenwick::memory::ChainedAllocator chain{1 << 14};
    ConstantBuilder build{chain};
    AvatarConstant* avatar = nullptr;
    std::vector<SkeletonNodeValueIndices> indices;
    SkeletonNodeValueMap map;
    AnimatorBindingSet bindingSet;
    ValueArrayConstant* constant = nullptr;
    ValueArray* values = nullptr;
    SkeletonPose* local = nullptr;
    SkeletonPose* global = nullptr;
};
} // namespace

TEST_F(RootMotionBoneExtractionTest, TheBoneStaysWhereTheClipPutIt)
{
    xform moved;
    moved.t = Float4{1.0f, 0.0f, 0.0f, 0.0f};
    moved.q = Float4{0.0f, std::sin(0.6f), 0.0f, std::cos(0.6f)};
    struct Case {
        uint32_t nodes;
        const char* what;
    };
    const Case cases[] = {{2, "root and bone"}, {3, "root, a node without values at its default, bone"}};
    for (const Case& c : cases)
    {
        MakeChain(c.nodes);
        // The middle node of three sits at (1, 0, 0) by default.
        const xform above = c.nodes == 3 ? avatar->m_AvatarSkeletonPose->m_X.Get()[1] : xform();
        const xform before = XformMul(above, Bone());

        ExtractRootMotionBoneX(bindingSet, xform(), *values, *local, *global);
        ExpectSame(before, XformMul(above, Bone()), c.what);

        ExtractRootMotionBoneX(bindingSet, moved, *values, *local, *global);
        ExpectSame(before, XformMul(XformMul(moved, above), Bone()), c.what);
        EXPECT_EQ(4.0f, values->m_FloatValues.Get()[0]) << c.what;
        EXPECT_EQ(1.0f, local->m_X.Get()[0].q.w) << "the root's local is reset for the next extraction";
        EXPECT_EQ(0.0f, local->m_X.Get()[0].t.x);
    }
}

TEST_F(RootMotionBoneExtractionTest, ABoneThatIsTheRootKeepsItsValues)
{
    MakeChain(1);
    const xform before = Bone();
    xform moved;
    moved.t = Float4{1.0f, 2.0f, 3.0f, 0.0f};
    ExtractRootMotionBoneX(bindingSet, moved, *values, *local, *global);
    ExpectSame(before, Bone(), "one-node chain");
}
