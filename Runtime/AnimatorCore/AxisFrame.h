// A human bone's rotation read in its joint-axis frame (whose x axis runs along the bone) and
// back, and the constant axis rotations of the four human goals.
#pragma once

#include "Runtime/AnimatorCore/Human.h"

/// normalize(q ⊗ m_PostQ) of the node's axes; a node without axes reads an identity m_PostQ.
void AxisFrame(Float4& out, const Human& human, int32_t node, const Float4& q);
/// normalize(r ⊗ conj(m_PostQ)) of the node's axes; a node without axes reads an identity m_PostQ.
void FromAxisFrame(Float4& out, const Human& human, int32_t node, const Float4& r);
/// The goal's axis rotation, goals 0 to 3 (left foot, right foot, left hand, right hand): the
/// turn the animator applies when a script reads or sets a goal's rotation. No script reaches
/// an animator's goals yet (the animator's script class has no IK calls), so only the tests ask.
void GetGoalAxisRotation(Float4& out, uint32_t goal);
