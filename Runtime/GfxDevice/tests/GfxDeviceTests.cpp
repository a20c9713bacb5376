// The base device on the recording device: shared state objects, texture IDs across threads,
// matrices and the back-face rule, fixed-function lights, immediate shapes, statistics, the
// refusals that only log, program creation and device creation without a factory.
#include "Runtime/TestSupport/ConsoleCapture.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <set>
#include <thread>
#include <vector>

namespace {
// Drives the base device through a recording device whose calls, immediate vertices, counters and
// builtin values can be read back, so results are checked without drawing to a screen. The fixture
// makes a new caps override and device for every test that uses it, so matrices, lights and
// statistics do not carry over. Texture IDs, plugin callbacks, the device factory and the current
// device are shared by the whole process: the tests compare IDs relative to each other and clear
// the callbacks and the factory when done. The tests outside the fixture cover the primitive count
// rule, program creation and device creation.
class GfxDeviceTest : public ::testing::Test {
protected:
    // Declared before the device, so it is constructed first and destroyed last, and the device
    // lives wholly within the override.
    ScopedGraphicsCapsOverride caps;
    RecordingGfxDevice device;
};

TEST_F(GfxDeviceTest, EqualDescriptorsShareOneStateObject)
{
    GfxBlendState blend;
    DeviceBlendState* first = device.CreateBlendState(blend);
    // A separately built descriptor must give the same pointer, so the lookup goes by content and
    // not by the descriptor's address.
    EXPECT_EQ(first, device.CreateBlendState(GfxBlendState()));
    blend.alphaToMask = 1;
    EXPECT_NE(first, device.CreateBlendState(blend)) << "the last flag byte is part of the descriptor";
    // The state object keeps the descriptor it was made from in sourceState, where the changed
    // flag reads back.
    EXPECT_EQ(1u, device.CreateBlendState(blend)->sourceState.alphaToMask);

    GfxDepthState depth;
    DeviceDepthState* less = device.CreateDepthState(depth);
    depth.depthFunc = kFuncDisabled;
    EXPECT_NE(less, device.CreateDepthState(depth));
    // Creating a second state in between must not displace the first one.
    EXPECT_EQ(less, device.CreateDepthState(GfxDepthState()));

    GfxStencilState stencil;
    EXPECT_EQ(device.CreateStencilState(stencil), device.CreateStencilState(stencil));
    stencil.stencilZFailOpBack = kStencilOpInvert;
    EXPECT_NE(device.CreateStencilState(GfxStencilState()), device.CreateStencilState(stencil));

    GfxRasterState raster;
    EXPECT_EQ(device.CreateRasterState(raster), device.CreateRasterState(raster));
    // A nonzero depthBias alone is enough to count as a polygon offset, and it must also lead to a
    // separate state object.
    raster.depthBias = 1.0f;
    EXPECT_TRUE(raster.HasPolygonOffset());
    EXPECT_NE(device.CreateRasterState(GfxRasterState()), device.CreateRasterState(raster));
}

// The factors decide whether blending is on: kBlendOpMax with the default factors still counts as
// off, while changing the one factor dstBlendAlpha turns it on.
TEST_F(GfxDeviceTest, PassDefaultBlendIsOffWhateverTheOperations)
{
    GfxBlendState blend;
    blend.blendOp = kBlendOpMax;
    EXPECT_TRUE(blend.IsBlendingOff());
    blend.dstBlendAlpha = kBlendOneMinusSrcAlpha;
    EXPECT_FALSE(blend.IsBlendingOff());
}

TEST_F(GfxDeviceTest, TextureIDsCountUpAndStayUniqueAcrossThreads)
{
    // The counter belongs to the process and may already have advanced in other tests, so the
    // checks are relative to the first ID taken here.
    const TextureID first = GfxDevice::CreateTextureID();
    EXPECT_GE(first, 1);
    EXPECT_EQ(first + 1, GfxDevice::CreateTextureID());
    EXPECT_EQ(first + 2, GfxDevice::CreateTextureID());

    const int kThreads = 4, kPerThread = 5000;
    std::vector<std::vector<TextureID>> taken(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&taken, t] {
            // Each thread appends only to its own inner vector, and the outer one is sized before
            // the threads start, so the ID counter is what the threads contend for.
            for (int i = 0; i < kPerThread; ++i)
                taken[size_t(t)].push_back(GfxDevice::CreateTextureID());
        });
    for (std::thread& thread : threads)
        thread.join();
    std::set<TextureID> unique;
    for (const auto& ids : taken)
        unique.insert(ids.begin(), ids.end());
    // Four threads taking 5000 IDs each must give 20000 distinct values; a duplicate would make
    // the set smaller.
    EXPECT_EQ(size_t(kThreads * kPerThread), unique.size());
    // The smallest ID from the threads must lie beyond first + 2, the last one handed out before
    // they started.
    EXPECT_GT(*unique.begin(), first + 2);
}

