// Sky box geometry and matrices, GUI texture geometry, the GUI layer's hit test and the blit's
// pass checks.
#include <cstring>

#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Camera/GUITextureDrawing.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/SkyboxGeometry.h"
#include "Runtime/Camera/tests/CameraRenderingTestSupport.h"
#include "Runtime/Camera/tests/RecordingDynamicVBO.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/TestSupport/LogCapture.h"

namespace {
class SkyboxTest : public CameraRenderingTest {
protected:
    Camera& SetUpCamera()
    {
        Camera& camera = NewCamera();
        camera.GetGameObject()->QueryComponent<Transform>()->SetPosition(Vector3f(1, 2, 3));
        return camera;
    }
};
}

TEST_F(SkyboxTest, TheCubeSurroundsTheCameraWithTheFarPlaneAtInfinity)
{
    Camera& camera = SetUpCamera();
    // The scale of 10000 and the camera's own position together put the cube around the viewer
    // wherever the camera stands; here the camera was moved to (1, 2, 3) to show that the
    // translation follows it.
    const Matrix4x4f world = CalculateSkyboxWorldMatrix(camera);
    EXPECT_FLOAT_EQ(world.Get(0, 0), 10000.0f);
    EXPECT_FLOAT_EQ(world.Get(2, 2), 10000.0f);
    EXPECT_EQ(world.GetPosition(), Vector3f(1, 2, 3));
    // The depth row is that of a perspective projection with near 0.003 and a far plane pushed to
    // infinity, held a little short of 1. A point 10000 units ahead gets clip z 9999.9899 - 0.006
    // and w 10000, a depth of about 0.9999984, so geometry that far away is still not clipped.
    const Matrix4x4f projection = CalculateSkyboxProjection(camera);
    EXPECT_FLOAT_EQ(projection.Get(2, 2), -0.99999899f);
    EXPECT_FLOAT_EQ(projection.Get(2, 3), -1.999999f * 0.003f);
    EXPECT_FLOAT_EQ(projection.Get(3, 2), -1.0f);
    EXPECT_FLOAT_EQ(projection.Get(0, 0), camera.CalculateProjectionWithNear(0.003f).Get(0, 0));

    camera.SetOrthographic(true);
    // An orthographic camera gets no perspective divide: (3, 3) stays 1 and the x scale is 1
    // instead of the camera's own, while the depth term is the same one as above.
    const Matrix4x4f ortho = CalculateSkyboxProjection(camera);
    EXPECT_FLOAT_EQ(ortho.Get(0, 0), 1.0f) << "the identity, modified";
    EXPECT_FLOAT_EQ(ortho.Get(2, 2), -0.99999899f);
    EXPECT_FLOAT_EQ(ortho.Get(3, 3), 1.0f);
}

