// A synthetic humanoid for the human passes' tests: 24 bones under a root node 0 (Hips its
// direct child), a symmetric T-pose with left on -x and y up, joint axes on every bone (identity
// pre and post rotations, limits of ±1 rad, the feet 0.1 long), and a Human from InitHuman.
// Leaving bones out gives the avatars without Chest, Neck, shoulders or eyes; a missing bone's
// children hang from its nearest present ancestor.
#pragma once

#include "Runtime/AnimatorCore/Float4Math.h"
#include "Runtime/AnimatorCore/Human.h"
#include "Runtime/AnimatorCore/tests/SkeletonTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>

// Float4 arithmetic and pose checks the human passes' tests share.
const Float4 kIdentityQ{0, 0, 0, 1};
const Float4 kUnitS{1, 1, 1, 1};

inline Float4 Sub(const Float4& a, const Float4& b)
{
    return Float4{a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}

inline float Dot(const Float4& a, const Float4& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

inline float Length(const Float4& v)
{
    return std::sqrt(Dot(v, v));
}

/// v rotated by the quaternion q.
inline Float4 Rotated(const Float4& q, const Float4& v)
{
    Float4 r;
    float4math::Store(r, float4math::Rotate(float4math::Load(q), float4math::Load(v)));
    return r;
}

/// The quaternion product a b.
inline Float4 Mul(const Float4& a, const Float4& b)
{
    Float4 r;
    float4math::Store(r, float4math::QuaternionMul(float4math::Load(a), float4math::Load(b)));
    return r;
}

/// Whether the two poses are bit for bit the same.
inline bool SameBits(const HumanPose& a, const HumanPose& b)
{
    return std::memcmp(&a, &b, sizeof(HumanPose)) == 0;
}

/// Whether every value of every transform of the pose is finite.
inline bool AllFinite(const TestPose& pose)
{
    for (const xform& x : pose.x) {
        const float* f = &x.t.x;
        for (int i = 0; i < 12; ++i) {
            if (!std::isfinite(f[i]))
                return false;
        }
    }
    return true;
}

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
/// Whether two rotations are the same within 1e-5 (q and -q are one rotation).
inline ::testing::AssertionResult SameRotation(const Float4& a, const Float4& b)
{
    const float sign = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0 ? -1.0f : 1.0f;
    return Float4Near(a, Float4{sign * b.x, sign * b.y, sign * b.z, sign * b.w}, 1e-5f);
}
/// Whether t, q and s are each within tolerance.
::testing::AssertionResult XformNear(const xform& a, const xform& b, float tolerance);
