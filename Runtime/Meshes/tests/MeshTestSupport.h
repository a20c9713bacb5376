// Shared helpers of the mesh tests: a fixture that owns meshes, procedural geometry, byte-level
// transfers of single values and access to the fields of packed streams.
#pragma once

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Meshes/Mesh.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Transfer/MemoryCacheReader.h"
#include "Runtime/Transfer/MemoryCacheWriter.h"

// Hands out references to the fields themselves, so a test can store values that packing would not
// produce. Nothing keeps the item count, bit size and bytes in step after such a write. The caller
// has to change them together if the stream is to stay valid.
class PackedBitVectorTestAccess {
public:
    static uint32_t& NumItems(PackedFloatVector& v) { return v.m_NumItems; }
    static uint8_t& BitSize(PackedFloatVector& v) { return v.m_BitSize; }
    static std::vector<uint8_t>& Data(PackedFloatVector& v) { return v.m_Data; }
    static uint32_t& NumItems(PackedIntVector& v) { return v.m_NumItems; }
    static uint8_t& BitSize(PackedIntVector& v) { return v.m_BitSize; }
    static std::vector<uint8_t>& Data(PackedIntVector& v) { return v.m_Data; }
    static uint32_t& NumItems(PackedQuatVector& v) { return v.m_NumItems; }
};

// Serializes one value without the rest of an object, so the result can be compared with the
// matching section of a file. The value is taken by plain reference because the transfer works on
// non-const objects.
template <class T>
dynamic_array<uint8_t> WriteValue(T& value, uint32_t flags = kTransferNoFlags)
{
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer transfer(flags);
    transfer.SetCacheWriter(sink);
    transfer.Transfer(value, "value");
    // The writer is cached, so the bytes are complete only after this call and must not be used
    // earlier.
    transfer.GetCachedWriter().FinishWriting();
    return bytes;
}

// The counterpart of WriteValue for bytes written without flags, as it takes none. The reader's
// range is the whole buffer, starting at offset 0.
template <class T>
void ReadValue(T& value, dynamic_array<uint8_t>& bytes)
{
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().Init(source, 0, bytes.size());
    transfer.Transfer(value, "value");
    transfer.GetCachedReader().End();
}

/// A device that records the fences it is asked to wait for.
class FenceRecordingDevice : public RecordingGfxDevice {
public:
    // Doesn't call the base class, so waiting is only noted. Fences stay in the order of the
    // calls, repeats included.
    void WaitForFence(uint32_t fence) override { waitedFences.push_back(fence); }
    std::vector<uint32_t> waitedFences;
};

