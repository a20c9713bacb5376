/*
 * Adds recording renderers to the global renderer scene and checks its bookkeeping: handles,
 * visibility notices, deferred removal and rebuild requests. A handle is an index into the scene's
 * nodes, and removal fills the gap with the last node, so the scene writes a new handle into the
 * renderer it moved. Frames run through the cameras set visibility; becoming visible is reported
 * while a camera is processed, becoming invisible only when EndFrameVisibility runs at the start
 * of a later frame. The tests share one scene, so the fixture empties it after each.
 */
#include "Runtime/Camera/tests/CameraTestSupport.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/TestSupport/LogCapture.h"

#include <cstring>

namespace {

// A box in front of the default camera (which looks along +z) and one behind it.
const AABB kInView(Vector3f(0, 0, 10), Vector3f(1, 1, 1));
const AABB kOutOfView(Vector3f(0, 0, -50), Vector3f(1, 1, 1));

class RendererSceneTest : public CameraTest {
protected:
    // Stores the handle in the renderer, which is also where the scene writes the new one when it
    // moves the node.
    SceneHandle Add(RecordingRenderer& renderer)
    {
        renderer.handle = GetRendererScene().AddRenderer(renderer);
        return renderer.handle;
    }
    void TearDown() override
    {
        RendererScene& scene = GetRendererScene();
        // Removes from the back, so no node has to move and no other renderer is given a new
        // handle. That matters because the renderers are locals of a test body that has already
        // ended.
        while (scene.GetNodeCount() > 0)
            scene.RemoveRenderer(SceneHandle(scene.GetNodeCount() - 1));
        CameraTest::TearDown();
    }
};

TEST_F(RendererSceneTest, RemovalMovesTheLastNodeIntoTheGapAndTellsItsRenderer)
{
    RecordingRenderer a, b, c;
    Add(a);
    Add(b);
    Add(c);
    RendererScene& scene = GetRendererScene();
    // The handles are 0, 1 and 2. Removing 0 moves c from slot 2 into slot 0, while b stays at 1.
    EXPECT_EQ(scene.RemoveRenderer(0), &a);
    EXPECT_EQ(scene.GetNodeCount(), 2u);
    EXPECT_EQ(c.handle, 0);
    EXPECT_EQ(scene.GetNodes()[0].renderer, &c);
    EXPECT_EQ(b.handle, 1);

    EXPECT_EQ(scene.RemoveRenderer(1), &b) << "the last node only shrinks the arrays";
    EXPECT_EQ(scene.GetNodeCount(), 1u);
    EXPECT_EQ(c.handle, 0);
}

TEST_F(RendererSceneTest, ABadHandleIsReportedAndChangesNothing)
{
    RecordingRenderer a;
    Add(a);
    LogCapture log;
    // With one node only handle 0 is valid: 1 is just past the end and -1 is below the range. Both
    // return null and log the same message.
    EXPECT_EQ(GetRendererScene().RemoveRenderer(1), nullptr);
    EXPECT_EQ(GetRendererScene().RemoveRenderer(-1), nullptr);
    EXPECT_EQ(log.GetMessages(), (std::vector<std::string>{"Invalid SceneHandle", "Invalid SceneHandle"}));
    EXPECT_EQ(GetRendererScene().GetNodeCount(), 1u);
}

TEST_F(RendererSceneTest, TwoCamerasSendOneBecameVisibleAndInvisibilityComesTwoFramesLater)
{
    NewCamera("a");
    NewCamera("b", 1.0f);
    RecordingRenderer seen(kInView), hidden(kOutOfView);
    Add(seen);
    Add(hidden);

    RunFrame();  // frame k: both cameras see it
    EXPECT_EQ(seen.becameVisible, 1);
    EXPECT_EQ(hidden.becameVisible, 0);
    RunFrame();  // still seen: no new notification
    EXPECT_EQ(seen.becameVisible, 1);

    // Moves the box out of view. The renderer and the scene are each told that the bounds changed,
    // the scene by handle, so the next frame culls against the new box.
    seen.box = kOutOfView;
    seen.SetBoundsDirty();
    GetRendererScene().SetBoundsDirty(seen.handle);
    RunFrame();  // frame k+1: not seen
    EXPECT_EQ(seen.becameInvisible, 0);
    // Called directly to act as the start of the next frame. The renderer that was never in view
    // gets no notice, since nothing changed for it.
    GetRendererScene().EndFrameVisibility();  // start of frame k+2
    EXPECT_EQ(seen.becameInvisible, 1);
    EXPECT_EQ(hidden.becameInvisible, 0);
}

TEST_F(RendererSceneTest, ARemovalFromABecameVisibleHandlerWaitsUntilAfterTheCamera)
{
    NewCamera("a");
    NewCamera("b", 1.0f);
    RecordingRenderer first(kInView), second(kInView);
    Add(first);
    Add(second);
    RendererScene& scene = GetRendererScene();
    // Runs while the first camera's visibility is being worked out. RemoveRenderer returns the
    // renderer at once, but its node stays until the iteration is over, so the loop's indices
    // hold.
    first.onVisible = [&scene](RecordingRenderer& self) {
        EXPECT_EQ(scene.RemoveRenderer(self.handle), &self);
        EXPECT_EQ(scene.GetNodeCount(), 2u) << "deferred while the scene is iterated";
    };
    std::vector<size_t> countsSeen;
    // Notes the node count as each camera renders: 2 during the first, 1 during the second.
    OnRender() = [&scene, &countsSeen](Camera&) { countsSeen.push_back(scene.GetNodeCount()); };
    RunFrame();
    OnRender() = nullptr;
    EXPECT_EQ(countsSeen, (std::vector<size_t>{2u, 1u})) << "gone after the first camera";
    EXPECT_EQ(second.becameVisible, 1);
    // The other renderer, once at handle 1, has moved into the freed slot and was still notified
    // only once for both cameras.
    EXPECT_EQ(second.handle, 0);
}

TEST_F(RendererSceneTest, AMovedNodeKeepsItsVisibility)
{
    NewCamera();
    RecordingRenderer gone(kOutOfView), moved(kInView);
    Add(gone);
    Add(moved);
    RunFrame();
    EXPECT_EQ(moved.becameVisible, 1);
    // Moves the visible node from slot 1 to slot 0. Its visibility record has to travel with it:
    // otherwise the next frame would report it visible again, or its later disappearance could be
    // missed.
    GetRendererScene().RemoveRenderer(gone.handle);
    EXPECT_EQ(moved.handle, 0);
    RunFrame();
    EXPECT_EQ(moved.becameVisible, 1) << "not notified twice";
    moved.box = kOutOfView;
    moved.SetBoundsDirty();
    GetRendererScene().SetBoundsDirty(moved.handle);
    RunFrame();
    GetRendererScene().EndFrameVisibility();
    EXPECT_EQ(moved.becameInvisible, 1);
}

TEST_F(RendererSceneTest, AdditionsAreRefusedWhileLocked)
{
    RecordingRenderer a;
    GetRendererScene().SetAddRemoveLock(true);
    EXPECT_EQ(GetRendererScene().AddRenderer(a), kInvalidSceneHandle);
    GetRendererScene().SetAddRemoveLock(false);
    // Getting handle 0 also shows that the refused attempt left no node behind.
    EXPECT_EQ(Add(a), 0);
}

TEST_F(RendererSceneTest, WithoutOcclusionDataTheSceneHasNoStaticPart)
{
    RecordingRenderer a;
    Add(a);
    RendererScene& scene = GetRendererScene();
    // A rebuild happens in two steps, a request and then RebuildIfRequested. With no occlusion
    // data the single renderer counts as dynamic and there is no query object.
    scene.RequestOcclusionRebuild();
    scene.RebuildIfRequested();
    EXPECT_EQ(scene.GetStaticCount(), 0u);
    EXPECT_EQ(scene.GetDynamicCount(), 1u);
    EXPECT_EQ(scene.GetOcclusionQuery(), nullptr);
}

TEST_F(RendererSceneTest, SceneSettingsAskForARebuildWhenTheyWakeAndWarnOfDataTheRuntimeCannotLoad)
{
    SceneSettings& settings =
        *static_cast<SceneSettings*>(Object::Produce(SceneSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    dynamic_array<uint8_t> empty(kMemTempAlloc);
    WriteObjectToVector(settings, empty);
    // Each empty array is written as just its four-byte count, so three of them take 12 bytes.
    ASSERT_EQ(empty.size(), 12u) << "three empty arrays: the bytes, the renderers and the portals";
    {
        LogCapture log;
        ReadObjectFromVector(settings, empty);
        EXPECT_TRUE(log.GetMessages().empty()) << "a level without occlusion data loads quietly";
    }
    // Five baked bytes (padded to eight), then the two empty reference arrays.
    const uint8_t baked[] = {5, 0, 0, 0, 1, 2, 3, 4, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    dynamic_array<uint8_t> withData(kMemTempAlloc);
    // The new bytes are left unset because the copy below fills the whole array.
    withData.resize_uninitialized(sizeof(baked));
    std::memcpy(withData.data(), baked, sizeof(baked));
    {
        LogCapture log;
        ReadObjectFromVector(settings, withData);
        ASSERT_EQ(log.GetMessages().size(), 1u);
        EXPECT_EQ(log.GetMessages()[0],
                  "Loading deprecated Occlusion Culling is not supported. Please rebake the occlusion culling data.");
    }
    // The baked bytes were read past but not kept, so the settings end up as if the level had no
    // occlusion data.
    EXPECT_EQ(settings.GetOcclusionData(), nullptr);

    RendererScene& scene = GetRendererScene();
    // Loading alone requests nothing. The request is made when the settings wake, and carrying out
    // the rebuild clears it.
    EXPECT_FALSE(scene.IsRebuildRequested());
    settings.AwakeAfterLoad(kDefaultAwakeFromLoad);
    EXPECT_TRUE(scene.IsRebuildRequested());
    scene.RebuildIfRequested();
    EXPECT_FALSE(scene.IsRebuildRequested());
    EXPECT_EQ(scene.GetStaticCount(), 0u);
    // Produced by this test and not tracked by the fixture, so it is destroyed here.
    DestroySingleObject(&settings);
}

}  // namespace
