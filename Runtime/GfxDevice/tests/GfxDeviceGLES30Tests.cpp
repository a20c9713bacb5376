// The OpenGL ES 3.0 device on a Mesa 3.x context: creation and capabilities, immediate mode
// from client memory or a pooled buffer with its quad index buffer, no GL object made over
// steady frames, and a lost context whose pooled buffers and framebuffers are abandoned.
#include "ColoredMeshTestData.h"
#include "GLES30DeviceFixture.h"

#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GLES/DataBufferGLES30.h"
#include "Runtime/GfxDevice/GLES/FramebufferCacheGLES30.h"
#include "Runtime/GfxDevice/GLES/GLES3VBO.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VertexLayout.h"
#include "Runtime/TestSupport/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {
/// Two triangles over the whole viewport and then small ones in a corner, in one colour. (No
/// triangle is without area: Mesa's software rasterizer drops a whole draw that has one.)
void ImmediateFullScreen(GfxDevice& device, int vertices, float r, float g, float b)
{
    const float corners[9][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}, {0.9f, 0.9f}, {1, 0.9f}, {1, 1}};
    device.ImmediateBegin(kPrimitiveTriangles);
    device.ImmediateColor(r, g, b, 1.0f);
    for (int i = 0; i < vertices; ++i)
        device.ImmediateVertex(corners[i % 9][0], corners[i % 9][1], 0.0f);
    device.ImmediateEnd();
}

/// Quads side by side over x0..x1, each one colour.
void ImmediateQuads(GfxDevice& device, int quads, float r, float g, float b)
{
    device.ImmediateBegin(kPrimitiveQuads);
    device.ImmediateColor(r, g, b, 1.0f);
    for (int q = 0; q < quads; ++q) {
        const float x0 = -1.0f + 2.0f * float(q) / float(quads), x1 = -1.0f + 2.0f * float(q + 1) / float(quads);
        device.ImmediateVertex(x0, -1, 0);
        device.ImmediateVertex(x0, 1, 0);
        device.ImmediateVertex(x1, 1, 0);
        device.ImmediateVertex(x1, -1, 0);
    }
    device.ImmediateEnd();
}

class GfxDeviceGLES30Test : public GLES30DeviceTest {
protected:
    void TearDown() override
    {
        if (m_VBO != nullptr) {
            m_Device->DestroyRenderSurface(m_Color);
            m_Device->DestroyRenderSurface(m_Depth);
            m_Device->DeleteVBO(m_VBO);
        }
        GLES30DeviceTest::TearDown();
    }
    /// A vertex buffer of one full-screen quad in the colour, and an 8x8 render target.
    void MakeQuadAndTarget(uint8_t r, uint8_t g, uint8_t b)
    {
        m_Mesh.AddQuad(-1, 1, r, g, b);
        m_VBO = m_Device->CreateVBO();
        m_VBO->UpdateVertexData(m_Mesh.Data());
        m_VBO->UpdateIndexData(m_Mesh.Indices());
        m_Color = m_Device->CreateRenderColorSurface(GfxDevice::CreateTextureID(), 8, 8, 1, 0, 2, kRTFormatARGB32, 0);
        m_Depth = m_Device->CreateRenderDepthSurface(0, 8, 8, 1, 2, kDepthFormat24, 0);
    }
    void DrawQuad() { m_VBO->DrawVBO(PositionAndColorBindings(), 0, 4, kPrimitiveQuads, 0, 4); }

    ColoredMesh m_Mesh;
    VBO* m_VBO = nullptr;
    RenderSurfaceBase* m_Color = nullptr;
    RenderSurfaceBase* m_Depth = nullptr;
};

