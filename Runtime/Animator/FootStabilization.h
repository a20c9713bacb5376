// A humanoid's foot IK goals from its layered pose: each foot's goal at full weight, kept from
// sliding (with stabilisation on, a foot moves from where it stood in the previous evaluation only
// as fast as the body and the animated foot move, and stays put when they barely move), then
// pushed sideways by the avatar's feet spacing. Evaluation jobs; nothing is allocated.
#pragma once

#include "Runtime/Animator/EvaluationRecords.h"

#include <cstdint>

/// The foot argument of StabilizeFootAndSetGoal.
enum StabilizedFoot : int32_t { kStabilizeRightFoot = 0, kStabilizeLeftFoot = 1 };

/// Goal 0 (left) or 1 (right) of the output's human pose, with m_LeftFootX or m_RightFootX of
/// the memory, which it updates when it stabilises. A step without time (deltaTime 0 or less)
/// keeps a stabilised foot where it stood.
void StabilizeFootAndSetGoal(int32_t foot, const AvatarConstant& avatar, const AvatarEvalInput& input,
                             AvatarEvalMemory& memory, AvatarEvalWorkspace& workspace, AvatarEvalOutput& output);

/// The angle vector of a unit quaternion, 2·atan of each vector lane over w (1e-6 for a w of 0):
/// its length is the rotation's angle in radians, exactly for a turn about one axis.
Float4 QuaternionToAngleVector(const Float4& q);
/// The rotation of an angle vector, each half angle limited so that its tangent stays finite.
Float4 AngleVectorToQuaternion(const Float4& angles);