// A camera loaded on the loading thread takes the back buffer as its target while the main
// thread sets it for each frame; the reader sees only surfaces that were set (ThreadSanitizer
// reports the unsynchronised fields this once was).
TEST_F(GfxDeviceTest, BackBufferSurfacesAreReadOnAnotherThreadWhileTheyAreSet)
{
    // Only the addresses of these surfaces matter, as marks that the reader can recognise.
    RenderSurfaceBase colors[3], depths[3];
    const std::set<const RenderSurfaceBase*> setColors = {&colors[0], &colors[1], &colors[2]};
    const std::set<const RenderSurfaceBase*> setDepths = {&depths[0], &depths[1], &depths[2]};
    // Both surfaces are set before the reader starts, since a null from its first read would count
    // as stray.
    device.SetBackBufferColorSurface(&colors[0]);
    device.SetBackBufferDepthSurface(&depths[0]);
    std::atomic<bool> readerStarted{false};
    // A plain int is enough: the reader alone writes it, and the main thread looks at it only
    // after join.
    int strayReads = 0;
    std::thread reader([&] {
        readerStarted.store(true);
        // Until the last surfaces are seen, which the main thread sets after every other.
        for (;;) {
            const RenderSurfaceBase* color = device.GetBackBufferColorSurface();
            const RenderSurfaceBase* depth = device.GetBackBufferDepthSurface();
            // Colour and depth are checked against separate sets, because the two reads are not
            // one atomic step: colors[0] together with depths[1] is a valid result.
            strayReads += setColors.count(color) == 0 || setDepths.count(depth) == 0 ? 1 : 0;
            if (color == &colors[2] && depth == &depths[2])
                break;
        }
    });
    // Waits until the reader runs, so that its reads overlap the loop below and do not start after
    // it.
    while (!readerStarted.load())
        std::this_thread::yield();
    // frame % 2 picks only surfaces 0 and 1, which keeps surface 2 free as the end mark.
    for (int frame = 0; frame < 20000; ++frame) {
        device.SetBackBufferColorSurface(&colors[frame % 2]);
        device.SetBackBufferDepthSurface(&depths[frame % 2]);
    }
    // This pair ends the reader's loop; without it the join below would never return.
    device.SetBackBufferColorSurface(&colors[2]);
    device.SetBackBufferDepthSurface(&depths[2]);
    reader.join();
    EXPECT_EQ(0, strayReads);
    EXPECT_EQ(&colors[2], device.GetBackBufferColorSurface());
    EXPECT_EQ(&depths[2], device.GetBackBufferDepthSurface());
    // The device is a fixture member and outlives these local surfaces, so it must not keep their
    // addresses.
    device.SetBackBufferColorSurface(nullptr);
    device.SetBackBufferDepthSurface(nullptr);
}

TEST_F(GfxDeviceTest, NativeTexturesAreEnteredAndReplacedInTheNameMap)
{
    const TextureID id = GfxDevice::CreateTextureID();
    // An ID that was never registered reads as name 0, and so does one whose texture was deleted,
    // as the last check shows.
    EXPECT_EQ(0u, device.GetNativeTextureName(id));
    device.RegisterNativeTexture(id, 17);
    device.RegisterNativeTexture(id, 18);
    EXPECT_EQ(18u, device.GetNativeTextureName(id));
    device.DeleteTexture(id);
    EXPECT_EQ(0u, device.GetNativeTextureName(id));
}

