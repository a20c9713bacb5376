// The humanoid model of the animator core: 24 human bones, 52 body muscles and per hand 15 finger
// bones driven by 20 finger muscles; the names of them by index, the human and hand records with
// their defaults, the human pose with its goals and hand poses, and the pose mask.
#pragma once

#include "Runtime/AnimatorCore/Float4.h"
#include "Runtime/AnimatorCore/Skeleton.h"
#include "Runtime/AnimatorCore/Xform.h"
#include "Runtime/Transfer/OffsetPtr.h"
#include "Runtime/Transfer/StaticVector.h"

#include <cstdint>

struct HumanGoal {
    xform m_X;
    float m_WeightT = 0.0f;
    float m_WeightR = 0.0f;

    static const char* GetTypeString() { return "HumanGoal"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_X, "m_X");
        transfer.Transfer(m_WeightT, "m_WeightT");
        transfer.Transfer(m_WeightR, "m_WeightR");
    }
};

enum { kHumanGoalCount = 4, kHandDoFCount = 20, kBodyDoFCount = 52 };

struct HandPose {
    xform m_GrabX;
    StaticVector<float, kHandDoFCount> m_DoFArray{};
    float m_Override = 0.0f;
    float m_CloseOpen = 0.0f;
    float m_InOut = 0.0f;
    float m_Grab = 0.0f;

    static const char* GetTypeString() { return "HandPose"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_GrabX, "m_GrabX");
        transfer.Transfer(m_DoFArray, "m_DoFArray");
        transfer.Transfer(m_Override, "m_Override");
        transfer.Transfer(m_CloseOpen, "m_CloseOpen");
        transfer.Transfer(m_InOut, "m_InOut");
        transfer.Transfer(m_Grab, "m_Grab");
    }
};

/// The humanoid pose; constructed as the neutral pose (identity transforms, zero weights, zero
/// muscles).
struct HumanPose {
    xform m_RootX;
    Float4 m_LookAtPosition;
    Float4 m_LookAtWeight;
    StaticVector<HumanGoal, kHumanGoalCount> m_GoalArray;
    HandPose m_LeftHandPose;
    HandPose m_RightHandPose;
    StaticVector<float, kBodyDoFCount> m_DoFArray{};

    static const char* GetTypeString() { return "HumanPose"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_RootX, "m_RootX");
        transfer.Transfer(m_LookAtPosition, "m_LookAtPosition");
        transfer.Transfer(m_LookAtWeight, "m_LookAtWeight");
        transfer.Transfer(m_GoalArray, "m_GoalArray");
        transfer.Transfer(m_LeftHandPose, "m_LeftHandPose");
        transfer.Transfer(m_RightHandPose, "m_RightHandPose");
        transfer.Transfer(m_DoFArray, "m_DoFArray");
    }
};

enum {
    kHumanBoneCount = 24,
    kFingerCount = 5,
    kPhalangeCount = 3,
    kFingerDoFCount = 4,
    kHandBoneCount = kFingerCount * kPhalangeCount,
    kHumanPoseMaskBitCount = 59,
};

/// The human bones, the index of each in m_HumanBoneIndex and m_HumanBoneMass.
enum HumanBone : uint32_t {
    kHips, kLeftUpperLeg, kRightUpperLeg, kLeftLowerLeg, kRightLowerLeg, kLeftFoot, kRightFoot, kSpine, kChest,
    kNeck, kHead, kLeftShoulder, kRightShoulder, kLeftUpperArm, kRightUpperArm, kLeftLowerArm, kRightLowerArm,
    kLeftHand, kRightHand, kLeftToes, kRightToes, kLeftEye, kRightEye, kJaw,
};

/// The finger bones' skeleton nodes, finger-major (finger·3 + phalange); -1 where there is none.
struct Hand {
    int32_t m_HandBoneIndex[kHandBoneCount];
};

struct HumanHandle {
    xform m_X;
    uint32_t m_ParentHumanIndex = 0;
    uint32_t m_ID = 0;

