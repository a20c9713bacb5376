// The render loop's queues with real materials: the split at 2500 by custom or shader queue, the
// replacement subshader chosen by a tag, and zero-scale renderers left out.
#include "Runtime/Camera/RenderLoop.h"
#include "Runtime/Camera/tests/MaterialSceneTestSupport.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/Camera/ImageFilters.h"

namespace {
// File-wide because RecordQueue is a free function with no fixture to write to; SetUp empties it
// for each test.
std::vector<std::string> s_Drawn;
// Takes the place of a render path: it draws nothing and logs each queued object as kind, material
// name, queue and subshader index, as in "opaque:custom2500@2500/-1". An index of -1 means that no
// replacement subshader was chosen.
void RecordQueue(RenderLoop&, RenderObjectQueue& queue, bool opaque, bool, bool, bool)
{
    for (const RenderObjectData& object : queue)
        s_Drawn.push_back(std::string(opaque ? "opaque:" : "transparent:") + object.material->GetName() + "@" +
                          std::to_string(object.queue) + "/" + std::to_string(object.subShaderIndex));
}

class RenderQueueTest : public MaterialSceneTest {
protected:
    void SetUp() override
    {
        MaterialSceneTest::SetUp();
        RenderPathFunctions paths;
        // Forward and vertex-lit share one recorder, so the log reads the same whichever of the
        // two the camera uses.
        paths.forward = RecordQueue;
        paths.vertexLit = RecordQueue;
        SetRenderPathFunctions(paths);
        s_Drawn.clear();
    }
    void TearDown() override
    {
        // The path functions are set globally, so empty ones are put back before the base
        // tear-down; otherwise the recorder would stay installed for later tests.
        SetRenderPathFunctions(RenderPathFunctions());
        MaterialSceneTest::TearDown();
    }
    // Places the box ten units along +z, in view of the default camera. It hides the base function
    // of the same name, hence the qualified call inside.
    MaterialRenderer& NewMaterialRenderer(std::vector<Material*> materials)
    {
        return MaterialSceneTest::NewMaterialRenderer("Box", Vector3f(0, 0, 10), std::move(materials));
    }
    // The tags go into the text as they are, so the caller supplies the inner quotes, as in
    // "Queue"="Geometry".
    static std::string ShaderText(const char* name, const char* tags)
    {
        return std::string("Shader \"") + name + "\" { SubShader { Tags { " + tags + " } Pass { } } }";
    }
};
}

TEST_F(RenderQueueTest, QueuesSplitAfter2500ByCustomOrShaderQueue)
{
    Shader* geometry = MakeShader(ShaderText("Test/Geometry", "\"Queue\"=\"Geometry\""));
    Shader* transparent = MakeShader(ShaderText("Test/Transparent", "\"Queue\"=\"Transparent\""));
    // Confirms the queues parsed from the tags first, as the expected split below relies on 2000
    // and 3000.
    ASSERT_EQ(geometry->GetRuntimeShader()->GetRenderQueue(), 2000);
    ASSERT_EQ(transparent->GetRuntimeShader()->GetRenderQueue(), 3000);
    // One renderer carries all four materials, so the split is made for each material and not for
    // each renderer. A custom queue overrides the shader's: the same geometry shader lands on both
    // sides of the limit, at 2500 and at 2501.
    NewMaterialRenderer({MakeMaterial(geometry, "custom2500", 2500), MakeMaterial(geometry, "custom2501", 2501),
                         MakeMaterial(transparent, "shader3000"), MakeMaterial(geometry, "shader2000")});
    Camera& camera = NewCamera();
    CullResults results;
    camera.Cull(results);
    camera.Render(results, kRenderFlagSetRenderTarget);
    // Within each half the objects stand in material order and not by queue number, which is why
    // 2500 comes before 2000: the path function receives them unsorted.
    EXPECT_EQ(s_Drawn, (std::vector<std::string>{"opaque:custom2500@2500/-1", "opaque:shader2000@2000/-1",
                                                 "transparent:custom2501@2501/-1",
                                                 "transparent:shader3000@3000/-1"}));
}

