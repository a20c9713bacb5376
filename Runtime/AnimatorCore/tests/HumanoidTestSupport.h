// A synthetic humanoid for the human passes' tests: 24 bones under a root node 0 (Hips its
// direct child), a symmetric T-pose with left on -x and y up, joint axes on every bone (identity
// pre and post rotations, limits of ±1 rad, the feet 0.1 long), and a Human from InitHuman.
// Leaving bones out gives the avatars without Chest, Neck, shoulders or eyes; a missing bone's
// children hang from its nearest present ancestor.
#pragma once

#include "Runtime/AnimatorCore/Human.h"
#include "Runtime/AnimatorCore/tests/SkeletonTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

struct TestHumanoid {
    static constexpr float kFootLength = 0.1f;

    explicit TestHumanoid(std::initializer_list<HumanBone> absent = {});
    TestHumanoid(const TestHumanoid&) = delete;
    TestHumanoid& operator=(const TestHumanoid&) = delete;

    /// The T-pose position of bone b in the root's space.
    static Float4 RestPosition(uint32_t bone);
    /// The skeleton node of bone b, -1 when absent.
    int32_t Node(uint32_t bone) const { return human->m_HumanBoneIndex[bone]; }
    uint32_t NodeCount() const { return skeleton.skeleton.m_NodeCount; }
    Axes& BoneAxes(uint32_t bone) { return skeleton.axes[skeleton.nodes[Node(bone)].m_AxesId]; }

    TestSkeleton skeleton{{-1}};
    /// The skeleton's default local pose.
    std::unique_ptr<TestPose> defaultPose;
    std::unique_ptr<Human> human;
};

/// A pose with every field distinct and non-zero: unit rotations, scales of both signs, muscles
/// and finger muscles, look-at values, goal weights and grab values, varied by `seed`.
HumanPose SampleHumanPose(uint32_t seed);
/// The five transforms of a pose: the four goals, then the root.
const xform& PoseTransform(const HumanPose& pose, uint32_t index);
xform& PoseTransform(HumanPose& pose, uint32_t index);

/// Whether every lane of a is within tolerance of b.
::testing::AssertionResult Float4Near(const Float4& a, const Float4& b, float tolerance);
/// Whether t, q and s are each within tolerance.
::testing::AssertionResult XformNear(const xform& a, const xform& b, float tolerance);