TEST_F(SkyboxTest, SixPassesDrawOneFaceEachAndOtherShadersTheWholeCubePerPass)
{
    Camera& camera = SetUpCamera();
    // The device records into a dynamic VBO that the test can read back, and it is installed both
    // globally and as the fixture's device so that both refer to one object.
    RecordingGfxDeviceWithDynamicVBO* device = new RecordingGfxDeviceWithDynamicVBO();
    RecordingDynamicVBO& vbo = device->vbo;
    SetGfxDevice(device);
    m_Device = device;
    // A world matrix that differs from the skybox's own makes the restoring visible: without it, a
    // draw that left its matrix behind could go unnoticed.
    Matrix4x4f before;
    before.SetTranslate(Vector3f(5, 6, 7));
    device->SetWorldMatrix(before);

    std::vector<int> passes;
    VertexChannelBindings bindings;
    // With six passes, pass n draws face n alone. The callback notes the pass it is asked to apply
    // and returns the bindings to draw with.
    DrawSkyboxGeometry(*device, camera, 6, [&](int pass) {
        passes.push_back(pass);
        return &bindings;
    });
    EXPECT_EQ(passes, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    ASSERT_EQ(vbo.drawn.size(), 6u);
    for (int face = 0; face < 6; ++face)
    {
        EXPECT_EQ(vbo.masks[size_t(face)], 9u);
        SkyboxVertex first;
        // The first vertex is copied out as bytes, which needs no alignment of the recorded
        // buffer. Comparing it with corner 0 of the same face proves the order of the faces, not
        // just their number.
        std::memcpy(&first, vbo.drawn[size_t(face)].data(), sizeof(first));
        EXPECT_EQ(first.x, kSkyboxCube[face][0].x) << face;
        EXPECT_EQ(first.y, kSkyboxCube[face][0].y) << face;
        EXPECT_EQ(first.z, kSkyboxCube[face][0].z) << face;
    }
    EXPECT_EQ(device->GetWorldMatrix().GetPosition(), Vector3f(5, 6, 7)) << "matrices are restored";

    // A refused chunk skips its face.
    vbo.refuse = true;
    passes.clear();
    DrawSkyboxGeometry(*device, camera, 6, [&](int pass) {
        passes.push_back(pass);
        return &bindings;
    });
    // The chunk has to be obtained before the pass is applied: with every chunk refused the
    // callback is not called at all.
    EXPECT_TRUE(passes.empty());

    // Any count other than six takes the other path, tried here with 1 and 2. The VBO still
    // refuses chunks, which does not matter since these draws go through immediate vertices: 6
    // faces of 4 corners make 24, also after two passes.
    for (int count : {1, 2})
    {
        passes.clear();
        device->ClearCalls();
        DrawSkyboxGeometry(*device, camera, count, [&](int pass) {
            passes.push_back(pass);
            return &bindings;
        });
        EXPECT_EQ(int(passes.size()), count);
        EXPECT_EQ(device->GetImmediateVertices().size(), 24u) << "the whole cube per pass";
        EXPECT_EQ(device->GetImmediatePrimitive(), kPrimitiveQuads);
    }
    EXPECT_EQ(device->GetWorldMatrix().GetPosition(), Vector3f(5, 6, 7));
}

TEST(GUITextureTest, RectanglesSnapToWholePixels)
{
    struct Case {
        float in;
        float out;
    };
    // Halves go up, towards positive infinity, as floor(x + 0.5) does: -1.5 becomes -1 and -0.5
    // becomes 0. Rounding halves away from zero would give -2 and -1.
    for (const Case& c : {Case{10.5f, 11.0f}, Case{-0.5f, 0.0f}, Case{-0.6f, -1.0f}, Case{3.2f, 3.0f},
                          Case{-1.5f, -1.0f}})
        EXPECT_EQ(SnapGUIPixel(c.in), c.out) << c.in;
}

TEST(GUITextureTest, AStretchedQuadMapsTheSourceRectangle)
{
    // The arrays have room for the largest mesh, a 4 by 4 grid of 16 vertices with 9 quads of 6
    // indices. Without borders only one quad of it is used.
    GUITextureVertex vertices[16];
    uint16_t indices[54];
    int indexCount = 0;
    const int count = BuildGUITextureMesh(Rectf(10, 20, 100, 50), 64, 64, Rectf(0, 0, 1, 1), 0, 0, 0, 0, 0xFF00FF00u,
                                          vertices, indices, indexCount);
    ASSERT_EQ(count, 4);
    ASSERT_EQ(indexCount, 6);
    EXPECT_EQ(std::vector<uint16_t>(indices, indices + 6), (std::vector<uint16_t>{0, 2, 1, 1, 2, 3}));
    // Vertices go row by row from yMax down: the rectangle spans x 10 to 110 and y 20 to 70, so
    // vertex 0 is (10, 70) and vertex 3 the opposite corner (110, 20).
    EXPECT_EQ(vertices[0].x, 10.0f);
    EXPECT_EQ(vertices[0].y, 70.0f);
    EXPECT_EQ(vertices[0].v, 0.0f) << "vMin goes to the row at yMax";
    EXPECT_EQ(vertices[3].x, 110.0f);
    EXPECT_EQ(vertices[3].y, 20.0f);
    EXPECT_EQ(vertices[3].u, 1.0f);
    EXPECT_EQ(vertices[3].v, 1.0f);
    EXPECT_EQ(vertices[2].color, 0xFF00FF00u);
}

TEST(GUITextureTest, NineSliceBordersKeepTheirPixelSize)
{
    GUITextureVertex vertices[16];
    uint16_t indices[54];
    int indexCount = 0;
    // The borders 8, 4, 2, 6 are taken from xMin, xMax, yMin and yMax in that order. They stay in
    // pixels on the screen, 200 - 4 = 196, and become fractions of the 64 by 32 texture in the
    // source, 1 - 4 / 64.
    const int count = BuildGUITextureMesh(Rectf(0, 0, 200, 100), 64, 32, Rectf(0, 0, 1, 1), 8, 4, 2, 6, 0, vertices,
                                          indices, indexCount);
    ASSERT_EQ(count, 16);
    ASSERT_EQ(indexCount, 54);
    const float xs[4] = {0, 8, 196, 200};
    const float us[4] = {0, 8 / 64.0f, 1 - 4 / 64.0f, 1};
    const float ys[4] = {100, 94, 2, 0};
    const float vs[4] = {0, 6 / 32.0f, 1 - 2 / 32.0f, 1};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
        {
            const GUITextureVertex& v = vertices[row * 4 + column];
            EXPECT_EQ(v.x, xs[column]);
            EXPECT_EQ(v.y, ys[row]);
            EXPECT_FLOAT_EQ(v.u, us[column]);
            EXPECT_FLOAT_EQ(v.v, vs[row]);
        }
    // Each cell starting at vertex a gives a, a + 4, a + 1 and a + 1, a + 4, a + 5; the last cell
    // starts at 10 and so ends at vertex 15.
    EXPECT_EQ(std::vector<uint16_t>(indices, indices + 12),
              (std::vector<uint16_t>{0, 4, 1, 1, 4, 5, 1, 5, 2, 2, 5, 6}));
    EXPECT_EQ(indices[53], 15);
}

TEST_F(SkyboxTest, ANullGUITextureIsReported)
{
    LogCapture log;
    DrawGUITexture(Rectf(0, 0, 10, 10), nullptr, 0xFFFFFFFFu, nullptr);
    // The whole list is compared, so the error must be logged once and nothing else with it.
    EXPECT_EQ(log.GetMessages(), std::vector<std::string>{"DrawGUITexture: texture is null"});
}

TEST_F(SkyboxTest, TheGUILayerFindsNothingAtTheViewportsFarEdges)
{
    Camera& camera = NewCamera();
    GUILayer& layer = Add<GUILayer>(*camera.GetGameObject());
    EXPECT_EQ(layer.HitTest(camera, 640.0f, 10.0f), nullptr);
    EXPECT_EQ(layer.HitTest(camera, 10.0f, 480.0f), nullptr);
    EXPECT_EQ(layer.HitTest(camera, 10.0f, 10.0f), nullptr) << "no element is registered";
    // The ID names no live object, yet it is listed: the list holds IDs and leaves finding the
    // object to its users. Both adding and removing are applied before the list is read.
    GUILayer::AddElement(12345);
    GUILayer::ApplyPendingElements();
    EXPECT_EQ(GUILayer::GetElements().size(), 1u);
    layer.Render(camera);  // a dead ID is skipped
    // The list is static and outlives the layer, so the test takes its element out again.
    GUILayer::RemoveElement(12345);
    GUILayer::ApplyPendingElements();
    EXPECT_TRUE(GUILayer::GetElements().empty());
}