TEST_F(RenderQueueTest, DeferredLeftoversGoForwardOutOfDynamicBatchesWithoutAClear)
{
    // Static so that the lambdas below can reach it without a capture. It outlives the test body,
    // hence the clear.
    static std::vector<std::string> s_Calls;
    s_Calls.clear();
    RenderPathFunctions paths;
    paths.forward = [](RenderLoop&, RenderObjectQueue& queue, bool opaque, bool noDynamicBatching, bool clear, bool) {
        s_Calls.push_back(std::string(opaque ? "opaque" : "transparent") + " objects " + std::to_string(queue.size()) +
                          (noDynamicBatching ? " unbatched" : " batched") + (clear ? " clear" : ""));
    };
    // This deferred path handles nothing and returns every object as a leftover, which forces the
    // forward path to take them.
    paths.deferred = [](RenderLoop&, RenderObjectQueue& queue, DeferredQueueOutputs& outputs, bool) {
        for (const RenderObjectData& object : queue)
            outputs.leftovers.push_back(object);
    };
    SetRenderPathFunctions(paths);
    // The capabilities are global, so a copy is kept here and written back on the last line.
    const GraphicsCaps saved = GetGraphicsCaps();
    // Both capabilities are switched on so the camera's request for the pre-pass path is granted;
    // the assertion on renderPath checks that before anything is rendered.
    GetGraphicsCaps().hasPrePassRenderLoop = true;
    GetGraphicsCaps().hasRenderToTexture = true;
    Shader* geometry = MakeShader(ShaderText("Test/Geometry", "\"Queue\"=\"Geometry\""));
    NewMaterialRenderer({MakeMaterial(geometry, "flat")});
    Camera& camera = NewCamera();
    camera.SetRenderingPath(kRenderPathPrePass);
    CullResults results;
    camera.Cull(results);
    ASSERT_EQ(results.renderPath, kRenderPathPrePass);
    camera.Render(results, kRenderFlagSetRenderTarget);
    // The first call is the single leftover, with dynamic batching off and no clear. The
    // transparent call follows even though its queue is empty, and batching is allowed there.
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"opaque objects 1 unbatched", "transparent objects 0 batched"}));
    GetGraphicsCaps() = saved;
}

TEST_F(RenderQueueTest, AZeroScaleRendererIsNotQueued)
{
    Shader* geometry = MakeShader(ShaderText("Test/Geometry", "\"Queue\"=\"Geometry\""));
    MaterialRenderer& renderer = NewMaterialRenderer({MakeMaterial(geometry, "flat")});
    // Dividing by zero gives infinity, the inverse of a zero scale. The transform is then marked
    // dirty so the new value is taken up.
    renderer.invScale = 1.0f / 0.0f;
    renderer.SetTransformDirty();
    Camera& camera = NewCamera();
    CullResults results;
    camera.Cull(results);
    // Culling still reports the node as visible; the renderer is dropped later, when Render builds
    // its queues.
    ASSERT_EQ(results.visibleNodes.size(), 1u);
    camera.Render(results, kRenderFlagSetRenderTarget);
    EXPECT_TRUE(s_Drawn.empty());
}

