// A device for the mesh tests that hands out vertex buffers recording what they are given, and a
// fixture that installs it for the test's meshes.
#pragma once

#include "MeshTestSupport.h"

#include "Runtime/GfxDevice/BufferedVBO.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"

/// Keeps the copies a buffered buffer keeps and counts the updates.
class RecordingVBO : public BufferedVBO {
public:
    void UpdateVertexData(const VertexBufferData& data) override
    {
        ++vertexUpdates;
        // Keeps the latest update's description for tests to inspect; BufferAllVertices then does
        // the base class's buffering.
        lastVertexData = data;
        BufferAllVertices(data);
    }
    void UpdateIndexData(const IndexBufferData& data) override
    {
        ++indexUpdates;
        // Copies the indices, replacing those of the previous update, so they stay readable after
        // the caller's array is gone.
        indices.assign(data.indices, data.indices + data.count);
        topologyMask = data.topologyMask;
    }
    // Draws do nothing and are not counted; this buffer records updates and frees only.
    void DrawVBO(const VertexChannelBindings&, size_t, int, GfxPrimitiveType, int, int) override {}
    void DrawCustomIndices(const VertexChannelBindings&, const uint16_t*, int, GfxPrimitiveType, int, int,
                           int) override
    {
    }
    bool MapStream(VertexStreamData& out, int stream) override { return MapVertexStream(stream, out); }
    void UnmapStream(int stream) override { UnmapVertexStream(stream); }
    bool IsVertexBufferLost() const override { return lost; }
    bool HasNoVertexBuffer() const override { return keepsVerticesOnCpu; }
    bool HasNoIndexBuffer() const override { return keepsIndicesOnCpu; }
    void FreeCpuCopy() override
    {
        // Counts each request, then drops the vertices buffered by the base class; indices and
        // lastVertexData are not touched.
        ++cpuCopyFrees;
        UnbufferVertexData();
    }

    int vertexUpdates = 0;
    int indexUpdates = 0;
    int cpuCopyFrees = 0;
    VertexBufferData lastVertexData;
    std::vector<uint16_t> indices;
    uint32_t topologyMask = 0;
    // A test sets these three flags to choose what the buffer answers to the queries above.
    bool lost = false;
    bool keepsVerticesOnCpu = false;
    bool keepsIndicesOnCpu = false;
};

class BufferRecordingDevice : public RecordingGfxDevice {
public:
    VBO* CreateVBO() override
    {
        RecordingVBO* vbo = new RecordingVBO();
        // The device's flags are read only here, so changing them later affects new buffers, not
        // existing ones.
        vbo->keepsVerticesOnCpu = buffersKeepVerticesOnCpu;
        vbo->keepsIndicesOnCpu = buffersKeepIndicesOnCpu;
        vbo->LinkInto(m_VBOList);
        ++created;
        return vbo;
    }
    void DeleteVBO(VBO* vbo) override
    {
        // Deleting null is harmless and not counted, so created minus deleted gives the buffers
        // still alive, provided each is released through the device.
        if (vbo != nullptr)
            ++deleted;
        delete vbo;
    }
    int created = 0;
    int deleted = 0;
    bool buffersKeepVerticesOnCpu = false;
    bool buffersKeepIndicesOnCpu = false;
};

class MeshBufferTest : public MeshTest {
protected:
    void SetUp() override
    {
        MeshTest::SetUp();
        m_Device = new BufferRecordingDevice();
        SetGfxDevice(m_Device);
    }
    void TearDown() override
    {
        // The base teardown runs while the recording device is still installed, so buffers
        // released during it can still reach DeleteVBO.
        MeshTest::TearDown();
        SetGfxDevice(nullptr);
    }
    // The cast is unchecked: pass only buffers created by a BufferRecordingDevice.
    static RecordingVBO* Recorded(VBO* vbo) { return static_cast<RecordingVBO*>(vbo); }
    /// A quad of two triangles facing +z, counter-clockwise seen from +z.
    Mesh& NewQuad()
    {
        Mesh& mesh = NewMesh();
        const Vector3f corners[4] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0)};
        mesh.SetVertices(corners, 4);
        const uint32_t triangles[6] = {0, 1, 2, 0, 2, 3};
        // Set after the positions, so that indices 0 to 3 refer to existing vertices. The
        // triangles share the diagonal from corner 0 to corner 2; for the first, edges (1, 0, 0)
        // and (1, 1, 0) have the cross product (0, 0, 1), which faces +z.
        mesh.SetTriangles(triangles, 6, 0);
        return mesh;
    }

    BufferRecordingDevice* m_Device = nullptr;
};
