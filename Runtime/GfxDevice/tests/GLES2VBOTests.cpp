// The OpenGL ES 2.0 vertex buffer on Mesa: drawing read back, quads drawn as triangles, the
// update paths (sub-data for equal sizes, respecification when grown), the ring of dynamic
// streams (a failed mapping leaves it where it was), client memory for small dynamic data,
// attribute set-up from the bindings, mapping, and recovery after a lost context.
#include "ColoredMeshTestData.h"
#include "GLES20DeviceFixture.h"

#include "Runtime/GfxDevice/GLES/DynamicGLES2VBO.h"
#include "Runtime/GfxDevice/GLES/GLES2VBO.h"
#include "Runtime/GfxDevice/GLES/VertexAttribsGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
// A shader input number, not an attribute index: the test that binds it expects attribute 5 for
// this input.
const int kInputTexCoord2 = 7;

class GLES2VBOTest : public GLES20DeviceTest {
protected:
    /// GL buffers for everything unless a test asks for client memory.
    void SetUp() override
    {
        GLES20DeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        // The base SetUp fills in the capabilities, so they can be changed only after it. The
        // device it made saw the earlier values and is therefore rebuilt.
        m_Caps->Caps().useClientArraysForDynamic = false;
        m_Caps->Caps().useClientIndexArrays = false;
        RecreateDevice();
    }
    void TearDown() override
    {
        // The buffer is deleted through the device that made it, so this has to come before the
        // base TearDown, which destroys that device.
        if (m_VBO != nullptr)
            m_Device->DeleteVBO(m_VBO);
        GLES20DeviceTest::TearDown();
    }
    // The fixture keeps one pointer, so a test calls this once: a second call would overwrite
    // m_VBO and TearDown would delete just the later buffer.
    GLES2VBO* MakeVBO()
    {
        m_VBO = static_cast<GLES2VBO*>(m_Device->CreateVBO());
        return m_VBO;
    }
    GLES2VBO* m_VBO = nullptr;
};

TEST_P(GLES2VBOTest, AQuadSubMeshDrawsAsTrianglesAndCountsTwoEach)
{
    ColoredMesh mesh;
    mesh.AddQuad(-1, 0, 255, 0, 0);
    mesh.AddQuad(0, 1, 0, 0, 255);
    GLES2VBO* vbo = MakeVBO();
    vbo->UpdateVertexData(mesh.Data());
    vbo->UpdateIndexData(mesh.Indices());
    ClearTo(0, 0, 0);
    Opaque();
    CountCalls();
    m_Device->ResetFrameStats();
    vbo->DrawVBO(PositionAndColorBindings(), 0, 8, kPrimitiveQuads, 0, 8);
    ASSERT_EQ(1u, GetGLESCallCounts().draws.size());
    EXPECT_EQ(GLenum(GL_TRIANGLES), GetGLESCallCounts().draws[0].first);
    // Eight quad indices are two quads. Each becomes two triangles of three indices, so 2 * 6 = 12
    // indices reach GL and four triangles are counted.
    EXPECT_EQ(12, GetGLESCallCounts().draws[0].second);
    EXPECT_EQ(4, m_Device->GetFrameStats().counters.triangles);
    EXPECT_EQ(1, m_Device->GetFrameStats().counters.drawCalls);
    // The target is 16 pixels wide, so the quad from -1 to 0 covers columns 0 to 7 and the one
    // from 0 to 1 columns 8 to 15. Columns 3 and 12 lie well inside each.
    EXPECT_EQ((std::vector<int>{255, 0, 0, 255}), PixelAt(3, 4));
    EXPECT_EQ((std::vector<int>{0, 0, 255, 255}), PixelAt(12, 4));

    // The same through client memory for the triangle indices.
    m_Caps->Caps().useClientArraysForDynamic = true;
    ClearTo(0, 0, 0);
    // The first number is a byte offset into 16-bit indices: 8 / 2 = index 4, where the second
    // quad starts. The left half therefore keeps the clear colour.
    vbo->DrawVBO(PositionAndColorBindings(), 8, 4, kPrimitiveQuads, 0, 4);
    EXPECT_EQ((std::vector<int>{0, 0, 0, 255}), PixelAt(3, 4));
    EXPECT_EQ((std::vector<int>{0, 0, 255, 255}), PixelAt(12, 4));
}

