// Culling and rendering of one camera: the order of the engine messages, the guards against
// re-entrant culling and rendering, culling parameters, the built-in shader values, and the image
// effects' use of the render-texture pool.
#include <cmath>

#include "Runtime/Camera/CameraFrameQueries.h"
#include "Runtime/Camera/CameraProjection.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/RenderLoop.h"
#include "Runtime/Camera/tests/CameraRenderingTestSupport.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Textures/RenderTexture.h"

namespace {
// The time step that DeltaTime reports; a test changes it between calls to play frames of
// different length.
float s_DeltaTime = 0.0f;
float DeltaTime()
{
    return s_DeltaTime;
}

// One call of an image effect. The texture pointers can still be read after the frame, because the
// pool keeps returned textures until TearDown releases them.
struct EffectRecord {
    std::string name;
    RenderTexture* source;
    RenderTexture* destination;
};
std::vector<EffectRecord>& Effects()
{
    static std::vector<EffectRecord> effects;
    return effects;
}
// Stands in for an image effect and draws nothing. It notes the component as "name#index", so
// several scripts on one object can be told apart, and adds a line to the message log, so effects
// can be ordered against engine messages.
void RecordEffect(Object* component, RenderTexture* source, RenderTexture* destination)
{
    Component* c = dynamic_cast<Component*>(component);
    Effects().push_back({c != nullptr ? std::string(c->GetGameObject()->GetName()) + "#" +
                                            std::to_string(c->GetGameObject()->GetComponentIndex(c))
                                      : "?",
                         source, destination});
    MessageLog().push_back("OnRenderImage");
}
void RecordRenderObject(Object&)
{
    MessageLog().push_back("OnRenderObject");
}

class CameraCullAndRenderTest : public CameraRenderingTest {
protected:
    void SetUp() override
    {
        CameraRenderingTest::SetUp();
        Effects().clear();
    }
    void TearDown() override
    {
        // Comes before the base TearDown, which destroys the game objects these renderers belong
        // to.
        RemoveRenderers();
        // Puts default queries back, so that no later test reads this file's DeltaTime.
        SetCameraFrameQueries(CameraFrameQueries());
        CameraRenderingTest::TearDown();
    }
    // Plays one frame. The enabled state is read after culling because a script may switch the
    // camera off in OnPreCull; the cull results are then dropped without rendering.
    static void CullAndRender(Camera& camera)
    {
        CullResults results;
        camera.Cull(results);
        if (camera.GetEnabled())
            camera.Render(results, kRenderFlagSetRenderTarget);
    }
    // The two flags are independent: opaque marks an effect for the opaque stage, toLDR one whose
    // output no longer needs the HDR format.
    ImageFilter Effect(Component& component, bool opaque = false, bool toLDR = false)
    {
        ImageFilter filter;
        filter.component = &component;
        filter.callback = RecordEffect;
        filter.opaque = opaque;
        filter.transformsToLDR = toLDR;
        return filter;
    }
};
}

// Uses one listener of each kind in a single frame, so the log shows the whole sequence: culling
// messages first, then those around the drawing, then the after-scene callbacks, with the image
// effect last.
TEST_F(CameraCullAndRenderTest, EngineMessagesArriveInCameraOrder)
{
    Camera& camera = NewCamera("Camera");
    MessageLogBehaviour& cameraScript = Add<MessageLogBehaviour>(*camera.GetGameObject());
    RendererComponent& renderer = NewRenderer("Box", Vector3f(0, 0, 10));
    Add<MessageLogBehaviour>(*renderer.GetGameObject());
    GetRenderManager().AddOnRenderObject(cameraScript, RecordRenderObject);
    camera.GetRenderLoop().GetImageFilters().Add(Effect(cameraScript));

    CullAndRender(camera);
    EXPECT_EQ(MessageLog(), (std::vector<std::string>{"Camera:OnPreCull", "Box:OnWillRenderObject",
                                                      "Camera:OnPreRender", "Camera:OnPostRender", "OnRenderObject",
                                                      "OnRenderImage"}));
    // The callback is keyed to the script, so it is taken out before TearDown destroys that
    // component.
    GetRenderManager().RemoveOnRenderObject(cameraScript);
}

