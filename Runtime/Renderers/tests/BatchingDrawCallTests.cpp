// Batching on the OpenGL ES 2.0 device: small meshes of one pass drawn by one GL draw call
// instead of one each, with the same pixels.
#include "Runtime/GfxDevice/tests/GLES20DeviceFixture.h"
#include "Runtime/Renderers/BatchRenderer.h"
#include "Runtime/Renderers/tests/RendererTestSupport.h"

namespace {

const int kInputPosition = 1;
const int kInputColor = 2;
const int kQuadCount = 3;

// Draws the same three quads with batching off and on and compares GL draw calls and pixels. The
// fixture's device also sits in the engine's slot while a test runs, so that the renderers and the
// batcher draw through it.
class BatchingDrawCallTest : public GLES20DeviceTest, public RendererWorld {
protected:
    // A fatal failure in the base SetUp returns only from that function, so it is asked for here
    // before the device is used. m_Installed then stays false and TearDown leaves the engine
    // alone.
    void SetUp() override
    {
        GLES20DeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        Start();
        // The engine's device slot shares the fixture's device; it is handed over at the end.
        m_Installed = true;
        SetGfxDevice(m_Device.get());
        m_Bindings.Bind(kShaderChannelVertex, kInputPosition);
        m_Bindings.Bind(kShaderChannelColor, kInputColor);
    }
    void TearDown() override
    {
        if (m_Installed)
        {
            // The order matters: the world is stopped while its device is still installed, then
            // the fixture gives up its ownership, and only then is the slot emptied, which deletes
            // the device. Without the release the fixture would delete it a second time.
            Stop();
            m_Device.release();
            SetGfxDevice(nullptr);
        }
        // Done outside the branch, as the query is shared by the whole program and has to be put
        // back whether or not the device was installed.
        SetDynamicBatchingQuery(nullptr);
        GLES20DeviceTest::TearDown();
    }
    /// Three quads covering a third of the clip-space width each, red, green and blue.
    void MakeQuads()
    {
        const ColorRGBA32 colors[kQuadCount] = {ColorRGBA32(255, 0, 0, 255), ColorRGBA32(0, 255, 0, 255),
                                                ColorRGBA32(0, 0, 255, 255)};
        for (int i = 0; i < kQuadCount; ++i)
        {
            Mesh& mesh = NewMesh();
            // Clip space is 2 wide, so each quad takes 2/3. All the meshes have the same corners
            // from x = 0 to 2/3; their matrices alone move them to -1, -1/3 and 1/3. A batch that
            // lost a matrix would put its quad in the wrong third.
            const float width = 2.0f / kQuadCount;
            const Vector3f corners[4] = {Vector3f(0, -1, 0), Vector3f(width, -1, 0), Vector3f(width, 1, 0),
                                         Vector3f(0, 1, 0)};
            const ColorRGBA32 quadColors[4] = {colors[i], colors[i], colors[i], colors[i]};
            const Vector2f uvs[4] = {Vector2f(0, 0), Vector2f(1, 0), Vector2f(1, 1), Vector2f(0, 1)};
            mesh.SetVertices(corners, 4);
            mesh.SetColors32(quadColors, 4);
            mesh.SetUV(0, uvs, 4);
            const uint32_t triangles[6] = {0, 1, 2, 0, 2, 3};
            mesh.SetTriangles(triangles, 6, 0);
            m_Renderers[i] = &NewMeshRenderer(&mesh);
            m_Matrices[i].SetTranslate(Vector3f(-1.0f + width * float(i), 0, 0));
        }
    }
    /// Draws the quads as one pass (with the material's pass when one is given); returns the GL
    /// draw calls made.
    size_t DrawPass(Material* material = nullptr)
    {
        ClearTo(0, 0, 0);
        Opaque();
        const VertexChannelBindings* bindings = &m_Bindings;
        // The material's pass is set before the requests are added, and its own bindings replace
        // the fixture's, so the batcher gets the inputs that the material's program reads.
        if (material != nullptr)
            bindings = material->SetPass(0, 0);
        EXPECT_NE(bindings, nullptr);
        // Counting begins after the clear and the pass set-up, so the result holds only the draws
        // of the requests.
        CountCalls();
        // A new batcher starts with an empty queue. The requests share the bindings and transform
        // type 0, so nothing but the batching switch decides whether they join.
        BatchRenderer batch;
        for (int i = 0; i < kQuadCount; ++i)
            batch.Add(*m_Renderers[i], 0, bindings, m_Matrices[i], 0);
        // Needed before the count is read, since requests may still be waiting in the queue.
        batch.Flush();
        return GetGLESCallCounts().draws.size();
    }
    // Takes each fifth pixel of the middle row from x = 1 on, so the samples cross all three quads
    // from red to blue.
    std::vector<std::vector<int>> Pixels()
    {
        std::vector<std::vector<int>> pixels;
        for (int x = 1; x < kWidth; x += 5)
            pixels.push_back(PixelAt(x, kHeight / 2));
        return pixels;
    }

