// The 134 curve names through which an animator clip animates a humanoid, in the order of a muscle
// clip's index array: motion and root transforms, the four goals, the 52 body muscles and the
// 40 finger muscles. A name is identified by the CRC-32 of its text.
#pragma once

#include "Runtime/Animation/ClipMuscleConstant.h"

#include <cstdint>

/// Fills the name buffers in index order (the animator class initialisation calls it once);
/// before that every name is empty.
void BuildAnimatorCurveNames();
/// Name `index` (0 to 133); empty before the names are built or for an index outside the table.
const char* GetAnimatorCurveName(int index);
/// The name id (CRC-32) of name `index`.
uint32_t GetAnimatorCurveNameHash(int index);
