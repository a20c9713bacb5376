/*
 * Checks a camera's viewport, projections, clip planes, rendering path, HDR choice, target display
 * and stored settings against worked numbers. The camera tests take theirs from the CameraTest
 * fixture, whose 1024 x 768 window and camera defaults the expected values come from. Table-driven
 * tests run their rows through the setters and then read back what the camera makes of them.
 * Graphics caps and frame queries are shared state, so a test that changes them saves them first
 * and puts them back at its end.
 */
#include <cmath>

#include "Runtime/Camera/CameraFrameQueries.h"
#include "Runtime/Camera/CameraProjection.h"
#include "Runtime/Camera/RenderLoop.h"
#include "Runtime/Camera/tests/CameraTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/Serialization/NameAliases.h"

namespace {

void ExpectRect(const Rectf& actual, const Rectf& expected)
{
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.width, expected.width);
    EXPECT_FLOAT_EQ(actual.height, expected.height);
}

TEST_F(CameraTest, ViewportRectsAreScaledToTheWindowAndClippedToIt)
{
    struct Case {
        Rectf normalized;
        Rectf pixels;
        float aspect;
    };
    // The normalized rect is scaled by 1024 x 768 and cut to the window. Row two: x at 0.75 * 1024
    // = 768 leaves 256 of the 512 wide, and y at 384 leaves 384 of the 768 high. Row three starts
    // at -512 and loses that half. Row four starts at 1536, beyond the window: x is kept, the
    // width becomes 0 and so does the aspect.
    const Case cases[] = {
        {Rectf(0, 0, 0.5f, 1), Rectf(0, 0, 512, 768), 512.0f / 768.0f},
        {Rectf(0.75f, 0.5f, 0.5f, 1), Rectf(768, 384, 256, 384), 256.0f / 384.0f},
        {Rectf(-0.5f, 0, 1, 1), Rectf(0, 0, 512, 768), 512.0f / 768.0f},
        {Rectf(1.5f, 0, 1, 1), Rectf(1536, 0, 0, 768), 0.0f},
    };
    Camera& camera = NewCamera();
    for (const Case& c : cases)
    {
        camera.SetNormalizedViewportRect(c.normalized);
        ExpectRect(camera.GetPixelRect(false), c.pixels);
        EXPECT_NEAR(camera.GetAspect(), c.aspect, 1e-5f);
    }
    EXPECT_FALSE(camera.IsValidToRender()) << "a viewport starting right of the target";
}

TEST_F(CameraTest, AnExplicitAspectSurvivesWindowChangesUntilReset)
{
    Camera& camera = NewCamera();
    EXPECT_NEAR(camera.GetAspect(), 1024.0f / 768.0f, 1e-5f);
    camera.SetAspect(2.0f);
    // A square window would give an aspect of 1, so a 2 shows that the explicit value held.
    GetRenderManager().SetWindowRect(Rectf(0, 0, 300, 300));
    EXPECT_FLOAT_EQ(camera.GetAspect(), 2.0f);
    camera.ResetAspect();
    EXPECT_FLOAT_EQ(camera.GetAspect(), 1.0f);
    GetRenderManager().SetWindowRect(Rectf(0, 0, 600, 300));
    EXPECT_FLOAT_EQ(camera.GetAspect(), 2.0f) << "an implicit aspect follows the window";
}

TEST_F(CameraTest, AnOrthographicCameraReachesItsSizeTimesAspect)
{
    Camera& camera = NewCamera();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(5.0f);
    // The size is half the height, so the view reaches 5 up and 5 * 2 = 10 sideways. The corner
    // (10, 5) is therefore viewport (1, 1) and (-10, -5) is (0, 0); z stays the distance of 3.
    camera.SetAspect(2.0f);
    // The camera looks along +z; camera space has z pointing backwards.
    const Vector3f corners[] = {{10, 5, 3}, {-10, -5, 3}};
    const Vector3f viewport[] = {{1, 1, 3}, {0, 0, 3}};
    for (int i = 0; i < 2; ++i)
    {
        const Vector3f v = camera.WorldToViewportPoint(corners[i]);
        EXPECT_NEAR(v.x, viewport[i].x, 1e-5f);
        EXPECT_NEAR(v.y, viewport[i].y, 1e-5f);
        EXPECT_NEAR(v.z, viewport[i].z, 1e-5f);
    }
    const Vector3f back = camera.ScreenToWorldPoint(camera.WorldToScreenPoint(Vector3f(2, -1, 7)));
    EXPECT_NEAR(back.x, 2.0f, 1e-3f);
    EXPECT_NEAR(back.y, -1.0f, 1e-3f);
    EXPECT_NEAR(back.z, 7.0f, 1e-3f);
}