TEST_P(GLES2VBOTest, EqualSizesUpdateInPlaceAndLargerOnesRespecify)
{
    ColoredMesh mesh;
    mesh.AddQuad(-1, 0, 255, 0, 0);
    GLES2VBO* vbo = MakeVBO();
    CountCalls();
    vbo->UpdateVertexData(mesh.Data());
    EXPECT_EQ(1, GetGLESCallCounts().genBuffers);
    EXPECT_EQ(1, GetGLESCallCounts().bufferData);
    // The size is the same as before, so the data goes into the existing storage and bufferData
    // stays at 1.
    vbo->UpdateVertexData(mesh.Data());
    EXPECT_EQ(1, GetGLESCallCounts().bufferData);
    EXPECT_EQ(1, GetGLESCallCounts().bufferSubData);
    mesh.AddQuad(0, 1, 0, 255, 0);
    // Growing from four to eight vertices needs new storage, but under the same buffer name:
    // bufferData rises to 2 while genBuffers stays at 1.
    vbo->UpdateVertexData(mesh.Data());
    EXPECT_EQ(2, GetGLESCallCounts().bufferData);
    EXPECT_EQ(1, GetGLESCallCounts().genBuffers);
    EXPECT_EQ(nullptr, vbo->GetCopyData()) << "a static buffer keeps no CPU copy";
    // In-place updates count as uploads too: one first upload, one sub-data update and one
    // respecification.
    EXPECT_EQ(3, m_Device->GetFrameStats().counters.vboUploads);
}

TEST_P(GLES2VBOTest, ADynamicStreamUsesARingOfThreeAndStaticGoesBackToOne)
{
    ColoredMesh mesh;
    mesh.AddQuad(-1, 1, 0, 255, 0);
    GLES2VBO* vbo = MakeVBO();
    vbo->UpdateVertexData(mesh.Data());
    EXPECT_EQ(1, vbo->GetVertexBufferCount());
    vbo->SetStreamMode(0, kStreamModeDynamic);
    // The number of buffers is checked after an upload that follows the mode change, here and for
    // the way back to static below.
    vbo->UpdateVertexData(mesh.Data());
    EXPECT_EQ(3, vbo->GetVertexBufferCount());
    ASSERT_NE(nullptr, vbo->GetCopyData()) << "a dynamic stream keeps its copy";

    // Each mapping of the dynamic stream writes the next buffer of the ring.
    const GLuint first = vbo->GetCurrentVertexBuffer();
    VertexStreamData stream;
    ASSERT_TRUE(vbo->MapStream(stream, 0));
    EXPECT_EQ(int(sizeof(ColoredVertex)), stream.stride);
    EXPECT_EQ(4, stream.vertexCount);
    // Byte 12 of each 16-byte vertex is the colour, behind three position floats. Only the colour
    // is written, so the draw below also relies on the mapped memory already holding the
    // positions.
    for (int i = 0; i < 4; ++i)
        std::memcpy(stream.buffer + i * stream.stride + 12, "\xff\x00\x00\xff", 4);
    vbo->UnmapStream(0);
    EXPECT_NE(first, vbo->GetCurrentVertexBuffer());
    vbo->UpdateIndexData(mesh.Indices());
    ClearTo(0, 0, 0);
    Opaque();
    vbo->DrawVBO(PositionAndColorBindings(), 0, 4, kPrimitiveQuads, 0, 4);
    EXPECT_EQ((std::vector<int>{255, 0, 0, 255}), PixelAt(8, 4));

    vbo->SetStreamMode(0, kStreamModeStatic);
    vbo->UpdateVertexData(mesh.Data());
    EXPECT_EQ(1, vbo->GetVertexBufferCount());
    // Passes whether or not a static stream can be mapped. What it rules out is a mapping that
    // reports success with a null pointer.
    EXPECT_FALSE(vbo->MapStream(stream, 0) && stream.buffer == nullptr);
}

