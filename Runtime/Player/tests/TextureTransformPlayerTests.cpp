// A built level whose quads show a red-and-green texture through a fixed-function texture stage,
// run headless by the player on OpenGL ES 2.0 and 3.0 contexts: the material's offset and tiling
// of the texture become the stage's texture matrix, so an offset of half the texture swaps the
// halves and a tiling of two repeats them, where an identity stage shows red then green.
#include "Runtime/Player/tests/LitSceneDescription.h"
#include "Runtime/Player/tests/PerspectivePicture.h"
#include "Runtime/Player/tests/PlayerRunTestSupport.h"

#include <array>

namespace {

const int kStagePictureFrame = 3;
const Vector3f kStageCameraPosition(0.0f, 0.0f, -6.0f);
const float kQuadHalfWidth = 0.8f;
const std::array<int, 3> kStripeRed = {255, 0, 0};
const std::array<int, 3> kStripeGreen = {0, 255, 0};

const char* const kStageShader = "Shader \"Tests/Texture Stage\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } "
                                 "SubShader { Pass { Cull Off SetTexture [_MainTex] { combine texture } } } }";

/// A quad facing the camera, texture coordinates 0 to 1 from left to right and bottom to top.
MeshGeometry MakeQuadGeometry(float half)
{
    MeshGeometry quad;
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners) {
        quad.positions.push_back(Vector3f(c[0] * half, c[1] * half, 0.0f));
        quad.normals.push_back(Vector3f(0.0f, 0.0f, -1.0f));
        quad.uvs.push_back(Vector2f((c[0] + 1.0f) * 0.5f, (c[1] + 1.0f) * 0.5f));
    }
    quad.indices = {0, 1, 2, 0, 2, 3};
    return quad;
}

struct StageQuad {
    const char* name;
    /// The quads are stacked: the portrait screen is narrow.
    float y;
    float scaleX, offsetX;
};
const StageQuad kStageQuads[] = {{"Identity", 2.0f, 1.0f, 0.0f}, {"Offset", 0.0f, 1.0f, 0.5f}, {"Tiled", -2.0f, 2.0f, 0.0f}};

std::string DescribeStageLevel()
{
    std::string level =
        DescribeGlobalManagers("Scenes/Stages") +
        "  object 100 RenderSettings\n  object 101 LightmapSettings\n"
        "  object 110 GameObject\n    m_Name = \"Main Camera\"\n    m_IsActive = true\n"
        "    m_Component = [{first: 4, second: ref(111)}, {first: 20, second: ref(112)}]\n"
        "  object 111 Transform\n    m_GameObject = ref(110)\n"
        "    m_LocalPosition = " + DescribeVector3(kStageCameraPosition) + "\n"
        "  object 112 Camera\n    m_GameObject = ref(110)\n    m_Enabled = 1\n"
        "    m_ClearFlags = 2\n    m_BackGroundColor = {r: 0, g: 0, b: 0, a: 1}\n    m_RenderingPath = 1\n";
    std::string assets = "file \"sharedassets0.assets\"\n  object 900 Shader\n    m_Script = " +
                         QuotedDescriptionText(kStageShader) +
                         "\n  object 901 Texture2D image(\"stripes.png\")\n    m_Name = \"Stripes\"\n"
                         "    m_TextureSettings.m_FilterMode = 0\n";
    int id = 130;
    int materialID = 1000;
    for (const StageQuad& quad : kStageQuads) {
        level += DescribeMeshObject(id, quad.name, Vector3f(0.0f, quad.y, 0.0f), materialID);
        assets += "  object " + std::to_string(materialID) + " Material\n    m_Name = \"" + quad.name + "\"\n"
                  "    m_Shader = ref(900)\n"
                  "    m_SavedProperties.m_TexEnvs = [{first: {name: \"_MainTex\"}, second: {m_Texture: ref(901), "
                  "m_Scale: {x: " + std::to_string(quad.scaleX) + ", y: 1}, m_Offset: {x: " +
                  std::to_string(quad.offsetX) + ", y: 0}}}]\n";
        id += 10;
        ++materialID;
    }
    return level + assets + "  object 1 Mesh\n" + DescribeMesh(MakeQuadGeometry(kQuadHalfWidth), "Quad");
}

class TextureTransformPlayerTest : public BuiltBundleTest {};

TEST_F(TextureTransformPlayerTest, TheMaterialsTilingAndOffsetMoveTheStagesTexture)
{
    // Two texels: red on the left, green on the right.
    ASSERT_TRUE(WritePNG(m_Folder + "/stripes.png", 2, 1, {255, 0, 0, 255, 0, 255, 0, 255}));
    const std::string bundle = MakeBundle(DescribeStageLevel());
    LinkBuiltinResources();
    // Points at an eighth, three eighths, five eighths and seven eighths across each quad.
    const struct {
        const char* quad;
        std::array<std::array<int, 3>, 4> colours;
    } expected[] = {
        {"Identity", {kStripeRed, kStripeRed, kStripeGreen, kStripeGreen}},
        {"Offset", {kStripeGreen, kStripeGreen, kStripeRed, kStripeRed}},
        {"Tiled", {kStripeRed, kStripeGreen, kStripeRed, kStripeGreen}},
    };
    for (int gles : {2, 3}) {
        SCOPED_TRACE("OpenGL ES " + std::to_string(gles));
        const DecodedImage image = RunForPicture(bundle, kStagePictureFrame, gles, "stages");
        ASSERT_TRUE(image.ok);
        for (size_t q = 0; q < 3; ++q) {
            for (int sample = 0; sample < 4; ++sample) {
                const float u = (2.0f * float(sample) + 1.0f) / 8.0f;
                const Vector3f world((2.0f * u - 1.0f) * kQuadHalfWidth, kStageQuads[q].y, 0.0f);
                const PicturePoint point = ProjectOntoPicture(image, kStageCameraPosition,
                                                              Quaternionf(0.0f, 0.0f, 0.0f, 1.0f), world);
                ASSERT_TRUE(point.inside);
                EXPECT_EQ(expected[q].colours[size_t(sample)], point.rgb)
                    << expected[q].quad << " quad at u " << u;
            }
        }
    }
}

}  // namespace
