// Test data of the vertex-buffer tests: meshes of vertex-coloured quads (position and colour
// interleaved in stream 0) and the bindings that feed both to the fixed-function programs.
#pragma once

#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"
#include "Runtime/GfxDevice/VertexLayout.h"

#include <cstdint>
#include <vector>

const int kTestInputPosition = 1;
const int kTestInputColor = 2;

struct ColoredVertex {
    float position[3];
    uint8_t color[4];
};

struct ColoredMesh {
    std::vector<ColoredVertex> vertices;
    std::vector<uint16_t> indices;

    VertexBufferData Data() const
    {
        VertexBufferData data;
        data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
        data.channels[kShaderChannelColor] = {0, 12, kChannelFormatColor, 1};
        data.streams[0].channelMask = kShaderChannelVertexMask | kShaderChannelColorMask;
        data.streams[0].stride = sizeof(ColoredVertex);
        data.buffer = reinterpret_cast<const uint8_t*>(vertices.data());
        data.bufferSize = int(vertices.size() * sizeof(ColoredVertex));
        data.vertexCount = int(vertices.size());
        return data;
    }
    IndexBufferData Indices() const
    {
        IndexBufferData data;
        data.indices = indices.data();
        data.count = int(indices.size());
        return data;
    }
    /// A quad over x0..x1 of clip space (its four indices a quad, or two triangles as a strip),
    /// all of one colour.
    void AddQuad(float x0, float x1, uint8_t r, uint8_t g, uint8_t b)
    {
        const uint16_t first = uint16_t(vertices.size());
        const float corners[4][2] = {{x0, -1}, {x0, 1}, {x1, 1}, {x1, -1}};
        for (const auto& corner : corners)
            vertices.push_back({{corner[0], corner[1], 0}, {r, g, b, 255}});
        for (int i = 0; i < 4; ++i)
            indices.push_back(uint16_t(first + i));
    }
};

inline VertexChannelBindings PositionAndColorBindings()
{
    VertexChannelBindings bindings;
    bindings.Bind(kShaderChannelVertex, kTestInputPosition);
    bindings.Bind(kShaderChannelColor, kTestInputColor);
    return bindings;
}
