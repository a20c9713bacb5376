/*
 * Runs whole frames through the global render manager and compares the names of the cameras that
 * rendered, in order, with the expected list. NewCamera adds a camera at a depth, RunFrame renders
 * the frame, and Rendered() gathers cameras until it is cleared. Some tests set the OnRender hook
 * to change cameras in the middle of a frame; the hook holds references to test locals, so it is
 * reset before the test ends. The remaining tests check the window rectangle, the renderables kept
 * by queue and the manager's creation.
 */
#include "Runtime/Camera/tests/CameraTestSupport.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

namespace {

TEST_F(CameraTest, CamerasRenderByDepthInTheOrderTheyWereAdded)
{
    // Depth -1 goes first although it was added second; the two cameras at depth 0 tie and keep
    // the order in which they were added.
    NewCamera("0a", 0.0f);
    NewCamera("-1", -1.0f);
    NewCamera("0b", 0.0f);
    RunFrame();
    EXPECT_EQ(RenderedNames(), (std::vector<std::string>{"-1", "0a", "0b"}));
    EXPECT_EQ(GetRenderManager().GetCurrentCamera()->GetGameObject()->GetName(), std::string("0b"))
        << "the last camera of the frame stays current";
}

TEST_F(CameraTest, ARenderTextureCameraRendersBeforeEveryScreenCamera)
{
    // By depth alone the screen camera at -10 would precede the texture camera at 50, so the
    // reversed result can only come from the target.
    NewCamera("screen", -10.0f);
    Camera& offscreen = NewCamera("texture", 50.0f);
    // Any live object stands in for the render texture; its surface gives the target size.
    RenderSurfaceBase surface;
    surface.width = 256;
    surface.height = 128;
    offscreen.SetTargetTexture(offscreen.GetGameObject(), &surface, nullptr);
    RunFrame();
    EXPECT_EQ(RenderedNames(), (std::vector<std::string>{"texture", "screen"}));
    EXPECT_EQ(GetRenderManager().GetOffscreenCameras().size(), 1u);
    EXPECT_EQ(offscreen.GetPixelRect(false), Rectf(0, 0, 256, 128));

    // Clearing the target moves the camera off the offscreen list, and its pixel rectangle goes
    // from the surface's 256 by 128 back to the screen's 1024 by 768.
    offscreen.SetTargetTexture(nullptr);
    EXPECT_TRUE(GetRenderManager().GetOffscreenCameras().empty());
    EXPECT_EQ(offscreen.GetPixelRect(false), Rectf(0, 0, 1024, 768));
}

TEST_F(CameraTest, ACameraEnabledWhileScreenCamerasRenderStartsNextFrame)
{
    NewCamera("first");
    Camera& late = NewCamera("late", 5.0f);
    // Disabled before the frame starts, then enabled by the hook while "first" renders. Its depth
    // of 5 would place it after "first", so it would show up in this frame if the change took
    // effect at once.
    late.SetEnabled(false);
    OnRender() = [&late](Camera& camera) {
        if (std::string(camera.GetGameObject()->GetName()) == "first")
            late.SetEnabled(true);
    };
    RunFrame();
    EXPECT_EQ(RenderedNames(), (std::vector<std::string>{"first"}));
    OnRender() = nullptr;
    // Names pile up over frames; without this the second check would also see "first" from the
    // frame before.
    Rendered().clear();
    RunFrame();
    EXPECT_EQ(RenderedNames(), (std::vector<std::string>{"first", "late"}));
}

TEST_F(CameraTest, ACameraDisabledDuringTheFrameIsSkippedForTheRestOfIt)
{
    Camera& first = NewCamera("first");
    Camera& second = NewCamera("second", 1.0f);
    // The hook runs when "first" renders at depth 0, before the turn of "second" at depth 1.
    OnRender() = [&second](Camera&) { second.SetEnabled(false); };
    RunFrame();
    EXPECT_EQ(RenderedNames(), (std::vector<std::string>{"first"}));
    EXPECT_EQ(GetRenderManager().GetOnscreenCameras().size(), 1u) << "the removal applies after the pass";
    OnRender() = nullptr;
    (void)first;
}

TEST_F(CameraTest, ADestroyedCameraIsSkippedAndLeavesNoCurrentCamera)
{
    Camera& doomed = NewCamera("doomed");
    // Fetched before the camera is destroyed, because the loop below uses it to detach the
    // component.
    GameObject* gameObject = doomed.GetGameObject();
    // Destroyed without leaving the lists: only its ID remains.
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
        if (gameObject->GetComponentPtrAtIndex(i) == &doomed)
        {
            // Detached by hand so the game object keeps no pointer to the destroyed camera. The
            // loop stops here because the removal changes the list it walks.
            gameObject->RemoveComponentAtIndex(i);
            break;
        }
    DestroySingleObject(&doomed);
    RunFrame();
    EXPECT_TRUE(Rendered().empty());
    EXPECT_EQ(GetRenderManager().GetCurrentCamera(), nullptr);
}

TEST_F(CameraTest, ADisconnectedDisplayResetsItsCamerasAndTheWindowRect)
{
    Camera& external = NewCamera("external");
    Camera& other = NewCamera("other");
    RenderSurfaceBase color, depth;
    color.width = 1920;
    color.height = 1080;
    RenderSurfaceBase* colors[] = {&color};
    external.SetTargetBuffers(nullptr, 1, colors, &depth, nullptr);
    GetRenderManager().SetWindowRect(Rectf(0, 0, 1920, 1080));

    // Only "external" draws into this pair of buffers, so it alone loses its target. The new
    // window rectangle also reaches "other", whose aspect becomes 640 / 1136, about 0.563.
    GetRenderManager().ResetCamerasDrawingTo(&color, &depth, Rectf(0, 0, 640, 1136));
    EXPECT_FALSE(external.DrawsInto(&color, &depth));
    EXPECT_EQ(GetRenderManager().GetWindowRect(), Rectf(0, 0, 640, 1136));
    EXPECT_NEAR(other.GetAspect(), 640.0f / 1136.0f, 1e-5f);
}

TEST_F(CameraTest, RenderablesAreKeptByQueueAndRemovedEverywhere)
{
    struct NullRenderable : Renderable {
        void RenderRenderable(const CullResults&) override {}
    } a, b;
    RenderManager& manager = GetRenderManager();
    manager.AddRenderable(3000, &a);
    manager.AddRenderable(2000, &b);
    manager.AddRenderable(4000, &a);
    // RemoveRenderable takes no queue: both entries of a, at 3000 and 4000, go in one call and
    // only b at 2000 is left.
    manager.RemoveRenderable(&a);
    ASSERT_EQ(manager.GetRenderables().size(), 1u);
    EXPECT_EQ(manager.GetRenderables().begin()->first, 2000);
}

TEST(RenderManagerTest, TheWindowStartsAt128Square)
{
    // This test has no fixture, so it drops any manager left from before and cleans up its own at
    // the end.
    CleanupRenderManager();
    EXPECT_EQ(GetRenderManagerOrNull(), nullptr);
    InitializeRenderManager();
    EXPECT_EQ(GetRenderManager().GetWindowRect(), Rectf(0, 0, 128, 128));
    CleanupRenderManager();
}

}  // namespace