TEST_F(CameraTest, PerspectiveProjectionOfPointsBehindAndOnTheCameraPlane)
{
    Camera& camera = NewCamera();
    EXPECT_LT(camera.WorldToScreenPoint(Vector3f(0, 0, -5)).z, 0.0f);
    bool ok = true;
    // At z = 0 the perspective divisor is zero, so there is no screen point: the call reports
    // false and gives a zero vector.
    const Vector3f onPlane = camera.WorldToScreenPoint(Vector3f(1, 1, 0), &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(onPlane, Vector3f(0, 0, 0));

    const Vector3f centre = camera.WorldToScreenPoint(Vector3f(0, 0, 10));
    EXPECT_NEAR(centre.x, 512.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 384.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    const Ray ray = camera.ScreenPointToRay(512.0f, 384.0f);
    EXPECT_NEAR(ray.direction.z, 1.0f, 1e-4f);
    EXPECT_NEAR(ray.origin.z, 0.3f, 1e-3f) << "the ray starts on the near plane";
}

TEST_F(CameraTest, ViewportCornersGiveCameraSpacePointsAndTheFarPlaneItsWidth)
{
    // The default camera on the 1024 x 768 window: field of view 60, near 0.3, far 1000.
    Camera& camera = NewCamera();
    // Half of the 60 degree field of view: tan(30) is about 0.577, the half height at distance 1.
    const float halfHeight = std::tan(30.0f * 3.14159265f / 180.0f);
    const float aspect = 1024.0f / 768.0f;
    const Vector3f centre = camera.ViewportToCameraPoint(Vector3f(0.5f, 0.5f, 7.0f));
    EXPECT_NEAR(centre.x, 0.0f, 1e-5f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-5f);
    EXPECT_EQ(centre.z, 7.0f) << "the depth is kept";
    // At the near distance the inverse projection lands on the near plane's corner.
    const Vector3f corner = camera.ViewportToCameraPoint(Vector3f(1.0f, 0.0f, 0.3f));
    // 0.3 * 0.577 * 1.333 is about 0.231, and y is about -0.173, as viewport y 0 is the bottom
    // edge.
    EXPECT_NEAR(corner.x, 0.3f * halfHeight * aspect, 1e-4f);
    EXPECT_NEAR(corner.y, -0.3f * halfHeight, 1e-4f);
    EXPECT_NEAR(camera.GetFarPlaneWorldWidth(), 2.0f * 1000.0f * halfHeight * aspect, 0.05f);
    EXPECT_FALSE(camera.GetStereoEnabled());
}

TEST_F(CameraTest, TheConsistencyCheckClampsTheClipPlanesAndPath)
{
    struct Case {
        bool orthographic;
        float nearClip, farClip;
        int path;
        float expectedNear, expectedFar;
        int expectedPath;
    };
    // Perspective near planes are raised to at least 0.01, and far must lie at least 0.01 beyond
    // near: 0.005 becomes 0.01 + 0.01 = 0.02 and 0.1 becomes 0.31. An orthographic near may be
    // negative, so -5 stays and far becomes -4.99. Paths are held between -1 and 2.
    const Case cases[] = {
        {false, 0.001f, 0.005f, 1, 0.01f, 0.02f, 1},
        {false, 0.3f, 1000.0f, 7, 0.3f, 1000.0f, 2},
        {false, 0.3f, 0.1f, -3, 0.3f, 0.31f, -1},
        {true, -5.0f, -10.0f, 0, -5.0f, -4.99f, 0},
    };
    Camera& camera = NewCamera();
    for (const Case& c : cases)
    {
        camera.SetOrthographic(c.orthographic);
        camera.SetNear(c.nearClip);
        camera.SetFar(c.farClip);
        camera.SetRenderingPath(c.path);
        // The setters store what they are given; the limits are applied here.
        camera.CheckConsistency();
        EXPECT_NEAR(camera.GetNear(), c.expectedNear, 1e-6f);
        EXPECT_NEAR(camera.GetFar(), c.expectedFar, 1e-5f);
        EXPECT_EQ(camera.GetRenderingPath(), c.expectedPath);
    }
}

TEST_F(CameraTest, TheRenderingPathFallsBackToWhatTheDeviceCanRun)
{
    // The caps are copied by value, as the loop changes the shared ones in place.
    GraphicsCaps saved = GetGraphicsCaps();
    const CameraFrameQueries savedQueries = GetCameraFrameQueries();
    // A lambda turned into a plain function pointer cannot capture, so it reads this static.
    static int s_PlayerPath = 0;
    struct Case {
        int path;
        bool orthographic;
        int shaderCaps;
        /// The player settings' path; -1: no query installed.
        int playerPath;
        int expected;
    };
    // Pre-pass gives way to forward under an orthographic camera, and with shader caps 10 both end
    // at vertex lit. A path from the player settings goes through the same fallbacks, forward is
    // used when no query is installed, and a camera with a path of its own ignores the player
    // settings.
    const Case cases[] = {
        {kRenderPathPrePass, true, 30, -1, kRenderPathForward},
        {kRenderPathPrePass, false, 10, -1, kRenderPathVertexLit},
        {kRenderPathForward, false, 10, -1, kRenderPathVertexLit},
        {kRenderPathUsePlayerSettings, false, 30, -1, kRenderPathForward},
        {kRenderPathUsePlayerSettings, false, 30, kRenderPathVertexLit, kRenderPathVertexLit},
        {kRenderPathUsePlayerSettings, false, 10, kRenderPathForward, kRenderPathVertexLit},
        {kRenderPathUsePlayerSettings, true, 30, kRenderPathPrePass, kRenderPathForward},
        {kRenderPathVertexLit, false, 30, kRenderPathForward, kRenderPathVertexLit},
    };
    Camera& camera = NewCamera();
    for (const Case& c : cases)
    {
        GetGraphicsCaps().shaderCaps = c.shaderCaps;
        GetGraphicsCaps().hasPrePassRenderLoop = true;
        CameraFrameQueries queries = savedQueries;
        s_PlayerPath = c.playerPath;
        queries.playerRenderingPath = c.playerPath < 0 ? nullptr : +[] { return s_PlayerPath; };
        SetCameraFrameQueries(queries);
        camera.SetRenderingPath(c.path);
        camera.SetOrthographic(c.orthographic);
        EXPECT_EQ(camera.CalculateRenderingPath(), c.expected)
            << c.path << " " << c.shaderCaps << " player " << c.playerPath;
    }
    SetCameraFrameQueries(savedQueries);
    GetGraphicsCaps() = saved;
}

// Does not run, as the HDR test renders nothing; it is there so that a deferred function is
// installed while the pre-pass row is checked.
void DrawNothingDeferred(RenderLoop&, RenderObjectQueue&, DeferredQueueOutputs&, bool) {}

TEST_F(CameraTest, HDRNeedsItsFormatAndNoForwardAntiAliasingAndALoadWarnsWhenItCannotBeHad)
{
    const std::string kWithAntiAliasing =
        "HDR and MultisampleAntiAliasing (in Forward Rendering Path) is not supported. This camera will render "
        "without HDR buffers. Disable Antialiasing in the Quality settings if you want to use HDR.";
    const std::string kWithoutFormat =
        "HDR RenderTexture format is not supported on this platform. This camera will render without HDR buffers.";
    GraphicsCaps saved = GetGraphicsCaps();
    const CameraFrameQueries savedQueries = GetCameraFrameQueries();
    SetGfxDevice(new RecordingGfxDevice());
    RenderPathFunctions paths;
    paths.deferred = DrawNothingDeferred;
    SetRenderPathFunctions(paths);
    static int s_AntiAliasing = 0;
    struct Case {
        bool hdr;
        bool formatSupported;
        int antiAliasing;
        int path;
        bool usingHDR;
        std::vector<std::string> warnings;
    };
    // Anti-aliasing rules HDR out in forward but not in pre-pass. A camera with both obstacles
    // gets both warnings, the anti-aliasing one first, and one with HDR off gets none.
    const Case cases[] = {
        {true, true, 0, kRenderPathForward, true, {}},
        {true, true, 4, kRenderPathForward, false, {kWithAntiAliasing}},
        {true, true, 4, kRenderPathPrePass, true, {}},
        {true, false, 0, kRenderPathForward, false, {kWithoutFormat}},
        {true, false, 2, kRenderPathForward, false, {kWithAntiAliasing, kWithoutFormat}},
        {false, false, 2, kRenderPathForward, false, {}},
    };
    Camera& camera = NewCamera();
    for (const Case& c : cases)
    {
        GetGraphicsCaps().shaderCaps = 30;
        GetGraphicsCaps().hasRenderToTexture = true;
        GetGraphicsCaps().hasPrePassRenderLoop = true;
        GetGraphicsCaps().supportsRenderTextureFormat[GetGfxDevice()->GetDefaultHDRRenderTextureFormat()] =
            c.formatSupported;
        CameraFrameQueries queries = savedQueries;
        s_AntiAliasing = c.antiAliasing;
        queries.qualityAntiAliasing = +[] { return s_AntiAliasing; };
        SetCameraFrameQueries(queries);
        camera.SetRenderingPath(c.path);
        camera.SetHDR(c.hdr);
        LogCapture log;
        camera.AwakeAfterLoad(kDefaultAwakeFromLoad);
        EXPECT_EQ(log.GetMessages(), c.warnings) << c.formatSupported << " aa " << c.antiAliasing << " path " << c.path;
        EXPECT_EQ(camera.CalculateUsingHDR(), c.usingHDR)
            << c.formatSupported << " aa " << c.antiAliasing << " path " << c.path;
    }
    SetRenderPathFunctions(RenderPathFunctions());
    SetCameraFrameQueries(savedQueries);
    SetGfxDevice(nullptr);
    GetGraphicsCaps() = saved;
}

TEST_F(CameraTest, ACameraOfADisplayThePlatformLacksDisablesItselfWhenAdded)
{
    const CameraFrameQueries savedQueries = GetCameraFrameQueries();
    static int s_Displays = 1;
    struct Case {
        int displays;  // 0: no query installed
        uint32_t targetDisplay;
        bool enabled;
    };
    // A target must be below the display count, so {2, 2} fails. Display 0 is accepted even with
    // no query or a count of -3, and without a query display 1 is refused.
    const Case cases[] = {{0, 0, true}, {0, 1, false}, {1, 1, false}, {2, 1, true}, {2, 2, false}, {-3, 0, true}};
    for (const Case& c : cases)
    {
        CameraFrameQueries queries = savedQueries;
        s_Displays = c.displays;
        queries.displayCount = c.displays == 0 ? nullptr : +[] { return s_Displays; };
        SetCameraFrameQueries(queries);
        Camera& camera = NewCamera();
        // NewCamera hands over an enabled camera. Switching it off and on again adds it anew, this
        // time with the target display set, so the check sees the row's display.
        camera.SetEnabled(false);
        camera.SetTargetDisplay(c.targetDisplay);
        camera.SetEnabled(true);
        EXPECT_EQ(camera.GetEnabled(), c.enabled) << c.displays << " displays, target " << c.targetDisplay;
        EXPECT_EQ(camera.IsAddedToManager(), c.enabled);
    }
    SetCameraFrameQueries(savedQueries);
}

TEST_F(CameraTest, InvalidSettingsMakeTheCameraUnfitToRender)
{
    Camera& camera = NewCamera();
    EXPECT_TRUE(camera.IsValidToRender());
    camera.SetFieldOfView(0.0f);
    EXPECT_FALSE(camera.IsValidToRender());
    // Put back, so the next refusal can have a single cause: near 2000 lies beyond the far plane
    // of 1000.
    camera.SetFieldOfView(60.0f);
    camera.SetNear(2000.0f);
    EXPECT_FALSE(camera.IsValidToRender());
    camera.SetNear(0.0f);
    EXPECT_FALSE(camera.IsValidToRender());
    // Near is still 0 from the step before; only the projection changes the answer.
    camera.SetOrthographic(true);
    EXPECT_TRUE(camera.IsValidToRender()) << "an orthographic camera may start at 0";
}

TEST_F(CameraTest, AMovedTransformRebuildsTheViewMatrix)
{
    Camera& camera = NewCamera();
    // Makes the camera use its matrix before the move; a stale one would give 10 again below, not
    // 10 - 4 = 6.
    EXPECT_NEAR(camera.WorldToScreenPoint(Vector3f(0, 0, 10)).z, 10.0f, 1e-4f);
    camera.GetGameObject()->QueryComponent<Transform>()->SetPosition(Vector3f(0, 0, 4));
    EXPECT_NEAR(camera.WorldToScreenPoint(Vector3f(0, 0, 10)).z, 6.0f, 1e-4f);
}

TEST_F(CameraTest, AWriteReadRoundTripKeepsTheSettings)
{
    Camera& camera = NewCamera();
    camera.SetClearFlags(kClearSolidColor);
    camera.SetBackgroundColor(ColorRGBA(0.1f, 0.2f, 0.3f, 0.4f));
    camera.SetNormalizedViewportRect(Rectf(0.1f, 0.2f, 0.3f, 0.4f));
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(7.0f);
    camera.SetDepth(-3.0f);
    camera.SetCullingMask(0x5u);
    camera.SetRenderingPath(kRenderPathVertexLit);
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(camera, bytes);

    Camera& copy = NewCamera("Copy");
    ReadObjectFromVector(copy, bytes);
    EXPECT_EQ(copy.GetClearFlags(), int(kClearSolidColor));
    EXPECT_EQ(copy.GetBackgroundColor(), ColorRGBA(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(copy.GetNormalizedViewportRect(), Rectf(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_TRUE(copy.GetOrthographic());
    EXPECT_FLOAT_EQ(copy.GetOrthographicSize(), 7.0f);
    EXPECT_FLOAT_EQ(copy.GetDepth(), -3.0f);
    EXPECT_EQ(copy.GetCullingMask(), 0x5u);
    EXPECT_EQ(copy.GetRenderingPath(), int(kRenderPathVertexLit));
}

TEST_F(CameraTest, TheOldOrthographicFieldNameIsReadAsTheNewOne)
{
    const FieldNameAliasMap* aliases = GetFieldNameAliases();
    ASSERT_NE(aliases, nullptr);
    // Looked up by class and present field name; the entry holds the old names that are still
    // read.
    auto found = aliases->find(std::make_pair("Camera", "orthographic"));
    ASSERT_NE(found, aliases->end());
    EXPECT_EQ(found->second.count("is ortho graphic"), 1u);
}

TEST(CameraProjectionTest, RectsRoundToWholePixelsByTheirEdges)
{
    // The edges are rounded and the size is taken between them: left 0.4 gives 0 and right 10.6
    // gives 11, so the width is 11, where rounding 10.2 alone would give 10. Likewise 1.6 and 4.9
    // give 2 and 5, a height of 3.
    const RectInt r = RectfToRectInt(Rectf(0.4f, 1.6f, 10.2f, 3.3f));
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 2);
    EXPECT_EQ(r.width, 11);
    EXPECT_EQ(r.height, 3);
}

}  // namespace