    // Tells TearDown whether the world was started and the device put in the engine's slot.
    bool m_Installed = false;
    VertexChannelBindings m_Bindings;
    MeshRenderer* m_Renderers[kQuadCount] = {};
    Matrix4x4f m_Matrices[kQuadCount];
};

TEST_P(BatchingDrawCallTest, OnePassOfSmallMeshesIsOneDrawCall)
{
    MakeQuads();
    SetDynamicBatchingQuery([] { return false; });
    EXPECT_EQ(DrawPass(), size_t(kQuadCount)) << "unbatched: one draw call per mesh";
    const std::vector<std::vector<int>> unbatched = Pixels();
    // The first and last samples are checked against the known colours, so the later comparison
    // cannot succeed merely because both pictures are blank.
    EXPECT_EQ(unbatched[0], (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(unbatched.back(), (std::vector<int>{0, 0, 255, 255}));

    SetDynamicBatchingQuery(nullptr);
    EXPECT_EQ(DrawPass(), 1u) << "batched: one draw call for the pass";
    EXPECT_EQ(Pixels(), unbatched);
    // Counts the meshes that went into the batch, not the calls: three objects for one draw call.
    EXPECT_EQ(GetGfxDevice()->GetFrameStats().counters.batchedObjects, kQuadCount);
}

INSTANTIATE_TEST_SUITE_P(Api, BatchingDrawCallTest, ::testing::Values(2));

/// A pass that draws the vertex colours.
const char* const kVertexColorShader = "Shader \"Test/VertexColor\" { SubShader { Pass { Cull Off ZTest Always "
                                       "Program \"vp\" { SubProgram { \"!!GLES\n"
                                       "#ifdef VERTEX\n"
                                       "attribute highp vec4 _glesVertex;\n"
                                       "attribute lowp vec4 _glesColor;\n"
                                       "uniform highp mat4 glstate_matrix_mvp;\n"
                                       "varying lowp vec4 xlv_Color;\n"
                                       "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; "
                                       "xlv_Color = _glesColor; }\n"
                                       "#endif\n"
                                       "#ifdef FRAGMENT\n"
                                       "varying lowp vec4 xlv_Color;\n"
                                       "void main() { gl_FragColor = xlv_Color; }\n"
                                       "#endif\n\" } } } } }";

/// The same pass set up by a material.
class MaterialBatchingDrawCallTest : public BatchingDrawCallTest, public ShaderWorld {
protected:
    // The shaders are started after the base has installed the device, and not at all if that
    // failed.
    void SetUp() override
    {
        BatchingDrawCallTest::SetUp();
        if (HasFatalFailure())
            return;
        StartShaders();
    }
    void TearDown() override
    {
        // The shaders are stopped before the base TearDown deletes the device, and only if the
        // base SetUp got as far as installing it.
        if (m_Installed)
            StopShaders();
        BatchingDrawCallTest::TearDown();
    }
};

TEST_P(MaterialBatchingDrawCallTest, RenderersOfOneMaterialAreOneDrawCall)
{
    MakeQuads();
    Material* material = MakeMaterial(MakeShader(kVertexColorShader));
    ASSERT_NE(material, nullptr);
    // All three renderers refer to one material by its instance ID, as objects of one material in
    // a scene would.
    for (MeshRenderer* renderer : m_Renderers)
        renderer->SetMaterialRaw(PPtr<Material>(material->GetInstanceID()), 0);
    SetDynamicBatchingQuery([] { return false; });
    EXPECT_EQ(DrawPass(material), size_t(kQuadCount));
    const std::vector<std::vector<int>> unbatched = Pixels();
    EXPECT_EQ(unbatched[0], (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(unbatched.back(), (std::vector<int>{0, 0, 255, 255}));

    SetDynamicBatchingQuery(nullptr);
    // DrawPass sets the material's pass again for this picture; within it, one set-up serves all
    // three meshes.
    EXPECT_EQ(DrawPass(material), 1u);
    EXPECT_EQ(Pixels(), unbatched);
}

INSTANTIATE_TEST_SUITE_P(Api, MaterialBatchingDrawCallTest, ::testing::Values(2));

}  // namespace