TEST_F(CameraCullAndRenderTest, RecursiveCullingFromOnPreCullIsRefusedWithAnError)
{
    Camera& camera = NewCamera("Camera");
    MessageLogBehaviour& script = Add<MessageLogBehaviour>(*camera.GetGameObject());
    int inner = 0;
    // Starts as true so that the false expected below can only come from the nested Cull having
    // returned with its results unculled.
    bool innerCulled = true;
    script.onMessage = [&](const std::string& message) {
        if (message != "OnPreCull" || ++inner > 3)
            return;  // a recursion would come back here; stop it from overflowing the stack
        CullResults nested;
        camera.Cull(nested);
        innerCulled = nested.culled;
    };
    LogCapture log;
    CullResults results;
    camera.Cull(results);
    // A count of 1 shows that the nested call was turned away before it could send OnPreCull
    // again.
    EXPECT_EQ(inner, 1);
    EXPECT_FALSE(innerCulled);
    // The refusal affects the nested results only: the outer cull still completes and clears its
    // culling state.
    EXPECT_TRUE(results.culled);
    EXPECT_FALSE(camera.IsCulling());
    EXPECT_EQ(log.GetMessages(), std::vector<std::string>{"Recursive culling with the same camera is not possible."});
}

TEST_F(CameraCullAndRenderTest, RenderingFromOnPostRenderWarnsAndDrawsNothing)
{
    Camera& camera = NewCamera("Camera");
    MessageLogBehaviour& script = Add<MessageLogBehaviour>(*camera.GetGameObject());
    int postRenders = 0;
    script.onMessage = [&](const std::string& message) {
        if (message != "OnPostRender" || ++postRenders > 3)
            return;
        CullResults nested;
        // Marked as culled by hand, so the nested call cannot be turned away for lacking a cull;
        // what stops it is the render in progress.
        nested.culled = true;
        camera.Render(nested, kRenderFlagSetRenderTarget);
    };
    LogCapture log;
    CullAndRender(camera);
    // Had the nested render run, it would have sent OnPostRender a second time.
    EXPECT_EQ(postRenders, 1);
    EXPECT_EQ(log.GetMessages(),
              std::vector<std::string>{"Attempting to render from a camera that is currently rendering. Create a copy "
                                       "of the camera (Camear.CopyFrom) if you wish to do this."});
    EXPECT_FALSE(camera.IsRendering());
}

// Goes through RenderCameras and not the fixture's helper, so it is the render manager's own check
// after culling that is tested. The lone OnPreCull entry shows that no render message followed.
TEST_F(CameraCullAndRenderTest, ACameraDisabledInItsOwnOnPreCullIsCulledButNotRendered)
{
    Camera& camera = NewCamera("Camera");
    MessageLogBehaviour& script = Add<MessageLogBehaviour>(*camera.GetGameObject());
    script.onMessage = [&](const std::string& message) {
        if (message == "OnPreCull")
            camera.SetEnabled(false);
    };
    GetRenderManager().RenderCameras();
    EXPECT_EQ(MessageLog(), std::vector<std::string>{"Camera:OnPreCull"});
}

TEST_F(CameraCullAndRenderTest, ARendererMovedInOnWillRenderObjectIsCopiedAtItsNewPlace)
{
    Camera& camera = NewCamera("Camera");
    RendererComponent& renderer = NewRenderer("Box", Vector3f(0, 0, 10));
    MessageLogBehaviour& script = Add<MessageLogBehaviour>(*renderer.GetGameObject());
    script.onMessage = [&](const std::string& message) {
        if (message != "OnWillRenderObject")
            return;
        renderer.GetGameObject()->QueryComponent<Transform>()->SetPosition(Vector3f(1, 2, 12));
        // Marks the cached transform information as stale; moving the Transform alone does not
        // tell the renderer here. Cull must then copy the node after the message, or the centre
        // would still be (0, 0, 10).
        renderer.SetTransformDirty();
    };
    CullResults results;
    camera.Cull(results);
    ASSERT_EQ(results.visibleNodes.size(), 1u);
    EXPECT_EQ(results.visibleNodes[0].renderer, &renderer);
    EXPECT_EQ(results.visibleNodes[0].worldAABB.GetCenter(), Vector3f(1, 2, 12));
    EXPECT_EQ(results.visibleNodes[0].lodFade, 0.0f);
}

