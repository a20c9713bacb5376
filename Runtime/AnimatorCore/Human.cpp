/*
 * Holds the names and starting values of the humanoid rig's data, turns finger values into joint
 * rotations and checks a human against its skeleton. A node index of -1 means that a bone has no
 * node: the Init functions write it, HandPoseToSkeletonPose skips it and ValidateHuman accepts it
 * except for the body bones. A freshly initialized human therefore still needs its bone indices
 * filled in before it passes against a skeleton with nodes. HandPoseToSkeletonPose tests just for
 * negative indices, so a hand should have passed ValidateHuman with the same skeleton first.
 */
#include "Runtime/AnimatorCore/Human.h"

#include "Runtime/AnimatorCore/JointAxes.h"
#include "Runtime/Core/Log/LogAssert.h"

#include <cstdio>

namespace {

const char* const kNames[] = {
    // Fingers.
    "Thumb", "Index", "Middle", "Ring", "Little",
    // Phalanges.
    "Proximal", "Intermediate", "Distal",
    // Finger muscles.
    "1 Stretched", "Spread", "2 Stretched", "3 Stretched",
    // Human bones.
    "Hips", "LeftUpperLeg", "RightUpperLeg", "LeftLowerLeg", "RightLowerLeg", "LeftFoot", "RightFoot", "Spine", "Chest",
    "Neck", "Head", "LeftShoulder", "RightShoulder", "LeftUpperArm", "RightUpperArm", "LeftLowerArm", "RightLowerArm",
    "LeftHand", "RightHand", "LeftToes", "RightToes", "LeftEye", "RightEye", "Jaw",
    // Muscles.
    "Spine Front-Back", "Spine Left-Right", "Spine Twist Left-Right", "Chest Front-Back", "Chest Left-Right",
    "Chest Twist Left-Right", "Neck Nod Down-Up", "Neck Tilt Left-Right", "Neck Turn Left-Right", "Head Nod Down-Up",
    "Head Tilt Left-Right", "Head Turn Left-Right", "Left Eye Down-Up", "Left Eye In-Out", "Right Eye Down-Up",
    "Right Eye In-Out", "Jaw Close", "Jaw Left-Right", "Left Upper Leg Front-Back", "Left Upper Leg In-Out",
    "Left Upper Leg Twist In-Out", "Left Lower Leg Stretch", "Left Lower Leg Twist In-Out", "Left Foot Up-Down",
    "Left Foot Twist In-Out", "Left Toes Up-Down", "Right Upper Leg Front-Back", "Right Upper Leg In-Out",
    "Right Upper Leg Twist In-Out", "Right Lower Leg Stretch", "Right Lower Leg Twist In-Out", "Right Foot Up-Down",
    "Right Foot Twist In-Out", "Right Toes Up-Down", "Left Shoulder Down-Up", "Left Shoulder Front-Back",
    "Left Arm Down-Up", "Left Arm Front-Back", "Left Arm Twist In-Out", "Left Forearm Stretch",
    "Left Forearm Twist In-Out", "Left Hand Down-Up", "Left Hand In-Out", "Right Shoulder Down-Up",
    "Right Shoulder Front-Back", "Right Arm Down-Up", "Right Arm Front-Back", "Right Arm Twist In-Out",
    "Right Forearm Stretch", "Right Forearm Twist In-Out", "Right Hand Down-Up", "Right Hand In-Out"};

// C++ joins neighbouring string literals, so a forgotten comma would merge two names and shift all
// that follow. The count catches that, though not two names swapped.
static_assert(sizeof(kNames) / sizeof(kNames[0]) == 88, "five name lists back to back");

// Where each list starts in kNames: 5 fingers, 3 phalanges, 4 finger muscles and 24 bones put the
// muscles at 36. A name added to one list moves the starts of all later ones.
enum { kFingerNames = 0, kPhalangeNames = 5, kFingerDoFNames = 8, kBoneNames = 12, kMuscleNames = 36 };

// Relative masses in the order of the bone names, eyes and jaw weighing nothing. InitHuman scales
// them to a sum of 1, so just their proportions matter.
const float kDefaultBoneMass[kHumanBoneCount] = {12.0f, 10.0f, 10.0f, 4.0f, 4.0f, 0.8f, 0.8f, 2.5f,
                                                 24.0f, 1.0f,  4.0f,  0.5f, 0.5f, 2.0f, 2.0f, 1.5f,
                                                 1.5f,  0.5f,  0.5f,  0.2f, 0.2f, 0.0f, 0.0f, 0.0f};

// Accepts -1 or a node of the skeleton: with 20 nodes, 19 passes while 20 and -2 fail. The sign is
// tested before the cast to unsigned.
bool IndexValid(int32_t index, uint32_t count)
{
    return index == -1 || (index >= 0 && uint32_t(index) < count);
}

} // namespace

