// A dynamic buffer for tests on the recording device: it lends chunk memory, keeps what each
// chunk held when released, and records each draw with the chunk's vertices at that moment.
#pragma once

#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"

#include <cstdint>
#include <vector>

class RecordingDynamicVBO : public DynamicVBO {
public:
    bool GetChunk(uint32_t channelMask, int maxVertices, int maxIndices, DynamicVBORenderMode mode, void** outVertices,
                  void** outIndices) override
    {
        masks.push_back(channelMask);
        modes.push_back(mode);
        if (refuse)
            return false;
        vertices.assign(size_t(maxVertices) * 32, 0);
        indices.assign(size_t(maxIndices), 0);
        *outVertices = vertices.data();
        if (outIndices != nullptr)
            *outIndices = indices.data();
        return true;
    }
    void ReleaseChunk(int vertexCount, int) override { released.push_back(vertexCount); }
    void DrawChunk(const VertexChannelBindings&) override { drawn.push_back(vertices); }

    std::vector<uint8_t> vertices;
    std::vector<uint16_t> indices;
    std::vector<uint32_t> masks;
    std::vector<DynamicVBORenderMode> modes;
    std::vector<int> released;
    /// The chunk memory at each draw.
    std::vector<std::vector<uint8_t>> drawn;
    bool refuse = false;
};

/// The recording device with that dynamic buffer.
class RecordingGfxDeviceWithDynamicVBO : public RecordingGfxDevice {
public:
    DynamicVBO* GetDynamicVBO() override { return &vbo; }
    RecordingDynamicVBO vbo;
};