TEST_F(GfxDeviceTest, WorldTypeSetsNormalizationAndTheBackfaceWinding)
{
    Matrix4x4f world;
    world.SetTranslate(Vector3f(1, 2, 3));
    device.SetWorldMatrixAndType(world, 5);
    EXPECT_EQ(1, device.GetNormalizationMode());
    EXPECT_TRUE(device.GetBackface());
    EXPECT_FALSE(device.IsFrontFaceClockwise());
    device.SetUserBackfaceMode(true);
    EXPECT_TRUE(device.IsFrontFaceClockwise());
    // Counted over both setters above: the world type and the user mode together apply the winding
    // twice.
    EXPECT_EQ(2, device.CountCalls("ApplyBackfaceMode"));

    Matrix4x4f view;
    view.SetTranslate(Vector3f(0, 0, -10));
    device.SetViewMatrix(view);
    Matrix4x4f worldView;
    // Had the earlier world translation (1, 2, 3) survived, the product would hold the translation
    // (1, 2, -7) and not (0, 0, -10).
    device.GetWorldViewMatrix(worldView);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(view[i], worldView[i]) << "the view matrix resets the world matrix to identity";
    // Matrices are stored by column, so element 14 is the z translation.
    EXPECT_EQ(-10.0f, device.GetBuiltinParamValues().GetMatrixParam(kShaderMatView)[14]);
}

TEST_F(GfxDeviceTest, LightsFillTheirBuiltinVectors)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    // With an identity view, positions and directions reach the builtin vectors untransformed,
    // apart from the sign changes checked below.
    device.SetViewMatrix(identity);
    GfxVertexLight spot;
    spot.position = Vector3f(1, 2, 3);
    spot.spotDirection = Vector3f(0, 0, 1);
    spot.color = ColorRGBA(1, 0.5f, 0.25f, 1);
    spot.range = 3;
    spot.quadAtten = 0.5f;
    spot.spotAngle = 90;
    device.SetLight(1, spot);
    const BuiltinShaderParams& params = device.GetBuiltinParamValues();
    const Vector4f atten = params.GetVectorParam(kShaderVecLightAtten0 + 1);
    // For spots, x is the cosine of half the angle: cos 45 = 0.7071. y is 1 / (cos 22.5 - cos 45)
    // = 1 / (0.9239 - 0.7071) = 4.613, z is quadAtten and w is the squared range, 3 * 3 = 9.
    EXPECT_NEAR(0.7071f, atten.x, 1e-4f);
    EXPECT_NEAR(4.6131f, atten.y, 1e-3f);
    EXPECT_EQ(0.5f, atten.z);
    EXPECT_EQ(9.0f, atten.w);
    // A spot position is stored with w = 1, while its direction is stored negated with w = 0.
    EXPECT_EQ(Vector4f(1, 2, 3, 1), params.GetVectorParam(kShaderVecLightPosition0 + 1));
    EXPECT_EQ(Vector4f(0, 0, -1, 0), params.GetVectorParam(kShaderVecSpotDirection0 + 1));

    GfxVertexLight directional;
    directional.type = GfxVertexLight::kDirectional;
    directional.position = Vector3f(0, 1, 0);
    device.SetLight(0, directional);
    // For a directional light the position field acts as a direction: it is stored negated with w
    // = 0, and the attenuation starts with -1, 1 in place of the spot terms.
    EXPECT_EQ(Vector4f(0, -1, 0, 0), params.GetVectorParam(kShaderVecLightPosition0));
    EXPECT_EQ(Vector4f(-1, 1, 0, 0), params.GetVectorParam(kShaderVecLightAtten0));

    // The block has a vector at this offset too, so comparing it before and after would show a
    // write past the four accepted lights.
    const Vector4f before = params.GetVectorParam(kShaderVecLightColor0 + 4);
    device.SetLight(4, spot);
    EXPECT_EQ(before, params.GetVectorParam(kShaderVecLightColor0 + 4)) << "lights above 3 are ignored";

    device.SetLight(2, spot);
    device.SetLight(3, spot);
    // Clears from index 2 upwards: lights 2 and 3 get a black colour and the position (0, 0, 1,
    // 0), while light 1 keeps its values.
    device.DisableLights(2);
    EXPECT_EQ(Vector4f(0, 0, 0, 0), params.GetVectorParam(kShaderVecLightColor0 + 2));
    EXPECT_EQ(Vector4f(0, 0, 1, 0), params.GetVectorParam(kShaderVecLightPosition0 + 3));
    EXPECT_EQ(Vector4f(1, 0.5f, 0.25f, 1), params.GetVectorParam(kShaderVecLightColor0 + 1));
    device.SetLight(2, spot);
    // A first index beyond the last light clears nothing, so light 2 stays lit.
    device.DisableLights(9);
    EXPECT_EQ(Vector4f(1, 0.5f, 0.25f, 1), params.GetVectorParam(kShaderVecLightColor0 + 2));
}