// Four boxes separate the two modes. Along z they start at 48.5, 44.5, 49.7 and 50.5, so planar
// culling at 50 drops only the last. Their centres lie 49, about 54.1, 50.2 and 51 from the
// camera, so spherical culling keeps only the first.
TEST_F(CameraCullAndRenderTest, LayerCullDistancesArePlanarOrSpherical)
{
    Camera& camera = NewCamera("Camera");
    float distances[kLayerCount] = {};
    // Only layer 0, the layer of the test renderers, gets a distance; the others stay at 0, which
    // means none.
    distances[0] = 50.0f;
    camera.SetLayerCullDistances(distances);
    // Boxes of half size 0.5: planar culling drops a box wholly beyond 50 along the view, spherical
    // culling one whose centre is farther than 50 from the camera.
    RendererComponent& along = NewRenderer("AlongTheAxis", Vector3f(0, 0, 49));
    // Its centre is sqrt(30 * 30 + 45 * 45), about 54.1, from the camera, yet only 45 along the
    // view.
    RendererComponent& side = NewRenderer("FarToTheSide", Vector3f(30, 0, 45));
    RendererComponent& straddling = NewRenderer("ReachingIntoTheRange", Vector3f(0, 0, 50.2f));
    NewRenderer("BeyondTheRange", Vector3f(0, 0, 51));
    struct Case {
        bool spherical;
        std::vector<const RendererComponent*> visible;
    };
    for (const Case& c : {Case{false, {&along, &side, &straddling}}, Case{true, {&along}}})
    {
        camera.SetLayerCullSpherical(c.spherical);
        CullResults results;
        camera.Cull(results);
        EXPECT_EQ(results.parameters.layerCullingMode, c.spherical ? kLayerCullingSpherical : kLayerCullingPlanar);
        std::vector<const RendererComponent*> visible;
        for (const VisibleNode& node : results.visibleNodes)
            visible.push_back(static_cast<const RendererComponent*>(node.renderer));
        // Compares whole vectors, so the visible nodes must also come in the order in which the
        // renderers were created.
        EXPECT_EQ(c.visible, visible) << "spherical " << c.spherical;
        // Layer 1 has no distance: planar mode fills in the far distance of 1000, while spherical
        // mode leaves the 0 as it is.
        EXPECT_FLOAT_EQ(results.parameters.layerCullDistances[1], c.spherical ? 0.0f : 1000.0f)
            << "a layer without a distance culls at the far plane";
    }
}

// The requested pre-pass path is only a wish: for an orthographic camera the cull results carry
// the path that will really be used.
TEST_F(CameraCullAndRenderTest, AnOrthographicDeferredCameraCullsWithTheForwardPath)
{
    Camera& camera = NewCamera("Camera");
    camera.SetOrthographic(true);
    camera.SetRenderingPath(kRenderPathPrePass);
    CullResults results;
    camera.Cull(results);
    EXPECT_EQ(results.renderPath, kRenderPathForward);
    EXPECT_FALSE(results.parameters.hasOcclusionData) << "a scene without occlusion data never queries it";
}