// These lookups add the list's start and check no range, so an index past its list gives a name
// from the next one. GetBoneName(7) reads entry 19, "Spine".
const char* GetFingerName(uint32_t index) { return kNames[kFingerNames + index]; }
const char* GetPhalangeName(uint32_t index) { return kNames[kPhalangeNames + index]; }
const char* GetFingerDoFName(uint32_t index) { return kNames[kFingerDoFNames + index]; }
const char* GetBoneName(uint32_t index) { return kNames[kBoneNames + index]; }
const char* GetMuscleName(uint32_t index) { return kNames[kMuscleNames + index]; }

void InitHand(Hand& hand)
{
    for (int32_t& index : hand.m_HandBoneIndex)
        index = -1;
}

void InitHandPose(HandPose& pose)
{
    pose.m_GrabX = xform();
    for (uint32_t i = 0; i < kHandDoFCount; ++i)
        pose.m_DoFArray[i] = 0.0f;
    pose.m_Override = 0.0f;
    pose.m_CloseOpen = 0.0f;
    pose.m_InOut = 0.0f;
    pose.m_Grab = 0.0f;
}

// Copies the finger values alone; the destination keeps its grab transform, override and other
// weights.
void CopyHandPoseDoF(const HandPose& source, HandPose& destination)
{
    for (uint32_t i = 0; i < kHandDoFCount; ++i)
        destination.m_DoFArray[i] = source.m_DoFArray[i];
}

void InitHumanPose(HumanPose& pose)
{
    pose.m_RootX = xform();
    pose.m_LookAtPosition = Float4{};
    pose.m_LookAtWeight = Float4{};
    // Goals start with both weights at 0, as does the look-at weight above.
    for (uint32_t i = 0; i < kHumanGoalCount; ++i) {
        pose.m_GoalArray[i].m_X = xform();
        pose.m_GoalArray[i].m_WeightT = 0.0f;
        pose.m_GoalArray[i].m_WeightR = 0.0f;
    }
    InitHandPose(pose.m_LeftHandPose);
    InitHandPose(pose.m_RightHandPose);
    for (uint32_t i = 0; i < kBodyDoFCount; ++i)
        pose.m_DoFArray[i] = 0.0f;
}

void InitHuman(Human& human)
{
    human.m_RootX = xform();
    human.m_Skeleton.Set(nullptr);
    human.m_SkeletonPose.Set(nullptr);
    human.m_LeftHand.Set(nullptr);
    human.m_RightHand.Set(nullptr);
    human.m_HandlesCount = 0;
    human.m_Handles.Set(nullptr);
    human.m_ColliderCount = 0;
    human.m_ColliderArray.Set(nullptr);
    human.m_Scale = 1.0f;
    human.m_ArmTwist = 0.5f;
    human.m_ForeArmTwist = 0.5f;
    human.m_UpperLegTwist = 0.5f;
    human.m_LegTwist = 0.5f;
    human.m_ArmStretch = 0.05f;
    human.m_LegStretch = 0.05f;
    human.m_FeetSpacing = 0.0f;
    human.m_HasLeftHand = false;
    human.m_HasRightHand = false;
    float sum = 0.0f;
    for (uint32_t i = 0; i < kHumanBoneCount; ++i) {
        human.m_HumanBoneIndex[i] = -1;
        human.m_ColliderIndex[i] = -1;
        human.m_HumanBoneMass[i] = kDefaultBoneMass[i];
        sum += kDefaultBoneMass[i];
    }
    // A second pass, because the sum is known only after the first. The table adds up to 82.5, so
    // the hips' 12 becomes about 0.145.
    for (float& mass : human.m_HumanBoneMass)
        mass /= sum;
}