TEST_F(GfxDeviceTest, ConstructionZeroesTheBlockButTheLightPositions)
{
    const BuiltinShaderParams& params = device.GetBuiltinParamValues();
    // Light position 7 lies above the four lights that SetLight accepts, so its nonzero x comes
    // from construction.
    EXPECT_EQ(Vector4f(1, 0, 0, 0), params.GetVectorParam(kShaderVecLightPosition0 + 7));
    EXPECT_EQ(Vector4f(0, 0, 0, 0), params.GetVectorParam(kShaderVecTime));
    EXPECT_EQ(0.0f, params.GetMatrixParam(kShaderMatWorldToShadow)[0]);
    EXPECT_TRUE(params.GetTextureParam(kShaderTexWhite).identityMatrix);
}

TEST_F(GfxDeviceTest, FogIsCopiedAndDisabledByModeAndDensity)
{
    FogParams fog;
    fog.mode = 1;
    fog.density = 0.5f;
    fog.start = 10;
    device.EnableFog(fog);
    // Disabling clears only the mode and the density; the start distance keeps its 10.
    device.DisableFog();
    EXPECT_EQ(0, device.GetFogParams().mode);
    EXPECT_EQ(0.0f, device.GetFogParams().density);
    EXPECT_EQ(10.0f, device.GetFogParams().start);
}

TEST_F(GfxDeviceTest, ImmediateShapesDrawTheirVertices)
{
    device.ImmediateShape(0, 0, 0, 1, kShapeCube);
    const auto& cube = device.GetImmediateVertices();
    // Six faces of four vertices make 24. With size 1 the corners lie at plus and minus 1, so the
    // size is half the edge length.
    ASSERT_EQ(24u, cube.size());
    EXPECT_EQ(kPrimitiveQuads, device.GetImmediatePrimitive());
    for (const auto& vertex : cube)
        for (float c : {vertex.position.x, vertex.position.y, vertex.position.z})
            EXPECT_EQ(1.0f, std::fabs(c));
    // Quads are counted as two triangles each: 24 / 4 * 2 = 12.
    EXPECT_EQ(12, device.GetFrameStats().counters.triangles);

    device.ImmediateShape(1, 0, 0, 1, kShapeDodecahedron);
    const auto& dodecahedron = device.GetImmediateVertices();
    // Twelve pentagons of three triangles each give 12 * 3 * 3 = 108 vertices.
    ASSERT_EQ(108u, dodecahedron.size());
    EXPECT_NEAR(1.0f + 1.258408f * 0.607f, dodecahedron[0].position.x, 1e-5f);

    ConsoleCapture capture;
    // Drops the calls recorded for the two shapes above, so that the zero count below speaks for
    // the unknown shape alone.
    device.ClearCalls();
    device.ImmediateShape(0, 0, 0, 1, static_cast<ImmediateShapeType>(7));
    EXPECT_TRUE(capture.Contains("Unknown ImmediateShape"));
    EXPECT_EQ(0, device.CountCalls("ImmediateEnd"));
}