    static const char* GetTypeString() { return "Handle"; }
};

struct HumanCollider {
    xform m_X;
    uint32_t m_Type = 0;
    uint32_t m_XMotionType = 0;
    uint32_t m_YMotionType = 0;
    uint32_t m_ZMotionType = 0;
    float m_MinLimitX = 0.0f;
    float m_MaxLimitX = 0.0f;
    float m_MaxLimitY = 0.0f;
    float m_MaxLimitZ = 0.0f;

    static const char* GetTypeString() { return "Collider"; }
};

struct alignas(16) Human {
    xform m_RootX;
    OffsetPtr<Skeleton> m_Skeleton;
    OffsetPtr<SkeletonPose> m_SkeletonPose;
    OffsetPtr<Hand> m_LeftHand;
    OffsetPtr<Hand> m_RightHand;
    uint32_t m_HandlesCount = 0;
    OffsetPtr<HumanHandle> m_Handles;
    uint32_t m_ColliderCount = 0;
    OffsetPtr<HumanCollider> m_ColliderArray;
    int32_t m_HumanBoneIndex[kHumanBoneCount];
    float m_HumanBoneMass[kHumanBoneCount];
    int32_t m_ColliderIndex[kHumanBoneCount];
    float m_Scale;
    float m_ArmTwist;
    float m_ForeArmTwist;
    float m_UpperLegTwist;
    float m_LegTwist;
    float m_ArmStretch;
    float m_LegStretch;
    float m_FeetSpacing;
    bool m_HasLeftHand;
    bool m_HasRightHand;
};

/// Bit 0 the root, bit m + 1 muscle m, bits 53-56 the goals, 57 and 58 the left and right
/// fingers; bit k in word k / 32.
struct HumanPoseMask {
    uint32_t word0 = 0;
    uint32_t word1 = 0;
};

// Names by index; no bounds test. The player names its human bones only in messages (avatars
// arrive built, their bones already mapped to nodes), so composing finger names from these is
// left to the tools that build avatars.
const char* GetFingerName(uint32_t index);
const char* GetPhalangeName(uint32_t index);
const char* GetFingerDoFName(uint32_t index);
const char* GetBoneName(uint32_t index);
const char* GetMuscleName(uint32_t index);

/// Every finger bone -1.
void InitHand(Hand& hand);
/// Identity grab transform, every value 0.
void InitHandPose(HandPose& pose);
/// The 20 finger values only.
void CopyHandPoseDoF(const HandPose& source, HandPose& destination);
/// The neutral pose: identities, look-at and goal weights 0, every muscle 0.
void InitHumanPose(HumanPose& pose);
/// No skeleton, bones or colliders; default twists, stretches and bone masses summing to 1.
void InitHuman(Human& human);
void InitFullHumanPoseMask(HumanPoseMask& mask);
/// Whether bits 19 to 34 (both legs' muscles) are all set.
bool MaskHasAllLegMuscles(const HumanPoseMask& mask);
/// The local rotations of the hand's finger bones from its finger values; bones of -1 are skipped.
void HandPoseToSkeletonPose(const Hand& hand, const Skeleton& skeleton, const HandPose& pose, SkeletonPose& local);
/// The bones every humanoid has: only the chest, neck, shoulders, toes, eyes and jaw may be
/// absent (-1).
const HumanBone kBodyBones[] = {kHips,         kLeftUpperLeg, kRightUpperLeg, kLeftLowerLeg, kRightLowerLeg,
                                kLeftFoot,     kRightFoot,    kSpine,         kHead,         kLeftUpperArm,
                                kRightUpperArm, kLeftLowerArm, kRightLowerArm, kLeftHand,    kRightHand};
/// For a human read from an asset: bone indices and finger-bone indices -1 or below the node
/// count of `skeleton`, and, with a skeleton of any nodes, a node for each of kBodyBones. Logs
/// the first fault.
bool ValidateHuman(const Human& human, const Skeleton& skeleton);