TEST_P(GfxDeviceGLES30Test, CreationLogsTheDeviceAndKeepsTheCapabilitiesOfOpenGLES3)
{
    ConsoleCapture console;
    m_Target.Bind();
    std::unique_ptr<GfxDevice> device(CreateGLESDevice(3, 512));
    ASSERT_NE(nullptr, dynamic_cast<GfxDeviceGLES30*>(device.get()));
    EXPECT_NE(std::string::npos, console.Get().find("Creating OpenGL ES 3.0 graphics device\n"));
    EXPECT_NE(std::string::npos, console.Get().find("Renderer: "));
    EXPECT_EQ(kGfxRendererGLES30, device->GetRenderer());
    const GraphicsCaps& caps = GetGraphicsCaps();
    EXPECT_TRUE(caps.hasUniformBuffers);
    EXPECT_EQ(2, caps.npot);
    EXPECT_EQ(2, caps.npotRT);
    EXPECT_FALSE(caps.hasSRGBReadWrite);
    EXPECT_GT(caps.maxVertexAttribs, 0);
    EXPECT_LE(caps.maxVertexAttribs, 11);
    EXPECT_TRUE(caps.has3DTextures);
    EXPECT_TRUE(caps.hasTransformFeedbackSkinning);
    EXPECT_GT(caps.maxUniformBlockSize, 0);
    EXPECT_FALSE(caps.hasMapBuffer) << "an OpenGL ES 2.0 extension flag";
    EXPECT_FALSE(caps.useClientArraysForDynamic);
    EXPECT_TRUE(caps.supportsTextureFormat[kTexFormatETC2_RGBA8]);
    EXPECT_TRUE(caps.supportsRenderTextureFormat[kRTFormatARGBInt]);
    EXPECT_EQ(kRTFormatARGB32, device->GetDefaultRenderTextureFormat());
    EXPECT_EQ(kRTFormatARGBHalf, device->GetDefaultHDRRenderTextureFormat());
    // The back buffer is a pair of dummy surfaces of the device.
    ASSERT_NE(nullptr, device->GetBackBufferColorSurface());
    EXPECT_TRUE(device->GetBackBufferColorSurface()->backBuffer);
    EXPECT_TRUE(device->GetBackBufferDepthSurface()->backBuffer);
}

TEST_P(GfxDeviceGLES30Test, ImmediateModeDrawsSmallDataFromClientMemoryAndLargeFromAPooledBuffer)
{
    Opaque();
    ClearTo(0, 0, 0);
    CountCalls();
    // 9 vertices are 1980 bytes.
    ImmediateFullScreen(*m_Device, 9, 1, 0, 0);
    EXPECT_EQ(0, GetGLESCallCounts().genBuffers);
    EXPECT_EQ(0, DataBufferPoolGLES30::Get().GetPendingCount());
    EXPECT_EQ((std::vector<int>{255, 0, 0, 255}), PixelAt(3, 3));
    // 10 vertices are 2200 bytes: one pooled buffer, back in the pool (pending) after the draw.
    ImmediateFullScreen(*m_Device, 10, 0, 1, 0);
    EXPECT_EQ(1, GetGLESCallCounts().genBuffers);
    EXPECT_EQ(1, DataBufferPoolGLES30::Get().GetPendingCount());
    EXPECT_EQ((std::vector<int>{0, 255, 0, 255}), PixelAt(12, 5));
    ASSERT_EQ(2u, GetGLESCallCounts().draws.size());
    EXPECT_EQ(GLenum(GL_TRIANGLES), GetGLESCallCounts().draws[1].first);
    EXPECT_EQ(10, GetGLESCallCounts().draws[1].second);
}