TEST_P(GLES2VBOTest, AMappingThatFailsLeavesTheRingAtTheBufferWrittenLast)
{
    ColoredMesh mesh;
    mesh.AddQuad(-1, 1, 0, 255, 0);
    GLES2VBO* vbo = MakeVBO();
    vbo->SetStreamMode(0, kStreamModeDynamic);
    vbo->UpdateVertexData(mesh.Data());
    vbo->UpdateIndexData(mesh.Indices());
    ASSERT_EQ(3, vbo->GetVertexBufferCount());
    // Red into the next buffer of the ring; the others keep the green upload.
    VertexStreamData stream;
    ASSERT_TRUE(vbo->MapStream(stream, 0));
    for (int i = 0; i < 4; ++i)
        std::memcpy(stream.buffer + i * stream.stride + 12, "\xff\x00\x00\xff", 4);
    vbo->UnmapStream(0);
    const GLuint written = vbo->GetCurrentVertexBuffer();

    // Without buffer mapping and without the CPU copy, the stream cannot be mapped.
    vbo->FreeCpuCopy();
    // The device is not rebuilt here, so the test relies on MapStream reading these capabilities
    // when it is called.
    m_Caps->Caps().hasMapBufferRange = false;
    m_Caps->Caps().hasMapBuffer = false;
    EXPECT_FALSE(vbo->MapStream(stream, 0));
    // The ring may advance only when a mapping succeeds. Had it moved on here, the draw below
    // would read a buffer that is still green.
    EXPECT_EQ(written, vbo->GetCurrentVertexBuffer());
    ClearTo(0, 0, 0);
    Opaque();
    vbo->DrawVBO(PositionAndColorBindings(), 0, 4, kPrimitiveQuads, 0, 4);
    EXPECT_EQ((std::vector<int>{255, 0, 0, 255}), PixelAt(8, 4)) << "the data written last, not an older buffer's";
}

TEST_P(GLES2VBOTest, SmallDynamicDataIsDrawnFromClientMemoryWhereTheDriverPrefersIt)
{
    m_Caps->Caps().useClientArraysForDynamic = true;
    GLES2VBO* vbo = MakeVBO();
    vbo->SetStreamMode(0, kStreamModeDynamic);
    vbo->SetIndicesDynamic(true);
    struct Case {
        // The quad adds four vertices of 16 bytes: 64 * 16 = 1024 still stays in client memory,
        // while 69 * 16 = 1104 goes to a GL buffer.
        int vertices;
        bool usesGL;
    } cases[] = {{60, false}, {65, true}}; // 1024 and 1104 bytes with the quad
    for (const Case& c : cases) {
        ColoredMesh mesh;
        // The filler vertices raise the upload size without being drawn, because no index refers
        // to them.
        mesh.vertices.assign(size_t(c.vertices), ColoredVertex{{0, 0, 0}, {0, 0, 0, 255}});
        mesh.AddQuad(-1, 1, 0, 0, 255);
        // Replaces the index list with the four vertices of the quad, which follow the filler: 60
        // to 63 in the first case, 65 to 68 in the second.
        mesh.indices.assign({uint16_t(c.vertices), uint16_t(c.vertices + 1), uint16_t(c.vertices + 2),
                             uint16_t(c.vertices + 3)});
        vbo->UpdateVertexData(mesh.Data());
        vbo->UpdateIndexData(mesh.Indices());
        EXPECT_EQ(c.usesGL, vbo->UsesGLVertexBuffer()) << (c.vertices + 4) * 16 << " bytes";
        // Four 16-bit indices take 8 bytes. They stay in client memory even though SetUp turned
        // useClientIndexArrays off, since they are dynamic and small.
        EXPECT_FALSE(vbo->UsesGLIndexBuffer()) << "8 index bytes";
        ClearTo(0, 0, 0);
        Opaque();
        vbo->DrawVBO(PositionAndColorBindings(), 0, 4, kPrimitiveQuads, 0, 4);
        EXPECT_EQ((std::vector<int>{0, 0, 255, 255}), PixelAt(8, 4));
    }
}

