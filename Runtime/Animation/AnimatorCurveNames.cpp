/*
 * Builds a fixed table of curve names and then serves lookups by index out of it. The builder
 * passes a running index through its helpers, so the order of its steps alone decides which name
 * gets which index. Lookups return pointers into the static table, and a hash is computed from the
 * text on each call rather than stored.
 */
#include "Runtime/Animation/AnimatorCurveNames.h"

#include "Runtime/AnimatorCore/NameId.h"

#include <cstring>

namespace {
enum { kNameBufferSize = 128, kFingerCount = 5, kFingerMuscleCount = 4 };

char s_Names[kAnimatorCurveNameCount][kNameBufferSize];

// The human bone names of the four goals (bones 5, 6, 17 and 18), in goal order.
const char* const kGoalBoneNames[kHumanGoalCount] = {"LeftFoot", "RightFoot", "LeftHand", "RightHand"};

// The order here is index order: entry k becomes curve name 42 + k, after 14 motion and root names
// and 28 goal names.
const char* const kBodyMuscleNames[kBodyDoFCount] = {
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

const char* const kFingerNames[kFingerCount] = {"Thumb", "Index", "Middle", "Ring", "Little"};
const char* const kFingerMuscleNames[kFingerMuscleCount] = {"1 Stretched", "Spread", "2 Stretched", "3 Stretched"};

/// Writes the parts one after the other into a name buffer, cut at its last byte.
class NameBuilder {
public:
    // The buffer must start as an empty string because appending finds its end with strlen; this
    // also lets a slot be built again from scratch.
    explicit NameBuilder(char (&buffer)[kNameBufferSize]) : m_Buffer(buffer) { m_Buffer[0] = '\0'; }
    NameBuilder& operator<<(const char* part)
    {
        // strncat writes its terminator beyond the count it is given, so one byte is held back:
        // with 20 characters used, at most 107 more are added.
        const size_t used = std::strlen(m_Buffer);
        std::strncat(m_Buffer, part, kNameBufferSize - 1 - used);
        return *this;
    }

private:
    char* m_Buffer;
};

/// Seven names of a translation ("T.x" to "T.z") and a rotation ("Q.x" to "Q.w") of `prefix`.
int AddTransformNames(int index, const char* prefix)
{
    const char* const suffixes[7] = {"T.x", "T.y", "T.z", "Q.x", "Q.y", "Q.z", "Q.w"};
    for (const char* suffix : suffixes)
        NameBuilder(s_Names[index++]) << prefix << suffix;
    return index;
}

// Twenty names per hand, with the finger changing slowest: from 94 for the left hand,
// "LeftHand.Index.Spread" lands at 94 + 1 * 4 + 1 = 99.
int AddFingerNames(int index, const char* hand)
{
    for (const char* finger : kFingerNames)
        for (const char* muscle : kFingerMuscleNames)
            NameBuilder(s_Names[index++]) << hand << "." << finger << "." << muscle;
    return index;
}
}

void BuildAnimatorCurveNames()
{
    // Motion takes 0 to 6, Root 7 to 13, the goals 14 to 41, the body muscles 42 to 93, and the
    // hands 94 to 113 and 114 to 133.
    int index = AddTransformNames(0, "Motion");
    index = AddTransformNames(index, "Root");
    for (const char* goal : kGoalBoneNames)
        index = AddTransformNames(index, goal);
    for (const char* muscle : kBodyMuscleNames)
        NameBuilder(s_Names[index++]) << muscle;
    index = AddFingerNames(index, "LeftHand");
    AddFingerNames(index, "RightHand");
}

const char* GetAnimatorCurveName(int index)
{
    return index >= 0 && index < kAnimatorCurveNameCount ? s_Names[index] : "";
}

uint32_t GetAnimatorCurveNameHash(int index)
{
    return ComputeNameId(GetAnimatorCurveName(index));
}