TEST_P(GfxDeviceGLES30Test, QuadsShareOneIndexBufferOf512QuadsBuiltOnFirstUse)
{
    Opaque();
    ClearTo(0, 0, 0);
    CountCalls();
    m_Device->ResetFrameStats();
    ImmediateQuads(*m_Device, 2, 0, 0, 1);
    EXPECT_EQ((std::vector<int>{0, 0, 255, 255}), PixelAt(3, 4)) << "eight vertices from client memory";
    const DataBufferGLES30* quadIndices = m_Device->GetQuadIndexBuffer();
    ASSERT_NE(nullptr, quadIndices);
    EXPECT_EQ(512 * 6 * 2, quadIndices->GetSize());
    EXPECT_EQ(kDataBufferIndexStatic, quadIndices->GetBinding());
    // Twelve vertices (2640 bytes) come from a pooled buffer; the indices are the same.
    ImmediateQuads(*m_Device, 3, 1, 1, 0);
    EXPECT_EQ(quadIndices, m_Device->GetQuadIndexBuffer());
    EXPECT_EQ(2, GetGLESCallCounts().genBuffers) << "the index buffer once, and the vertex buffer";
    ASSERT_EQ(2u, GetGLESCallCounts().draws.size());
    EXPECT_EQ(12, GetGLESCallCounts().draws[0].second);
    EXPECT_EQ(18, GetGLESCallCounts().draws[1].second);
    EXPECT_EQ(2 * 2 + 3 * 2, m_Device->GetFrameStats().counters.triangles);
    EXPECT_EQ((std::vector<int>{255, 255, 0, 255}), PixelAt(1, 4));
    EXPECT_EQ((std::vector<int>{255, 255, 0, 255}), PixelAt(14, 4));

    // Quad i uses 4i+1, 4i+2, 4i, 4i+2, 4i+3, 4i.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices->GetName());
    const uint16_t* indices =
        static_cast<const uint16_t*>(glMapBufferRange(GL_ELEMENT_ARRAY_BUFFER, 0, 512 * 12, GL_MAP_READ_BIT));
    ASSERT_NE(nullptr, indices);
    for (int quad : {0, 1, 511})
        EXPECT_EQ((std::vector<uint16_t>{uint16_t(4 * quad + 1), uint16_t(4 * quad + 2), uint16_t(4 * quad),
                                         uint16_t(4 * quad + 2), uint16_t(4 * quad + 3), uint16_t(4 * quad)}),
                  std::vector<uint16_t>(indices + 6 * quad, indices + 6 * quad + 6))
            << quad;
    glUnmapBuffer(GL_ELEMENT_ARRAY_BUFFER);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);

    // A state reset gives the index buffer back to the pool; the next quads take one again.
    m_Device->InvalidateState();
    EXPECT_EQ(nullptr, m_Device->GetQuadIndexBuffer());
    EXPECT_EQ(2, DataBufferPoolGLES30::Get().GetPendingCount()) << "the vertex and the index buffer";
}

TEST_P(GfxDeviceGLES30Test, SteadyFramesMakeNoBufferFramebufferOrVertexArray)
{
    MakeQuadAndTarget(0, 0, 255);
    RenderSurfaceBase* color = m_Color;
    RenderSurfaceBase* depth = m_Depth;
    // Making the texture left it on unit 0, where untextured fixed-function draws would sample it.
    m_Device->InvalidateState();
    DynamicVBO* dynamic = m_Device->GetDynamicVBO();
    const VertexChannelBindings bindings = PositionAndColorBindings();
    const auto frame = [&](int index) {
        m_Device->BeginFrame();
        m_Device->SetRenderTargets(1, &color, depth);
        Opaque();
        ClearTo(0, 0, 0);
        ImmediateQuads(*m_Device, 20, 1, 0, 0);
        RenderSurfaceBase* back = m_Device->GetBackBufferColorSurface();
        m_Device->SetRenderTargets(1, &back, m_Device->GetBackBufferDepthSurface());
        m_Device->SetViewport(0, 0, kWidth, kHeight);
        Opaque();
        ClearTo(0, 0, 0);
        ImmediateFullScreen(*m_Device, 30, 0, 1, 0);
        DrawQuad();
        // A chunk of 60 coloured vertices (960 bytes) stays in client memory; 120 are pooled.
        for (int count : {60, 120}) {
            void* chunkVertices = nullptr;
            void* chunkIndices = nullptr;
            ASSERT_TRUE(dynamic->GetChunk(kShaderChannelVertexMask | kShaderChannelColorMask, count, 0, kDrawQuads,
                                          &chunkVertices, &chunkIndices));
            ColoredVertex* out = static_cast<ColoredVertex*>(chunkVertices);
            const float corner[4][2] = {{0.9f, 0.9f}, {0.9f, 1}, {1, 1}, {1, 0.9f}};
            for (int i = 0; i < count; ++i)
                out[i] = {{corner[i % 4][0], corner[i % 4][1], 0}, {255, 255, 255, 255}};
            dynamic->ReleaseChunk(count, 0);
            dynamic->DrawChunk(bindings);
        }
        if (index == 299) {
            EXPECT_EQ((std::vector<int>{0, 0, 255, 255}), PixelAt(8, 4));
        }
        m_Device->EndFrame();
    };
    for (int i = 0; i < 10; ++i)
        frame(i);
    CountCalls();
    for (int i = 10; i < 300; ++i)
        frame(i);
    EXPECT_EQ(0, GetGLESCallCounts().Created()) << GetGLESCallCounts().genBuffers << " buffers, "
                                                << GetGLESCallCounts().genFramebuffers << " framebuffers";
}

