// Baking vertices into one interleaved buffer for batching: mesh vertices through a matrix, and
// sprite vertices (position, uv) with a tint.
#pragma once

#include <cstdint>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Meshes/StrideIterator.h"

/// Writes one packed vertex per input vertex with the present parts in the order position,
/// normal, colour, uv0, uv1, tangent. Positions go through the whole matrix; normals and tangent
/// xyz through its upper 3x3 divided by the length of its first column (not renormalised).
/// Returns the end of the written output.
uint8_t* TransformVertices(StrideIterator<Vector3f> positions, StrideIterator<Vector3f> normals,
                           StrideIterator<ColorRGBA32> colours, StrideIterator<Vector2f> uv0,
                           StrideIterator<Vector2f> uv1, StrideIterator<Vector4f> tangents, uint8_t* output,
                           const Matrix4x4f& matrix, uint32_t vertexCount, bool forceGeneric);

/// Sprite vertices of 20 bytes (position, uv) in [source, source + sourceByteLength) into
/// position', [normal], tint, uv, [tangent]; tangents only with normals.
void TransformVerticesStrided(void* destination, const Matrix4x4f& matrix, uint32_t sourceByteLength,
                              const void* source, ColorRGBA32 tint, bool hasNormals, bool hasTangents);
