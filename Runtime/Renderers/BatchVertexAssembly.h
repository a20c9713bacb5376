// The vertex writers of dynamic batches: a mesh range through a matrix into the packed layout of
// the batch's channels, and sprite vertices with their tint. The device calls them through
// SetBatchVertexWriters; InstallBatchVertexWriters hands them over.
#pragma once

#include <cstdint>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Matrix4x4f.h"

struct VertexBufferData;

/// Size of one sprite vertex: position and uv.
enum { kSpriteVertexSize = 20 };

/// Writes vertexCount vertices from firstVertex; returns the end of the written vertices.
uint8_t* TransformBatchVertices(uint8_t* destination, const Matrix4x4f& matrix, const VertexBufferData& vertices,
                                int firstVertex, int vertexCount, uint32_t channels);
/// Writes the sprite's vertices with the tint and its indices moved by vertexBase; returns the end
/// of the written vertices.
uint8_t* TransformSpriteBatchVertices(uint8_t* destination, uint16_t* indexDestination, uint32_t channels,
                                      const Matrix4x4f& matrix, const void* vertices, int vertexCount,
                                      const uint16_t* indices, int indexCount, ColorRGBA32 color, int vertexBase);
void InstallBatchVertexWriters();