TEST_P(GLES2VBOTest, InputsFedByAMissingChannelStayDisabledAndBadFormatsAreReported)
{
    ColoredMesh mesh;
    mesh.AddQuad(-1, 1, 255, 255, 255);
    GLES2VBO* vbo = MakeVBO();
    vbo->UpdateVertexData(mesh.Data());
    vbo->UpdateIndexData(mesh.Indices());
    VertexChannelBindings bindings = PositionAndColorBindings();
    // The mesh has positions and colours but no tangents, so this binding has no data behind it.
    bindings.Bind(kShaderChannelTangent, kInputTexCoord2);
    vbo->DrawVBO(bindings, 0, 4, kPrimitiveQuads, 0, 4);
    const uint32_t enabled = GetEnabledVertexAttribsGLES20();
    // Bits 0 and 1 are position and colour. An enabled attribute 5 would add 0x20 and give 0x23.
    EXPECT_EQ(0x3u, enabled) << "position and colour; texture coordinate 2 (attribute 5) has no tangents";

    VertexBufferData bad = mesh.Data();
    bad.channels[kShaderChannelColor].format = 7;
    vbo->UpdateVertexData(bad);
    // The capture starts after the upload of the bad layout, so the message counted below comes
    // from the draw.
    LogCapture log;
    vbo->DrawVBO(bindings, 0, 4, kPrimitiveQuads, 0, 4);
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("Vertex channel has invalid type for GLES", log.GetMessages()[0]);

    log.Clear();
    // Byte offset 4 is index 2, and four indices from there would end at 6, past the four
    // uploaded. The colour format is still invalid, so a count of one also means that it was not
    // reported a second time.
    vbo->DrawVBO(bindings, 4, 4, kPrimitiveQuads, 0, 4);
    EXPECT_EQ(1u, log.Count()) << "an index range past the indices is refused";
}

TEST_P(GLES2VBOTest, ALostContextMakesTheMeshUploadAgain)
{
    ColoredMesh mesh;
    mesh.AddQuad(-1, 1, 0, 255, 0);
    GLES2VBO* vbo = MakeVBO();
    vbo->UpdateVertexData(mesh.Data());
    vbo->UpdateIndexData(mesh.Indices());
    EXPECT_FALSE(vbo->IsVertexBufferLost());
    // Plays the part of the lost context: the buffer object itself survives, but its vertices and
    // indices are marked lost until they are uploaded again.
    m_Device->RecreateGraphicsResources();
    EXPECT_TRUE(vbo->IsVertexBufferLost());
    EXPECT_TRUE(vbo->IsIndexBufferLost());
    vbo->UpdateVertexData(mesh.Data());
    vbo->UpdateIndexData(mesh.Indices());
    EXPECT_FALSE(vbo->IsVertexBufferLost());
    ClearTo(0, 0, 0);
    Opaque();
    vbo->DrawVBO(PositionAndColorBindings(), 0, 4, kPrimitiveQuads, 0, 4);
    EXPECT_EQ((std::vector<int>{0, 255, 0, 255}), PixelAt(8, 4));
    // The buffer is still registered with the device after the loss, so the pointer held by a mesh
    // stays usable and nothing has to be created anew.
    EXPECT_EQ(vbo, m_Device->GetFirstVBO());
}
}

INSTANTIATE_TEST_SUITE_P(Api, GLES2VBOTest, ::testing::Values(2));