TEST_F(GfxDeviceTest, StatisticsResetSaveAndRestoreTheCounters)
{
    // A reference to the live statistics, so the checks after the reset and the restore see the
    // current counters.
    GfxDeviceStats& stats = device.GetFrameStats();
    EXPECT_EQ(49152, stats.screen.screenBytes);
    device.ImmediateBegin(kPrimitiveTriangles);
    // Six vertices in a triangle list make one draw call with two triangles.
    for (int i = 0; i < 6; ++i)
        device.ImmediateVertex(0, 0, 0);
    device.ImmediateEnd();
    // One call counts as one batch; the second argument is what arrives in batchedVertices.
    device.AddBatchingStats(10, 20, 3);
    EXPECT_EQ(1, stats.counters.drawCalls);
    EXPECT_EQ(2, stats.counters.triangles);
    EXPECT_EQ(1, stats.counters.batches);
    // The save has to come before the reset, since the restore brings back the counters as they
    // were saved.
    device.SaveDrawStats();
    device.ResetFrameStats();
    EXPECT_EQ(0, stats.counters.drawCalls);
    device.RestoreDrawStats();
    EXPECT_EQ(1, stats.counters.drawCalls);
    EXPECT_EQ(20, stats.counters.batchedVertices);
}

TEST(PrimitiveCountTest, FollowsThePrimitiveRule)
{
    EXPECT_EQ(4, GetPrimitiveCount(12, kPrimitiveTriangles));
    // A strip gives two primitives fewer than it has vertices, 7 - 2 = 5. Quads count as two
    // triangles each, so 8 vertices give 4.
    EXPECT_EQ(5, GetPrimitiveCount(7, kPrimitiveTriangleStripDeprecated));
    EXPECT_EQ(4, GetPrimitiveCount(8, kPrimitiveQuads));
    EXPECT_EQ(5, GetPrimitiveCount(10, kPrimitiveLines));
    EXPECT_EQ(9, GetPrimitiveCount(10, kPrimitiveLineStrip));
    EXPECT_EQ(10, GetPrimitiveCount(10, kPrimitivePoints));
    // One vertex is too short for a strip: the result is 0 and not 1 - 2 = -1.
    EXPECT_EQ(0, GetPrimitiveCount(1, kPrimitiveTriangleStripDeprecated));
}

TEST_F(GfxDeviceTest, RefusalsOnlyLog)
{
    ConsoleCapture capture;
    device.RecordSetBlendState(nullptr, 0);
    device.RecordSetMaterial();
    device.RecordSetColor();
    device.RecordEnableFog();
    device.SetShadersMainThread();
    device.ImmediateTexCoord(8, 0, 0, 0);
    const std::string log = capture.Get();
    size_t recordings = 0;
    // The search resumes one character after each hit, which counts repeated messages in the
    // joined log.
    for (size_t at = log.find("GfxDevice does not support recording"); at != std::string::npos;
         at = log.find("GfxDevice does not support recording", at + 1))
        ++recordings;
    // One message for each of the four Record calls; the other two refusals log texts of their
    // own.
    EXPECT_EQ(4u, recordings);
    EXPECT_TRUE(capture.Contains("Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead"));
    EXPECT_TRUE(capture.Contains("Invalid unit for texcoord"));
}

TEST_F(GfxDeviceTest, InvertProjectionIsIgnoredByGLESStyleDevices)
{
    device.SetInvertProjectionMatrix(true);
    EXPECT_FALSE(device.GetInvertProjectionMatrixFlag());
    // The refused flag must leave the projection parameters alone too, so x keeps the zero from
    // construction.
    EXPECT_EQ(0.0f, device.GetBuiltinParamValues().GetVectorParam(kShaderVecProjectionParams).x);
}

TEST_F(GfxDeviceTest, RenderTargetSizesAreLimitedByTheCaps)
{
    // The limit of 128 is inclusive and holds for width and height separately: 129 fails even when
    // the other side is 16.
    EXPECT_TRUE(device.IsRenderTargetSizeSupported(128, 128));
    EXPECT_FALSE(device.IsRenderTargetSizeSupported(129, 16));
    EXPECT_FALSE(device.IsRenderTargetSizeSupported(16, 129));
}

TEST_F(GfxDeviceTest, RenderTargetChangesAreCountedOnce)
{
    RenderSurfaceBase* color = device.CreateRenderColorSurface(1, 8, 8, 1, 1, 2, kRTFormatARGB32, 0);
    // The second call binds the surface that is already bound and must not count as a change.
    device.SetRenderTargets(1, &color, nullptr);
    device.SetRenderTargets(1, &color, nullptr);
    EXPECT_EQ(1, device.GetFrameStats().counters.renderTargetChanges);
    // Destroying a bound surface nulls the caller's pointer, empties the active slot and lowers
    // the live count.
    device.DestroyRenderSurface(color);
    EXPECT_EQ(nullptr, color);
    EXPECT_EQ(nullptr, device.GetActiveRenderColorSurface(0));
    EXPECT_EQ(0, device.GetLiveSurfaceCount());
}