TEST_F(CameraCullAndRenderTest, BuiltinShaderValuesFollowTheCamera)
{
    Camera& camera = NewCamera("Camera");
    CameraFrameQueries queries;
    // Both time queries return the same value, so the two halves of the delta-time vector must
    // agree below.
    queries.deltaTime = DeltaTime;
    queries.smoothDeltaTime = DeltaTime;
    SetCameraFrameQueries(queries);
    // Held by reference, so it shows the new values after each SetCameraShaderProps without being
    // fetched again.
    const BuiltinShaderParams& params = m_Device->GetBuiltinParamValues();

    camera.SetCameraShaderProps();
    const Vector4f z = params.GetVectorParam(kShaderVecZBufferParams);
    // With near = 0.3 and far = 1000, far / near is 3333.33. The vector holds 1 - far / near, far
    // / near, and both of these divided by far: -3332.33 / 1000 = -3.33233 and 3333.33 / 1000 =
    // 3.33333.
    EXPECT_NEAR(z.x, -3332.33f, 0.01f);
    EXPECT_NEAR(z.y, 3333.33f, 0.01f);
    EXPECT_NEAR(z.z, -3.33233f, 0.00001f);
    EXPECT_NEAR(z.w, 3.33333f, 0.00001f);
    EXPECT_EQ(params.GetVectorParam(kShaderVecColorSpaceGrey), Vector4f(0.5f, 0.5f, 0.5f, 0.5f));
    // The last three parts are near, far and 1 / far.
    EXPECT_EQ(params.GetVectorParam(kShaderVecProjectionParams), Vector4f(1.0f, 0.3f, 1000.0f, 0.001f));
    // Width and height come from the 640 by 480 window rectangle set in the fixture; the last two
    // parts are 1 plus their reciprocals.
    EXPECT_EQ(params.GetVectorParam(kShaderVecScreenParams), Vector4f(640, 480, 1 + 1 / 640.0f, 1 + 1 / 480.0f));

    struct Case {
        float dt;
        float d;
        float inverse;
    };
    // The step is clamped to the range 0.005 to 0.2 before it is inverted: 0.001 becomes 0.005
    // with inverse 200, 1.0 becomes 0.2 with inverse 5, and 0.1 passes unchanged.
    for (const Case& c : {Case{0.001f, 0.005f, 200.0f}, Case{1.0f, 0.2f, 5.0f}, Case{0.1f, 0.1f, 10.0f}})
    {
        s_DeltaTime = c.dt;
        camera.SetCameraShaderProps();
        const Vector4f d = params.GetVectorParam(kShaderVecDeltaTime);
        EXPECT_FLOAT_EQ(d.x, c.d) << c.dt;
        EXPECT_FLOAT_EQ(d.y, c.inverse) << c.dt;
        EXPECT_FLOAT_EQ(d.z, c.d) << c.dt;
        EXPECT_FLOAT_EQ(d.w, c.inverse) << c.dt;
    }
}

// Follows the textures through three effects: the first reads the frame and writes a spare, the
// second reads the spare and writes back into the frame texture, and the third reads that and
// writes the camera's target. One extra texture is therefore enough.
TEST_F(CameraCullAndRenderTest, ImageEffectsPingPongThroughThePoolAndReturnIt)
{
    Camera& camera = NewCamera("Camera");
    GameObject& gameObject = *camera.GetGameObject();
    ImageFilters& filters = camera.GetRenderLoop().GetImageFilters();
    MessageLogBehaviour& first = Add<MessageLogBehaviour>(gameObject);
    MessageLogBehaviour& second = Add<MessageLogBehaviour>(gameObject);
    MessageLogBehaviour& third = Add<MessageLogBehaviour>(gameObject);
    // Added in reverse: they run in component order.
    filters.Add(Effect(third));
    filters.Add(Effect(second));
    filters.Add(Effect(first));
    RenderTexturePool& pool = GetRenderTexturePool();

    CullAndRender(camera);
    ASSERT_EQ(Effects().size(), 3u);
    // The numbers are component indices: the Transform is 0, the camera 1, and the scripts follow
    // in the order they were added to the object.
    EXPECT_EQ(Effects()[0].name, "Camera#2");
    EXPECT_EQ(Effects()[1].name, "Camera#3");
    EXPECT_EQ(Effects()[2].name, "Camera#4");
    RenderTexture* frame = Effects()[0].source;
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(frame->GetDepthFormat(), 0) << "the camera draws into the first temporary, with depth";
    RenderTexture* pingPong = Effects()[0].destination;
    ASSERT_NE(pingPong, nullptr);
    EXPECT_EQ(pingPong->GetDepthFormat(), 0);
    EXPECT_EQ(Effects()[1].source, pingPong);
    EXPECT_EQ(Effects()[1].destination, frame) << "the first temporary is reused as the spare";
    EXPECT_EQ(Effects()[2].source, frame);
    EXPECT_EQ(Effects()[2].destination, nullptr) << "the last effect writes the camera's target";
    const int created = pool.GetCreatedCount();
    EXPECT_EQ(created, 3) << "two frame temporaries and one ping-pong texture";
    // Nothing in use and as many free as were created means that each texture of the frame went
    // back exactly once.
    EXPECT_EQ(pool.GetInUseCount(), 0);
    EXPECT_EQ(pool.GetFreeCount(), created);

    // A steady frame takes the same textures again and returns them again.
    Effects().clear();
    CullAndRender(camera);
    EXPECT_EQ(Effects().size(), 3u);
    // An unchanged count shows that the second frame was served from the free textures alone.
    EXPECT_EQ(pool.GetCreatedCount(), created);
    EXPECT_EQ(pool.GetInUseCount(), 0);
}

