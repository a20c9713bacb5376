// The renderer base: entering and leaving the renderer scene through the pending list, handles
// after a removal, material slots and sub-mesh indices, sorting key, and the serialized form.
#include "Runtime/Renderers/tests/RendererTestSupport.h"

#include <algorithm>

#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Transfer/MemoryCacheReader.h"
#include "Runtime/Transfer/MemoryCacheWriter.h"

namespace {

// Drives renderers through their states and checks what the renderer and the renderer scene then
// report. Most cases make a renderer and run ProcessPendingSceneUpdates, the step that turns a
// queued registration into a scene node. Entering the scene waits for that pass, while leaving it
// takes effect inside the call that causes it, so a missing pass shows up as a renderer that is
// not in the scene. A scene handle is valid until nodes are removed, because a removal can give
// another renderer a new handle. The cases on sub-mesh indices, the sorting key and serialization
// need no scene node and skip the pass.
class RendererSceneTest : public RendererTest {
protected:
    // Copies the engine array into a std::vector so that EXPECT_EQ can compare it with a literal
    // list.
    static std::vector<uint32_t> Subsets(const Renderer& renderer)
    {
        const dynamic_array<uint32_t>& indices = renderer.GetSubsetIndices();
        return std::vector<uint32_t>(indices.begin(), indices.end());
    }
};

TEST_F(RendererSceneTest, EnabledOnInactiveObjectStaysOutUntilActivatedAndProcessed)
{
    GameObject& gameObject = NewObject(false);
    MeshRenderer& renderer = Add<MeshRenderer>(gameObject);
    renderer.SetEnabled(true);
    // The pass really runs here, so the next check proves that an inactive object keeps its
    // renderer out, and not just that no pass has happened yet.
    ProcessPendingSceneUpdates();
    EXPECT_FALSE(renderer.IsInScene());

    gameObject.Activate();
    EXPECT_TRUE(renderer.IsQueuedForSceneUpdate());
    EXPECT_FALSE(renderer.IsInScene()) << "registration waits for the pending pass";
    ProcessPendingSceneUpdates();
    EXPECT_TRUE(renderer.IsInScene());
    EXPECT_FALSE(renderer.IsQueuedForSceneUpdate());
    EXPECT_EQ(GetRendererScene().GetNode(renderer.GetSceneHandle()).renderer, &renderer);

    renderer.SetEnabled(false);
    EXPECT_FALSE(renderer.IsInScene()) << "disabling leaves at once";
    renderer.SetEnabled(true);
    ProcessPendingSceneUpdates();
    EXPECT_TRUE(renderer.IsInScene());
    // No pass follows: deactivating the object has to remove the node itself, as disabling the
    // renderer did above.
    gameObject.Deactivate(0);
    EXPECT_FALSE(renderer.IsInScene());
}

TEST_F(RendererSceneTest, RemovingFromTheMiddleMovesTheLastRenderersHandle)
{
    std::vector<MeshRenderer*> renderers;
    for (int i = 0; i < 3; ++i)
        renderers.push_back(&NewMeshRenderer(nullptr));
    ProcessPendingSceneUpdates();
    // Handle order need not match creation order, so the renderers are sorted first; index 1 is
    // then the middle node and index 2 the one after it.
    std::sort(renderers.begin(), renderers.end(),
              [](MeshRenderer* a, MeshRenderer* b) { return a->GetSceneHandle() < b->GetSceneHandle(); });
    // Kept by value, because disabling the renderer resets its own handle to kInvalidSceneHandle.
    const SceneHandle middle = renderers[1]->GetSceneHandle();
    ASSERT_EQ(renderers[2]->GetSceneHandle(), middle + 1);

    renderers[1]->SetEnabled(false);
    EXPECT_EQ(renderers[1]->GetSceneHandle(), kInvalidSceneHandle);
    EXPECT_EQ(renderers[2]->GetSceneHandle(), middle);
    // Both directions must agree after the move: the renderer's handle names the slot, and the
    // node in that slot points back at the renderer.
    EXPECT_EQ(GetRendererScene().GetNode(middle).renderer, renderers[2]);
}

TEST_F(RendererSceneTest, LeavingTheSceneWhileVisibleEndsWithBecameInvisible)
{
    MeshRenderer& renderer = NewMeshRenderer(nullptr);
    ProcessPendingSceneUpdates();
    renderer.BecameVisible();
    EXPECT_TRUE(renderer.IsVisible());
    // The test does not call BecameInvisible itself; leaving the scene has to clear the visible
    // state.
    renderer.SetEnabled(false);
    EXPECT_FALSE(renderer.IsVisible());
}

TEST_F(RendererSceneTest, DestroyedRendererLeavesTheScene)
{
    MeshRenderer& renderer = NewMeshRenderer(nullptr);
    ProcessPendingSceneUpdates();
    const size_t nodes = GetRendererScene().GetNodeCount();
    // Fetched while the renderer is still attached, since the next lines detach and then destroy
    // it.
    GameObject& gameObject = *renderer.GetGameObject();
    gameObject.RemoveComponentAtIndex(gameObject.GetComponentIndex(&renderer));
    DestroySingleObject(&renderer);
    EXPECT_EQ(GetRendererScene().GetNodeCount(), nodes - 1);
}

// A renderer that queues itself again each time its registration is updated, and can queue
// another renderer then.
class RequeueingRenderer : public MeshRenderer {
public:
    explicit RequeueingRenderer(MemoryLabel label) : MeshRenderer(label) {}
    // Registers through the base class first, then queues again while the pass is still running. A
    // pass that kept going until its list was empty would never finish with this renderer in it.
    void UpdateSceneRegistration() override
    {
        ++updates;
        MeshRenderer::UpdateSceneRegistration();
        QueueSceneUpdate(true);
        if (alsoQueue != nullptr)
            alsoQueue->QueueSceneUpdate(true);
    }
    int updates = 0;
    // Not owned; when null, the renderer queues just itself.
    Renderer* alsoQueue = nullptr;
};

TEST_F(RendererSceneTest, ARendererQueuedWhileThePassRunsWaitsForTheNextPass)
{
    GameObject& gameObject = NewObject();
    RequeueingRenderer* requeueing = ORVEL_NEW(RequeueingRenderer, kMemBaseObject)(kMemBaseObject);
    Object::AssignNewInstanceID(requeueing);
    requeueing->Reset();
    // Nothing below queues this renderer explicitly, so the update counted after the first pass
    // comes from attaching it to the object.
    gameObject.AddComponentInternal(requeueing);
    MeshRenderer& other = NewMeshRenderer(nullptr);
    ProcessPendingSceneUpdates();
    EXPECT_EQ(1, requeueing->updates);
    EXPECT_TRUE(requeueing->IsInScene());
    EXPECT_TRUE(other.IsInScene());
    EXPECT_TRUE(requeueing->IsQueuedForSceneUpdate());
    EXPECT_FALSE(other.IsQueuedForSceneUpdate());

    // A renderer already registered, queued by another one's update, also waits.
    requeueing->alsoQueue = &other;
    ProcessPendingSceneUpdates();
    EXPECT_EQ(2, requeueing->updates);
    EXPECT_TRUE(requeueing->IsQueuedForSceneUpdate());
    EXPECT_TRUE(other.IsQueuedForSceneUpdate());
    requeueing->alsoQueue = nullptr;

    // Leaving the object's renderers unqueues them wherever they wait.
    gameObject.Deactivate(0);
    other.GetGameObject()->Deactivate(0);
    EXPECT_FALSE(requeueing->IsQueuedForSceneUpdate());
    EXPECT_FALSE(other.IsQueuedForSceneUpdate());
    // Checks the list and not just the flags: an entry left behind would raise the count from 2 to
    // 3.
    ProcessPendingSceneUpdates();
    EXPECT_EQ(2, requeueing->updates);
}

TEST_F(RendererSceneTest, SettingTheSameMaterialCountKeepsTheBounds)
{
    MeshRenderer& renderer = NewMeshRenderer(&NewQuadStrip(1));
    ProcessPendingSceneUpdates();
    // The reference stays usable because no renderer enters or leaves the scene for the rest of
    // the test.
    RendererNode& node = GetRendererScene().GetNode(renderer.GetSceneHandle());
    ASSERT_EQ(node.boundsDirty, 0);
    renderer.SetMaterialCount(renderer.GetMaterialCount());
    EXPECT_EQ(node.boundsDirty, 0);
    renderer.SetMaterialCount(3);
    EXPECT_EQ(renderer.GetMaterialCount(), 3);
    EXPECT_EQ(node.boundsDirty, 1);
}

TEST_F(RendererSceneTest, SubsetIndices)
{
    MeshRenderer& renderer = NewMeshRenderer(nullptr);
    renderer.SetMaterialCount(2);
    EXPECT_EQ(renderer.GetSubsetIndex(1), 1);
    // Slot 1 was not set and keeps its own number, which gives {3, 1}.
    renderer.SetSubsetIndex(0, 3);
    EXPECT_EQ(Subsets(renderer), (std::vector<uint32_t>{3, 1}));
    renderer.SetSubsetIndex(5, 9);
    EXPECT_EQ(Subsets(renderer), (std::vector<uint32_t>{3, 1})) << "an index out of range is ignored";

    renderer.ClearSubsetIndices();
    renderer.SetMaterialCount(3);
    renderer.CheckConsistency();
    EXPECT_TRUE(Subsets(renderer).empty()) << "an empty array stays empty";
    // A filled array does grow, unlike the empty one above: with one slot it is {5}, and going to
    // three slots appends the slot numbers 1 and 2.
    renderer.SetMaterialCount(1);
    renderer.SetSubsetIndex(0, 5);
    renderer.SetMaterialCount(3);
    EXPECT_EQ(Subsets(renderer), (std::vector<uint32_t>{5, 1, 2}));
}

TEST_F(RendererSceneTest, SortingKeyHoldsOrderAndLayerIndex)
{
    MeshRenderer& renderer = NewMeshRenderer(nullptr);
    renderer.SetSortingOrder(-2);
    // The order sits in the upper 16 bits: -2 in two's complement is 0xFFFE. The lower half is the
    // layer index, 0 for a new renderer.
    EXPECT_EQ(renderer.GetSortingKey(), 0xFFFE0000u);
}

TEST_F(RendererSceneTest, SerializedFieldsRoundTrip)
{
    MeshRenderer& source = NewMeshRenderer(nullptr);
    source.SetMaterialCount(2);
    source.SetSubsetIndex(1, 4);
    source.SetCastShadows(false);
    source.SetLightmapIndex(7);
    source.SetLightmapTilingOffset(Vector4f(2, 3, 4, 5));
    source.SetSortingOrder(12);
    source.SetUseLightProbes(true);

    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer write(kTransferNoFlags);
    write.SetCacheWriter(sink);
    source.TransferWrite(write);
    // The writer caches its output, so it has to finish before bytes is read back.
    write.GetCachedWriter().FinishWriting();

    MeshRenderer& copy = NewMeshRenderer(nullptr);
    MemoryCacheReader reader(bytes);
    BinaryReadTransfer read;
    read.GetCachedReader().Init(reader, 0, bytes.size());
    copy.TransferRead(read);
    read.GetCachedReader().End();

    EXPECT_EQ(copy.GetMaterialCount(), 2);
    // Slot 0 was not set on the source, so it comes back as its own number.
    EXPECT_EQ(Subsets(copy), (std::vector<uint32_t>{0, 4}));
    EXPECT_FALSE(copy.GetCastShadows());
    EXPECT_EQ(copy.GetLightmapIndex(), 7);
    EXPECT_EQ(copy.GetLightmapTilingOffset().z, 4.0f);
    EXPECT_EQ(copy.GetSortingOrder(), 12);
    EXPECT_TRUE(copy.GetUseLightProbes());
}

TEST_F(RendererSceneTest, StaticBatchPiecesUseTheSharedIdentityTransform)
{
    MeshRenderer& renderer = NewMeshRenderer(nullptr);
    EXPECT_EQ(&renderer.GetTransform(), renderer.GetGameObject()->QueryComponent<Transform>());
    // Index 0 is what slot 0 would stand for anyway; setting it explicitly is what switches the
    // renderer from its object's transform to the shared one.
    renderer.SetSubsetIndex(0, 0);
    ASSERT_NE(Renderer::GetSharedIdentityTransform(), nullptr);
    EXPECT_EQ(&renderer.GetTransform(), Renderer::GetSharedIdentityTransform());
    EXPECT_EQ(Renderer::GetSharedIdentityTransform()->GetGameObject()->GetHideFlags(), kHideAndDontSaveHideFlags);
}

}  // namespace