TEST_F(RenderQueueTest, AReplacementTagSkipsMaterialsWithoutAMatchingValue)
{
    Shader* opaque = MakeShader(ShaderText("Test/Opaque", "\"RenderType\"=\"Opaque\""));
    Shader* untagged = MakeShader(ShaderText("Test/Untagged", "\"Queue\"=\"Geometry\""));
    Shader* cutout = MakeShader(ShaderText("Test/Cutout", "\"RenderType\"=\"Cutout\""));
    // The first subshader carries a value that none of the materials has, so a match has to come
    // from the second one, at index 1.
    Shader* replacement = MakeShader(
        "Shader \"Test/Replace\" { SubShader { Tags { \"RenderType\"=\"Other\" } Pass { } } "
        "SubShader { Tags { \"RenderType\"=\"Opaque\" \"Queue\"=\"Transparent\" } Pass { } } }");
    // One material for each outcome: a value the replacement has, no RenderType tag at all, and a
    // value the replacement lacks.
    NewMaterialRenderer({MakeMaterial(opaque, "opaque"), MakeMaterial(untagged, "untagged"),
                         MakeMaterial(cutout, "cutout")});
    Camera& camera = NewCamera();
    CullResults results;
    camera.CullWithReplacement(replacement, "RenderType", results);
    ASSERT_TRUE(results.culled);
    camera.Render(results, kRenderFlagSetRenderTarget | kRenderFlagExplicitShaderReplace);
    // Queue 3000 comes from the replacement subshader's own tag, so a material whose shader is
    // tagged opaque ends up in the transparent half. The trailing 1 is the index of the matching
    // subshader.
    EXPECT_EQ(s_Drawn, std::vector<std::string>{"transparent:opaque@3000/1"});
}

TEST_F(RenderQueueTest, BlitDrawsEveryPassOrTheOneAskedFor)
{
    Shader* twoPasses = MakeShader("Shader \"Test/TwoPasses\" { SubShader { Pass { } Pass { } } }");
    Material* material = MakeMaterial(twoPasses, "blit");
    ASSERT_EQ(material->GetPassCount(), 2);
    struct Case {
        int pass;
        int quads;
        size_t errors;
    };
    // With two passes the valid numbers are 0 and 1, while -1 means all of them and gives two
    // quads. Both 2, one past the end, and -2 draw nothing and log one error.
    for (const Case& c : {Case{-1, 2, 0}, Case{1, 1, 0}, Case{2, 0, 1}, Case{-2, 0, 1}})
    {
        // Each case starts from an empty call list, so the quad count belongs to that case alone.
        m_Device->ClearCalls();
        LogCapture log;
        BlitWithMaterial(nullptr, nullptr, material, c.pass, true);
        EXPECT_EQ(m_Device->CountCalls("ImmediateEnd"), c.quads) << c.pass;
        ASSERT_EQ(log.GetMessages().size(), c.errors) << c.pass;
        if (c.errors != 0)
        {
            EXPECT_EQ(log.GetMessages()[0], "Invalid pass number for Graphics.Blit");
        }
        EXPECT_FALSE(m_Device->IsInsideFrame()) << "the frame the blit began is ended";
    }
}

TEST_F(RenderQueueTest, WithoutFinalEffectsTheIntermediatePictureIsCopiedToTheTarget)
{
    MakeShader("Shader \"Hidden/BlitCopy\" { SubShader { Pass { } } }");
    // Registered with the mapper under its name so the copy at the end of Render can find it;
    // m_Shaders.back() is the shader made on the line above.
    m_Mapper->AddShader(static_cast<Shader*>(m_Shaders.back()), EngineString("Hidden/BlitCopy"));
    Camera& camera = NewCamera();
    ImageFilter opaque;
    opaque.component = camera.GetGameObject()->QueryComponent<Transform>();
    opaque.callback = [](Object*, RenderTexture* source, RenderTexture* destination) {
        s_Drawn.push_back(std::string("effect ") + (source != nullptr ? "from texture" : "from screen") + " to " +
                          (destination != nullptr ? "texture" : "screen"));
    };
    // Marks the filter as one that runs after the opaque objects. No filter is left to write the
    // final target, so the render loop has to copy the intermediate picture there itself.
    opaque.opaque = true;
    camera.GetRenderLoop().GetImageFilters().Add(opaque);
    CullResults results;
    camera.Cull(results);
    // Cleared after culling, so the quad counted below comes from Render alone.
    m_Device->ClearCalls();
    camera.Render(results, kRenderFlagSetRenderTarget);
    EXPECT_EQ(s_Drawn, std::vector<std::string>{"effect from texture to texture"});
    EXPECT_EQ(m_Device->CountCalls("ImmediateEnd"), 1) << "one copy quad";
    // Every temporary texture taken during Render must be back in the pool by now.
    EXPECT_EQ(GetRenderTexturePool().GetInUseCount(), 0);
}