// A single effect is both first and last, so it needs no ping-pong texture between the frame and
// the target.
TEST_F(CameraCullAndRenderTest, OneFinalEffectReadsTheFrameAndWritesTheTarget)
{
    Camera& camera = NewCamera("Camera");
    camera.GetRenderLoop().GetImageFilters().Add(Effect(Add<MessageLogBehaviour>(*camera.GetGameObject())));
    CullAndRender(camera);
    ASSERT_EQ(Effects().size(), 1u);
    EXPECT_NE(Effects()[0].source, nullptr);
    EXPECT_EQ(Effects()[0].destination, nullptr);
    EXPECT_EQ(GetRenderTexturePool().GetInUseCount(), 0);
}

TEST_F(CameraCullAndRenderTest, AnLDREffectInAnHDRCameraMakesLaterTemporariesLDR)
{
    Camera& camera = NewCamera("Camera");
    camera.SetHDR(true);
    GameObject& gameObject = *camera.GetGameObject();
    ImageFilters& filters = camera.GetRenderLoop().GetImageFilters();
    // The first effect turns the image into LDR; the other two keep what they are given.
    filters.Add(Effect(Add<MessageLogBehaviour>(gameObject), false, true));
    filters.Add(Effect(Add<MessageLogBehaviour>(gameObject)));
    filters.Add(Effect(Add<MessageLogBehaviour>(gameObject)));
    CullAndRender(camera);
    ASSERT_EQ(Effects().size(), 3u);
    // The frame itself is still HDR. Since it is in the wrong format for the later effects, it
    // cannot serve as the spare as it does in a chain of one format.
    EXPECT_EQ(Effects()[0].source->GetColorFormat(), kRTFormatARGBHalf);
    // Stops before the third effect, whose destination is the camera's target and therefore null.
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(Effects()[i].destination->GetColorFormat(), kRTFormatARGB32) << i;
    EXPECT_EQ(GetRenderTexturePool().GetInUseCount(), 0);
}

TEST_F(CameraCullAndRenderTest, EveryChainOfLDREffectsReturnsItsTexturesToThePool)
{
    Camera& camera = NewCamera("Camera");
    camera.SetHDR(true);
    GameObject& gameObject = *camera.GetGameObject();
    ImageFilters& filters = camera.GetRenderLoop().GetImageFilters();
    // Mixes converting and plain effects, so the chain changes its spare texture in different
    // positions; a texture dropped without being returned would show up in the in-use count.
    const bool ldr[] = {true, false, true, false, true};
    for (bool toLDR : ldr)
        filters.Add(Effect(Add<MessageLogBehaviour>(gameObject), false, toLDR));
    CullAndRender(camera);
    EXPECT_EQ(Effects().size(), 5u);
    EXPECT_EQ(GetRenderTexturePool().GetInUseCount(), 0);
}

TEST_F(CameraCullAndRenderTest, RemovedEffectsNoLongerRun)
{
    Camera& camera = NewCamera("Camera");
    MessageLogBehaviour& script = Add<MessageLogBehaviour>(*camera.GetGameObject());
    ImageFilters& filters = camera.GetRenderLoop().GetImageFilters();
    filters.Add(Effect(script, true));
    filters.Add(Effect(script));
    EXPECT_TRUE(filters.HasOpaqueFilters());
    // One call removes both entries, the opaque and the final one, because they share the
    // component and the callback that Remove matches on.
    filters.Remove(&script, RecordEffect);
    EXPECT_FALSE(filters.HasFilters());
}

