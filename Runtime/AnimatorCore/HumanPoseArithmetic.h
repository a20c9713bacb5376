// Whole-pose arithmetic on human poses: copy, reset, add, subtract, weight and mirror. The
// transforms of a pose are its root and its four goals; look-at values, goal weights and the
// hands' grab values are never read or written. None allocates; out may be an input of Add,
// Subtract and Weight.
#pragma once

#include "Runtime/AnimatorCore/Human.h"

/// t = w·x.t, q = x.q with its vector part scaled by w (normalised), s = sgn(s)·|s|^w per lane.
xform XformWeight(const xform& x, float w);
/// d moved towards s by 0 < w < 1: translation linearly, rotation by the normalised sum with s's
/// sign aligned to d's, scales geometrically with the sign of s past the middle (sign bits, so −0
/// counts as negative).
xform XformBlend(const xform& d, const xform& s, float w);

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