// Owns the meshes made through its helpers and destroys them after each test, so a test must not
// destroy them itself.
class MeshTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstanceIDMap::Create();
        // The registration outlasts a single test, so only the first test in the process makes it.
        if (!Object::IsClassIDRegistered(Mesh::kClassID))
            RegisterClass_Mesh();
    }
    void TearDown() override
    {
        // The meshes go first, while the device a test may have installed is still current.
        for (Mesh* mesh : m_Meshes)
            DestroySingleObject(mesh);
        // Tests that installed no device leave the current one untouched.
        if (m_DeviceSet)
            SetGfxDevice(nullptr);
    }

    /// The current device until the test ends.
    FenceRecordingDevice& InstallFenceRecordingDevice()
    {
        FenceRecordingDevice* device = new FenceRecordingDevice();
        SetGfxDevice(device);
        m_DeviceSet = true;
        return *device;
    }

    Mesh& NewMesh()
    {
        Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // The list holds pointers, so the returned reference stays valid when more meshes are
        // added.
        m_Meshes.push_back(mesh);
        return *mesh;
    }

    /// A grid of vertices with every channel the mask names, varied values and two sub-meshes of
    /// triangles; with skin, one to four bones per vertex.
    Mesh& NewGridMesh(uint32_t channels, uint32_t side = 4, bool skinned = false)
    {
        // The side times itself is the vertex count, and since indices are 16 bits wide it must
        // not exceed 65536. A side of 2 has a single row of cells and leaves the second sub-mesh
        // empty.
        Mesh& mesh = NewMesh();
        mesh.SetName("Grid");
        const uint32_t n = side * side;
        if (skinned)
        {
            std::vector<BoneInfluence> skin(n);
            for (uint32_t v = 0; v < n; ++v)
            {
                // The bone count cycles with the vertex: vertex 0 has one weight of 1, vertex 2
                // has three of 1/3, and vertex 3 has four of 0.25.
                const int bones = 1 + int(v % 4);
                float total = 0.0f;
                for (int k = 0; k < bones; ++k)
                {
                    skin[v].weight[k] = 1.0f / float(bones);
                    // Indices stay within the three bind poses set below. With four bones one
                    // repeats: vertex 3 uses 0, 1, 2, 0.
                    skin[v].boneIndex[k] = int((v + k) % 3);
                    total += skin[v].weight[k];
                }
            }
            mesh.SetBoneWeights(skin.data(), n);
            Matrix4x4f poses[3];
            for (int b = 0; b < 3; ++b)
                poses[b].SetTranslate(Vector3f(float(b), 0.0f, 0.0f));
            mesh.SetBindPoses(poses, 3);
        }
        mesh.ResizeVertices(n, channels);
        mesh.FillVertexDefaults(0, n, channels);
        for (uint32_t v = 0; v < n; ++v)
        {
            const float x = float(v % side), y = float(v / side);
            if (channels & kShaderChannelVertexMask)
                mesh.GetVertexBegin()[v] = Vector3f(x * 0.5f - 1.0f, y * 0.25f, 0.1f * float(v));
            // The sign of z alternates from vertex to vertex and z is never zero, so tests can
            // check that signs are kept.
            if (channels & kShaderChannelNormalMask)
                mesh.GetNormalBegin()[v] = Normalize(Vector3f(0.1f * x, 0.2f * y - 0.3f, v % 2 ? 1.0f : -1.0f));
            // The casts wrap to a byte, so larger grids still give varied colours: vertex 37 has
            // 259, stored as 3.
            if (channels & kShaderChannelColorMask)
                mesh.GetColorBegin()[v] = ColorRGBA32(uint8_t(v * 7), uint8_t(255 - v), 30, uint8_t(v * 13));
            if (channels & kShaderChannelTexCoord0Mask)
                mesh.GetUvBegin(0)[v] = Vector2f(x / float(side), y / float(side));
            // This set goes well outside 0 to 1, unlike the first: at side 5 it reaches 4.5 in x
            // and 8 in y.
            if (channels & kShaderChannelTexCoord1Mask)
                mesh.GetUvBegin(1)[v] = Vector2f(0.5f + x, 2.0f * y);
            if (channels & kShaderChannelTangentMask)
            {
                const Vector3f t = Normalize(Vector3f(1.0f, 0.1f * y, v % 3 ? 0.5f : -0.5f));
                mesh.GetTangentBegin()[v] = Vector4f(t, v % 2 ? 1.0f : -1.0f);
            }
        }
        std::vector<uint16_t> first, second;
        for (uint32_t y = 0; y + 1 < side; ++y)
            for (uint32_t x = 0; x + 1 < side; ++x)
            {
                // The corners of one cell: at side 4 the first has a = 0, b = 1, c = 4 and d = 5,
                // giving the triangles (0, 4, 1) and (1, 4, 5).
                const uint16_t a = uint16_t(y * side + x), b = uint16_t(a + 1), c = uint16_t(a + side),
                               d = uint16_t(c + 1);
                // The first row of cells goes to sub-mesh 0 and the others to sub-mesh 1, so side
                // 4 gives 18 and 36 indices.
                std::vector<uint16_t>& target = y == 0 ? first : second;
                target.insert(target.end(), {a, c, b, b, c, d});
            }
        mesh.SetSubMeshCount(2);
        mesh.ReplaceSubMeshIndices(0, uint32_t(first.size()), first.data(), nullptr, kPrimitiveTriangles);
        mesh.ReplaceSubMeshIndices(1, uint32_t(second.size()), second.data(), nullptr, kPrimitiveTriangles);
        // The positions were written straight into the buffer, so the vertex ranges and the bounds
        // are worked out last, once vertices and indices are final.
        mesh.RecalculateSubMeshVertexRange(0);
        mesh.RecalculateSubMeshVertexRange(1);
        mesh.RecalculateBounds();
        return mesh;
    }

private:
    std::vector<Mesh*> m_Meshes;
    bool m_DeviceSet = false;
};
