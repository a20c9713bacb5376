// The space conversion of module values: a module whose values may be given in world space or in
// the system's local space turns them into the space the particles are simulated in (world space
// unless they move with the transform). Directions only: the 3x3 part, no translation.
#pragma once

#include "Runtime/Core/Math/InvertMatrix3x3.h"
#include "Runtime/Core/Math/Matrix3x3f.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector3f.h"

/// When the two spaces differ: matrix = localToWorld's 3x3 for local values in a world
/// simulation, else the 3x3 of its inverse (world values in a local simulation), and true; when
/// they are the same, the identity and false.
bool GetSpaceConversion(bool simulationInWorld, bool valuesInWorld, const Matrix4x4f& localToWorld,
                        Matrix3x3f& matrix);
/// The same matrix and its inverse (which turns simulation-space vectors into the values' space);
/// both the identity, and false, when the spaces are the same.
bool GetSpaceConversionPair(bool simulationInWorld, bool valuesInWorld, const Matrix4x4f& localToWorld,
                            Matrix3x3f& matrix, Matrix3x3f& inverse);

/// A world-space displacement box (min, max) brought into the emitter's axes: turned by the 3x3
/// inverse of emitterMatrix through its eight corners.
void InverseRotateBounds(const Matrix4x4f& emitterMatrix, Vector3f& min, Vector3f& max);