TEST(RenderLoopTest, ReplacementItemsSortByLayerOrderSubshaderThenNearestFirst)
{
    // Packs the layer into the low and the order into the high 16 bits. Casting through uint16_t
    // keeps a negative layer from spreading its sign bits over the order: key(-2, 7) is
    // 0x0007FFFE.
    auto key = [](int16_t layer, int16_t order) { return uint32_t(uint16_t(layer)) | (uint32_t(uint16_t(order)) << 16); };
    ReplacementRenderItem items[5];
    items[0].sortingKey = key(0, 5);
    items[1].sortingKey = key(0, -1);
    items[2].sortingKey = key(-2, 7);
    items[3].sortingKey = key(0, -1);
    items[3].subShaderIndex = 1;
    items[4].sortingKey = key(0, -1);
    items[4].depthKey = -3.0f;
    items[1].depthKey = -9.0f;
    // Tags each item with its starting index, so the sorted order can be read back.
    for (int i = 0; i < 5; ++i)
        items[i].materialIndex = i;
    SortReplacementRenderItems(items, 5);
    std::vector<int> order;
    for (const ReplacementRenderItem& item : items)
        order.push_back(item.materialIndex);
    // Item 2 leads with layer -2. Items 4, 1 and 3 share layer 0 and order -1: 3 goes last for its
    // subshader 1, and 4 beats 1 because depth key -3 is nearer than -9. Item 0 ends the list with
    // order 5. Comparing the packed keys as plain unsigned numbers would put item 0 first.
    EXPECT_EQ(order, (std::vector<int>{2, 4, 1, 3, 0}));
}

TEST(RenderLoopTest, OnlyAFadeOfExactly0999TurnsTheFadeKeywordOff)
{
    RecordingGfxDevice device;
    struct Case {
        float fade;
        bool on;
    };
    // The value 1.0 is included to show that the test is for equality with 0.999 and not for a
    // threshold.
    for (const Case& c : {Case{0.999f, false}, Case{0.0f, true}, Case{0.5f, true}, Case{1.0f, true}})
    {
        SetInverseScaleAndLODFade(device, c.fade, 2.0f);
        EXPECT_EQ(ActiveShaderKeywords().IsEnabled(GetLODFadeKeyword()), c.on) << c.fade;
        // The fade goes into z and the inverse scale into w, whether or not the keyword is on.
        EXPECT_EQ(device.GetBuiltinParamValues().GetInstanceScale(), Vector4f(0, 0, c.fade, 2.0f));
    }
    // The active keywords are global and the last case leaves this one on, so it is switched off
    // for the tests that follow.
    ActiveShaderKeywords().Disable(GetLODFadeKeyword());
}

TEST(RenderLoopTest, ZeroScaleNodesAreNotDrawableAndQueuesSplitAt2500)
{
    VisibleNode node;
    EXPECT_TRUE(IsVisibleNodeDrawable(node));
    // Gives infinity, the inverse of a scale of zero.
    node.invScale = 1.0f / 0.0f;
    EXPECT_FALSE(IsVisibleNodeDrawable(node));
    // NaN is tried separately because it compares false with everything, so a check written only
    // against infinity would let it through.
    node.invScale = std::nanf("");
    EXPECT_FALSE(IsVisibleNodeDrawable(node));
    EXPECT_EQ(kGeometryQueueLast, 2500);
    EXPECT_EQ(kOpaqueQueueRangeEnd, 2501);
}

TEST(RenderLoopTest, SortDistancesAlongTheViewOrFromTheCamera)
{
    VisibleNode node;
    node.worldAABB = AABB(Vector3f(3, 0, 4), Vector3f(1, 1, 1));
    Matrix4x4f worldToCamera;
    // Flips z, as a camera's view matrix does: the node's centre at world z = 4 gets camera-space
    // z = -4.
    worldToCamera.SetScale(Vector3f(1, 1, -1));
    float distance, depth;
    CalculateRenderObjectDistances(node, worldToCamera, Vector3f(0, 0, 0), false, 0.5f, distance, depth);
    // In perspective the value is the negated squared distance, -(3 * 3 + 0 + 4 * 4) = -25, less
    // the offset of 0.5 passed in. Nearer objects thus get the larger value.
    EXPECT_FLOAT_EQ(distance, -25.0f - 0.5f);
    // The depth is the positive distance along the view, the negated camera-space z, and takes no
    // offset.
    EXPECT_FLOAT_EQ(depth, 4.0f);
    CalculateRenderObjectDistances(node, worldToCamera, Vector3f(0, 0, 0), true, 0.0f, distance, depth);
    // The sideways 3 no longer counts, and the offset passed here is 0.
    EXPECT_FLOAT_EQ(distance, -4.0f) << "orthographic sorting uses the camera-space z";
}