TEST_P(GfxDeviceGLES30Test, ALostContextAbandonsPooledBuffersAndFramebuffersAndTheNextFrameDrawsRight)
{
    MakeQuadAndTarget(0, 255, 0);
    RenderSurfaceBase* color = m_Color;
    RenderSurfaceBase* depth = m_Depth;
    m_Device->SetRenderTargets(1, &color, depth);
    const GLuint framebuffer = m_Device->GetCurrentFramebuffer()->name;
    DataBufferGLES30* pooled = DataBufferPoolGLES30::Get().Acquire(512, kDataBufferVertexStatic);
    pooled->AllocateStorage(512);
    // Used this frame, it waits in the pending list (however many frames earlier tests ran).
    pooled->MarkUsed();
    const GLuint pooledName = pooled->GetName();
    pooled->Release();
    ASSERT_EQ(1, DataBufferPoolGLES30::Get().GetPendingCount());

    m_Device->RecreateGraphicsResources();
    EXPECT_EQ(0, DataBufferPoolGLES30::Get().GetPendingCount());
    EXPECT_EQ(0u, m_Device->GetFramebufferCache().GetFramebufferCount());
    EXPECT_EQ(nullptr, m_Device->GetCurrentFramebuffer());
    EXPECT_TRUE(glIsBuffer(pooledName)) << "a name of the lost context is never deleted";
    EXPECT_TRUE(glIsFramebuffer(framebuffer));
    glDeleteBuffers(1, &pooledName);

    m_Device->SetRenderTargets(1, &color, depth);
    Opaque();
    ClearTo(1, 0, 0);
    RenderSurfaceBase* back = m_Device->GetBackBufferColorSurface();
    m_Device->SetRenderTargets(1, &back, m_Device->GetBackBufferDepthSurface());
    Opaque();
    ClearTo(0, 0, 0);
    DrawQuad();
    EXPECT_EQ((std::vector<int>{0, 255, 0, 255}), PixelAt(5, 5));
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
    glDeleteFramebuffers(1, &framebuffer);
}

TEST_P(GfxDeviceGLES30Test, TexturesBindToTheTargetOfTheirDimensionAndKeepTheirBiasWithoutOne)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    const TextureID volume = GfxDevice::CreateTextureID();
    m_Device->RegisterNativeTexture(volume, name);
    const float kNoBias = std::numeric_limits<float>::infinity();
    m_Device->SetTexture(1, 1, 1, volume, 3, 0.5f);
    glActiveTexture(GL_TEXTURE1);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_3D, &bound);
    EXPECT_EQ(GLint(name), bound);
    EXPECT_EQ(2, m_Device->GetUsedTextureUnits());
    EXPECT_EQ(0.5f, m_Device->GetTextureUnit(1).mipBias);
    // Dimension 1 (none) and a texture without a GL name change nothing.
    m_Device->SetTexture(1, 2, 2, volume, 1, 0.0f);
    m_Device->SetTexture(1, 3, 3, GfxDevice::CreateTextureID(), 2, 0.0f);
    EXPECT_EQ(2, m_Device->GetUsedTextureUnits());
    // Another texture bound without a bias: the unit keeps the one it had.
    GLuint otherName = 0;
    glGenTextures(1, &otherName);
    const TextureID other = GfxDevice::CreateTextureID();
    m_Device->RegisterNativeTexture(other, otherName);
    m_Device->SetTexture(1, 1, 1, other, 3, kNoBias);
    glGetIntegerv(GL_TEXTURE_BINDING_3D, &bound);
    EXPECT_EQ(GLint(otherName), bound);
    EXPECT_EQ(0.5f, m_Device->GetTextureUnit(1).mipBias);
    m_Device->DeleteTexture(other);
    // Sampling set-up leaves the texture on unit 0.
    m_Device->SetTextureParams(volume, 3, 1, 1, 1, false, 0);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_3D, &bound);
    EXPECT_EQ(GLint(name), bound);
    m_Device->DeleteTexture(volume);
    EXPECT_FALSE(glIsTexture(name));
}

INSTANTIATE_TEST_SUITE_P(Api, GfxDeviceGLES30Test, ::testing::Values(3));
}