void InitFullHumanPoseMask(HumanPoseMask& mask)
{
    mask.word0 = 0xFFFFFFFFu;
    // Sets just the bits in use above the first 32; a bit count of 40 would give 0xFF. The shift
    // needs a count from 32 to 63.
    mask.word1 = (1u << (kHumanPoseMaskBitCount - 32)) - 1u;
}

// True only when all 16 bits are set, as many as the leg entries among the muscle names, eight a
// side. One cleared bit makes it false, and other bits are ignored.
bool MaskHasAllLegMuscles(const HumanPoseMask& mask)
{
    // Bits 19 to 31 of word 0 and 0 to 2 of word 1.
    const uint32_t low = 0xFFFFFFFFu << 19;
    const uint32_t high = 0x7u;
    return (mask.word0 & low) == low && (mask.word1 & high) == high;
}

void HandPoseToSkeletonPose(const Hand& hand, const Skeleton& skeleton, const HandPose& pose, SkeletonPose& local)
{
    for (uint32_t finger = 0; finger < kFingerCount; ++finger) {
        for (uint32_t phalange = 0; phalange < kPhalangeCount; ++phalange) {
            // Hand bones are stored finger by finger: the index finger's intermediate phalange is
            // 1 * 3 + 1 = 4.
            const int32_t node = hand.m_HandBoneIndex[finger * kPhalangeCount + phalange];
            if (node < 0)
                continue;
            const float* dof = &pose.m_DoFArray[finger * kFingerDoFCount];
            // A finger's four values are first stretch, spread, second stretch and third stretch.
            // The proximal phalange takes values 0 and 1; the other two have no spread and take 2
            // and 3, hence phalange + 1.
            const float spread = phalange == 0 ? dof[1] : 0.0f;
            const float stretch = phalange == 0 ? dof[0] : dof[phalange + 1];
            DoFToNodeRotation(skeleton, local, Float4{0.0f, spread, stretch, 0.0f}, node);
        }
    }
}

// Stops at the first fault, logs it and returns false. Index ranges come before the required
// bones, so a negative index met in the second loop can only be -1.
bool ValidateHuman(const Human& human, const Skeleton& skeleton)
{
    char message[160];
    for (uint32_t i = 0; i < kHumanBoneCount; ++i) {
        if (!IndexValid(human.m_HumanBoneIndex[i], skeleton.m_NodeCount)) {
            std::snprintf(message, sizeof(message), "Human bone %s has node %d of %u", GetBoneName(i),
                          human.m_HumanBoneIndex[i], skeleton.m_NodeCount);
            ErrorString(message);
            return false;
        }
    }
    // The body's placement, the limb goals and twists and the look-at read these bones (and
    // each one's partners among them) without asking.
    if (skeleton.m_NodeCount != 0) {
        // Skipped for a skeleton without nodes, where no bone can have one: there a human passes
        // when all its indices are -1.
        for (HumanBone bone : kBodyBones) {
            if (human.m_HumanBoneIndex[bone] < 0) {
                std::snprintf(message, sizeof(message), "Human bone %s, which every humanoid has, has no node",
                              GetBoneName(bone));
                ErrorString(message);
                return false;
            }
        }
    }
    const Hand* hands[2] = {human.m_LeftHand.Get(), human.m_RightHand.Get()};
    for (const Hand* hand : hands) {
        // A human may lack either hand, and a hand may lack any of its bones.
        if (!hand)
            continue;
        for (uint32_t i = 0; i < kHandBoneCount; ++i) {
            if (!IndexValid(hand->m_HandBoneIndex[i], skeleton.m_NodeCount)) {
                // The bone number in the message counts as in HandPoseToSkeletonPose: finger times
                // phalanges per finger, plus phalange.
                std::snprintf(message, sizeof(message), "%s hand bone %u has node %d of %u",
                              hand == hands[0] ? "Left" : "Right", i, hand->m_HandBoneIndex[i], skeleton.m_NodeCount);
                ErrorString(message);
                return false;
            }
        }
    }
    return true;
}
