// The blend shapes stored with a mesh: per-frame vertex deltas, their frames and the named
// channels that own runs of frames.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Objects/ConstantString.h"
#include "Runtime/Transfer/MathTypeTransfers.h"

struct BlendShapeVertex {
    Vector3f vertex = Vector3f::zero;
    Vector3f normal = Vector3f::zero;
    Vector3f tangent = Vector3f::zero;
    /// The mesh vertex the deltas move.
    uint32_t index = 0;

    static const char* GetTypeString() { return "BlendShapeVertex"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(vertex, "vertex");
        transfer.Transfer(normal, "normal");
        transfer.Transfer(tangent, "tangent");
        transfer.Transfer(index, "index");
    }
};

struct MeshBlendShape {
    /// A run of BlendShapeData::vertices.
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    bool hasNormals = false;
    bool hasTangents = false;

    static const char* GetTypeString() { return "MeshBlendShape"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(firstVertex, "firstVertex");
        transfer.Transfer(vertexCount, "vertexCount");
        transfer.Transfer(hasNormals, "hasNormals");
        transfer.Transfer(hasTangents, "hasTangents");
        transfer.Align();
    }
};

struct MeshBlendShapeChannel {
    ConstantString name;
    uint32_t nameHash = 0;
    /// First shape (frame) of the channel.
    int32_t frameIndex = 0;
    int32_t frameCount = 0;

    static const char* GetTypeString() { return "MeshBlendShapeChannel"; }
    /// Reading leaves the name as a common or Geometry-charged string; the mesh re-creates it
    /// under its own label.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        EngineString text;
        if (!transfer.IsReading())
            text = name.c_str();
        transfer.Transfer(text, "name");
        transfer.Align();
        if (transfer.IsReading())
            name.Create(text.c_str(), kMemGeometry);
        transfer.Transfer(nameHash, "nameHash");
        transfer.Transfer(frameIndex, "frameIndex");
        transfer.Transfer(frameCount, "frameCount");
    }
};

struct BlendShapeData {
    std::vector<BlendShapeVertex> vertices;
    std::vector<MeshBlendShape> shapes;
    std::vector<MeshBlendShapeChannel> channels;
    /// The full weight of each shape (frame).
    std::vector<float> fullWeights;

    void Clear()
    {
        vertices.clear();
        shapes.clear();
        channels.clear();
        fullWeights.clear();
    }

    static const char* GetTypeString() { return "BlendShapeData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(vertices, "vertices");
        transfer.Transfer(shapes, "shapes");
        transfer.Transfer(channels, "channels");
        transfer.Transfer(fullWeights, "fullWeights");
    }
};

/// The index of the first channel named `name` (byte comparison), or -1.
int GetBlendShapeChannelIndex(const BlendShapeData& data, const char* name);
/// The index of the first channel whose name hash (the CRC-32 of its name) is `hash`, or -1.
int GetBlendShapeChannelIndexByHash(const BlendShapeData& data, uint32_t hash);
/// The channel's name; the empty text for an index outside the channels.
const char* GetBlendShapeChannelName(const BlendShapeData& data, int index);
