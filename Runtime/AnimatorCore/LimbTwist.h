// Limb twist distribution on a local pose of the human skeleton: part of a bone's twist (its first
// DoF value, about the bone axis) handed down to its child, and a hand's or foot's whole twist
// moved up into the forearm or lower leg. The lower bone of each pair keeps its orientation
// relative to the pair's parent frame; only the two bones' local rotations change. The workspace
// pose is scratch. The named bones must exist; nothing allocates.
#pragma once

#include "Runtime/AnimatorCore/Human.h"

/// Keeps factor.x of human bone `upper`'s twist, the rest passing to human bone `lower`.
void ScaleBoneTwist(const Human& human, SkeletonPose& local, SkeletonPose& workspace, uint32_t upper, uint32_t lower,
                    const Float4& factor);
/// ScaleBoneTwist on the forearm-hand, upper arm-forearm, lower leg-foot and upper leg-lower leg
/// pairs, left then right, with the human's twist factors.
void DistributeLimbTwists(const Human& human, SkeletonPose& local, SkeletonPose& workspace);
/// Moves the twist of human bone `end` into human bone `mid`, whose bone axis keeps its direction.
void TransferTwistToMid(const Human& human, SkeletonPose& local, SkeletonPose& workspace, uint32_t mid, uint32_t end);
