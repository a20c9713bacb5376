// Whole-pose arithmetic on human poses: copy, reset, add, subtract, weight and mirror. The
// transforms of a pose are its root and its four goals; look-at values, goal weights and the
// hands' grab values are never read or written. None allocates; out may be an input of Add,
// Subtract and Weight.
#pragma once

#include "Runtime/AnimatorCore/Human.h"

/// t = w·x.t, q = x.q with its vector part scaled by w (normalised), s = sgn(s)·|s|^w per lane.
xform XformWeight(const xform& x, float w);

/// Muscles and both hands' finger muscles; the five transforms too unless musclesOnly.
void CopyHumanPose(HumanPose& destination, const HumanPose& source, bool musclesOnly);
/// Identity transforms, zero muscles and finger muscles.
void ResetHumanPose(HumanPose& pose);
/// Transforms composed (a then b), muscles summed.
void AddHumanPose(HumanPose& out, const HumanPose& a, const HumanPose& b);
/// a relative to b: translations and rotations in b's frame, unit scales, muscle differences.
void SubtractHumanPose(HumanPose& out, const HumanPose& a, const HumanPose& b);
/// XformWeight of every transform, muscles scaled.
void WeightHumanPose(HumanPose& out, const HumanPose& source, float weight);
/// Left for right, in place: muscles and goals exchanged between the sides, lateral signs flipped.
void MirrorHumanPose(HumanPose& pose);