TEST_F(CameraCullAndRenderTest, AStandaloneRenderRestoresTheDeviceUnlessAskedNotTo)
{
    Camera& camera = NewCamera("Camera");
    // Moves the camera off the origin, so that its own view matrix has a translation the last
    // check can recognise.
    camera.GetGameObject()->QueryComponent<Transform>()->SetPosition(Vector3f(0, 0, -5));
    Matrix4x4f view, world, projection;
    view.SetTranslate(Vector3f(7, 8, 9));
    world.SetTranslate(Vector3f(1, 2, 3));
    projection.SetOrtho(-4, 4, -2, 2, 0.5f, 50);
    // These three matrices belong to neither the camera nor a default, so finding them again after
    // the render proves a restore.
    m_Device->SetViewMatrix(view);
    m_Device->SetWorldMatrix(world);
    m_Device->SetProjectionMatrix(projection);
    camera.StandaloneRender(0, nullptr, nullptr);
    EXPECT_EQ(m_Device->GetViewMatrix().GetPosition(), Vector3f(7, 8, 9));
    EXPECT_EQ(m_Device->GetWorldMatrix().GetPosition(), Vector3f(1, 2, 3))
        << "the world matrix survives the view's restore";
    // The x scale of the orthographic matrix set above: 2 / (4 - (-4)) = 0.25.
    EXPECT_FLOAT_EQ(m_Device->GetProjectionMatrix().Get(0, 0), 0.25f);
    EXPECT_FALSE(m_Device->IsInsideFrame()) << "the frame it began is ended";

    // With the flag the camera's view must replace the (7, 8, 9) one that the first call had put
    // back.
    camera.StandaloneRender(kRenderFlagDontRestoreRenderState, nullptr, nullptr);
    EXPECT_EQ(m_Device->GetViewMatrix().GetPosition(), camera.GetWorldToCameraMatrix().GetPosition())
        << "the camera's matrices stay";
}

// StandaloneRender culls and renders without regard to the enabled state. No OnRenderImage is
// expected, as the camera has no image effect.
TEST_F(CameraCullAndRenderTest, ADisabledCameraRendersOnDemandWithItsAfterSceneSteps)
{
    Camera& camera = NewCamera("Camera");
    MessageLogBehaviour& script = Add<MessageLogBehaviour>(*camera.GetGameObject());
    GetRenderManager().AddOnRenderObject(script, RecordRenderObject);
    camera.SetEnabled(false);
    camera.StandaloneRender(0, nullptr, nullptr);
    EXPECT_EQ(MessageLog(), (std::vector<std::string>{"Camera:OnPreCull", "Camera:OnPreRender", "Camera:OnPostRender",
                                                      "OnRenderObject"}));
    GetRenderManager().RemoveOnRenderObject(script);
}

// The planes keep points with dot(normal, p) + distance >= 0, in a space where the camera looks
// down -z. For near 1 this reads -z - 1 >= 0, and for far 11 it reads z + 11 >= 0. The point (0,
// 0, -5) gives 2, 2, 1, 1, 4 and 6, positive for all six planes.
TEST(FrustumPlanesTest, PlanesComeLeftRightBottomTopNearFarNormalizedAndFacingInwards)
{
    Matrix4x4f projection;
    // The arguments are left, right, bottom, top, near and far; the differing sizes per axis make
    // swapped planes show up in the distances.
    projection.SetOrtho(-2, 2, -1, 1, 1, 11);
    Plane planes[6];
    FrustumPlanesFromMatrix(projection, planes);
    const Vector3f normals[6] = {Vector3f(1, 0, 0),  Vector3f(-1, 0, 0), Vector3f(0, 1, 0),
                                 Vector3f(0, -1, 0), Vector3f(0, 0, -1), Vector3f(0, 0, 1)};
    const float distances[6] = {2, 2, 1, 1, -1, 11};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_NEAR(planes[i].normal.x, normals[i].x, 1e-5f) << i;
        EXPECT_NEAR(planes[i].normal.y, normals[i].y, 1e-5f) << i;
        EXPECT_NEAR(planes[i].normal.z, normals[i].z, 1e-5f) << i;
        EXPECT_NEAR(planes[i].distance, distances[i], 1e-4f) << i;
    }
}