TEST(ProgramCreationTest, UnusableAndBadTextsGiveNullWithTheirMessages)
{
    RecordingGfxDevice gles2(kGfxRendererGLES20);
    // error is the message expected in info.errors and console the text expected in the log. Where
    // both are null, the text is refused silently. The unrecognised text is quoted by its first
    // ten characters only.
    struct Case {
        const char* text;
        const char* error;
        const char* console;
    } cases[] = {
        {"vs_2_0 dcl_position v0", nullptr, nullptr},
        {"!!GLES3 void main(){}", nullptr, nullptr},
        {"0123456789abcdef", "Unrecognized program string: 0123456789 ...", nullptr},
        {"", "Empty program string", nullptr},
        {"!!error", nullptr, "Shader had programs with errors, disabling subshader\n"},
    };
    for (const Case& c : cases) {
        // The capture and the info are new for each text, so no message from an earlier case can
        // satisfy a later one.
        ConsoleCapture capture;
        GpuProgramCreateInfo info;
        EXPECT_EQ(nullptr, gles2.CreateGpuProgram(c.text, info)) << c.text;
        if (c.error != nullptr) {
            // Checked with ASSERT because the next lines dereference the list.
            ASSERT_TRUE(info.errors) << c.text;
            ASSERT_EQ(1u, info.errors->size());
            EXPECT_EQ(c.error, info.errors->front().first);
        } else {
            EXPECT_FALSE(info.errors) << c.text;
        }
        if (c.console != nullptr)
            EXPECT_TRUE(capture.Contains(c.console));
        else
            EXPECT_EQ("", capture.Get()) << c.text;
    }
}

TEST(GfxDeviceCreationTest, WithoutAFactoryNoDeviceIsMadeAndTheCapsAreCompleted)
{
    ScopedGraphicsCapsOverride caps;
    // Set to true first, so that the false below proves the caps were computed even though no
    // device was made.
    caps.Caps().hasPrePassRenderLoop = true;
    SetGfxDeviceFactory(nullptr);
    EXPECT_FALSE(InitializeGfxDevice());
    EXPECT_EQ(nullptr, GetGfxDevice());
    EXPECT_FALSE(IsGfxDevice());
    EXPECT_FALSE(GetInvertProjectionMatrix());
    EXPECT_FALSE(gGraphicsCaps.hasPrePassRenderLoop) << "computed from the initial values";

    SetGfxDeviceFactory([]() -> GfxDevice* { return new RecordingGfxDevice(); });
    EXPECT_TRUE(InitializeGfxDevice());
    EXPECT_NE(nullptr, GetGfxDevice());
    // The device from the factory is both the current and the underlying one.
    EXPECT_EQ(GetGfxDevice(), GetUnderlyingGfxDevice());
    // The device and the factory are global, so both are cleared to keep them out of later tests.
    SetGfxDevice(nullptr);
    SetGfxDeviceFactory(nullptr);
}

// The callback gets only the event ID, so its tally has to live outside the function.
int s_PluginEvents = 0;
void CountPluginEvent(int eventID)
{
    s_PluginEvents += eventID;
}

TEST_F(GfxDeviceTest, PluginEventsInvalidateTheStateAroundEachCallback)
{
    // Reset here because the tally keeps its value when the test is repeated in one process.
    s_PluginEvents = 0;
    RegisterPluginRenderEvent(CountPluginEvent);
    // A null callback is not entered: with two entries the count of InvalidateState below would be
    // 4 and not 2.
    RegisterPluginRenderEvent(nullptr);
    device.IssuePluginEvent(3);
    // The callback adds up the IDs, so 3 shows one call that received the right ID.
    EXPECT_EQ(3, s_PluginEvents);
    EXPECT_EQ(2, device.CountCalls("InvalidateState")) << "before and after the one callback";
    // The callback list is shared by the process; clearing it keeps CountPluginEvent out of later
    // tests.
    ClearPluginRenderEvents();
}
}
