// A built level with more lights that draw halos than one immediate-mode batch holds, run by the
// player on OpenGL ES 2.0 and 3.0: with a white falloff texture and full halo strength every halo
// is a white square of its light's range around the light, each of its eight triangles filled,
// the last halos as much as the first.
#include "Runtime/Player/tests/LitSceneDescription.h"
#include "Runtime/Player/tests/PerspectivePicture.h"
#include "Runtime/Player/tests/PlayerRunTestSupport.h"

#include <array>
#include <string>
#include <vector>

namespace {

const int kHaloPictureFrame = 3;
/// 112 halos, a strip of 2352 vertices; the portrait picture is narrow.
const int kHaloColumns = 8;
const int kHaloRows = 14;
const float kHaloSpacing = 0.7f;
const float kHaloDepth = 10.0f;
/// The lights' range, which is the halos' radius at halo strength 1.
const float kHaloRange = 0.25f;

Vector3f HaloPosition(int index)
{
    const int column = index % kHaloColumns, row = index / kHaloColumns;
    return Vector3f((float(column) - 0.5f * float(kHaloColumns - 1)) * kHaloSpacing,
                    (float(row) - 0.5f * float(kHaloRows - 1)) * kHaloSpacing, kHaloDepth);
}

/// A forward camera at the origin with a black clear colour, and one point light with a halo at
/// each grid position; the render settings draw halos at full strength with a white falloff.
std::string DescribeHaloLevel()
{
    // The halos' shader is reached by name through the script mapper.
    std::string managers = DescribeGlobalManagers("Scenes/Halos");
    const std::string mapper = "  object 16 ScriptMapper\n";
    managers.replace(managers.find(mapper), mapper.size(),
                     mapper + "    m_Shaders.m_ObjectToName = [{first: ref(\"Library/orvel default resources\", 105), "
                              "second: \"Hidden/Internal-Halo\"}]\n");
    std::string level = managers +
                        "  object 100 RenderSettings\n    m_HaloStrength = 1\n"
                        "    m_HaloTexture = ref(\"sharedassets0.assets\", 901)\n"
                        "  object 101 LightmapSettings\n  object 102 HaloManager\n"
                        "  object 110 GameObject\n    m_Name = \"Main Camera\"\n    m_IsActive = true\n"
                        "    m_Component = [{first: 4, second: ref(111)}, {first: 20, second: ref(112)}]\n"
                        "  object 111 Transform\n    m_GameObject = ref(110)\n"
                        "  object 112 Camera\n    m_GameObject = ref(110)\n    m_Enabled = 1\n"
                        "    m_ClearFlags = 2\n    m_BackGroundColor = {r: 0, g: 0, b: 0, a: 1}\n"
                        "    m_RenderingPath = 1\n";
    for (int i = 0; i < kHaloColumns * kHaloRows; ++i) {
        const std::string go = std::to_string(200 + 3 * i), transform = std::to_string(201 + 3 * i),
                          light = std::to_string(202 + 3 * i);
        level += "  object " + go + " GameObject\n    m_Name = \"Halo " + std::to_string(i) +
                 "\"\n    m_IsActive = true\n"
                 "    m_Component = [{first: 4, second: ref(" + transform + ")}, {first: 108, second: ref(" + light +
                 ")}]\n"
                 "  object " + transform + " Transform\n    m_GameObject = ref(" + go + ")\n"
                 "    m_LocalPosition = " + DescribeVector3(HaloPosition(i)) + "\n"
                 "  object " + light + " Light\n    m_GameObject = ref(" + go + ")\n    m_Enabled = 1\n"
                 "    m_Type = 2\n    m_Color = {r: 1, g: 1, b: 1, a: 1}\n    m_Intensity = 1\n"
                 "    m_Range = " + std::to_string(kHaloRange) + "\n    m_DrawHalo = 1\n";
    }
    return level + "file \"sharedassets0.assets\"\n  object 901 Texture2D image(\"white.png\")\n"
                   "    m_Name = \"White Falloff\"\n";
}

class HaloPlayerTest : public BuiltBundleTest {};

TEST_F(HaloPlayerTest, EveryHaloOfALongStripIsAWholeSquare)
{
    ASSERT_TRUE(WritePNG(m_Folder + "/white.png", 2, 2, std::vector<unsigned char>(16, 255)));
    const std::string bundle = MakeBundle(DescribeHaloLevel());
    LinkBuiltinResources();
    // One point inside each of the eight triangles of a halo's fan (halves and three quarters of
    // the radius from the centre, all around), and one just outside its square.
    const float s = kHaloRange;
    const std::array<Vector3f, 8> inside = {Vector3f(0.5f * s, 0.75f * s, 0),   Vector3f(0.75f * s, 0.5f * s, 0),
                                            Vector3f(0.75f * s, -0.5f * s, 0),  Vector3f(0.5f * s, -0.75f * s, 0),
                                            Vector3f(-0.5f * s, -0.75f * s, 0), Vector3f(-0.75f * s, -0.5f * s, 0),
                                            Vector3f(-0.75f * s, 0.5f * s, 0),  Vector3f(-0.5f * s, 0.75f * s, 0)};
    const Quaternionf identity(0.0f, 0.0f, 0.0f, 1.0f);
    const Vector3f camera(0.0f, 0.0f, 0.0f);
    for (int gles : {2, 3}) {
        SCOPED_TRACE("OpenGL ES " + std::to_string(gles));
        const DecodedImage image = RunForPicture(bundle, kHaloPictureFrame, gles, "halos");
        ASSERT_TRUE(image.ok);
        int wrong = 0;
        for (int i = 0; i < kHaloColumns * kHaloRows; ++i) {
            for (size_t k = 0; k < inside.size(); ++k) {
                const PicturePoint point = ProjectOntoPicture(image, camera, identity, HaloPosition(i) + inside[k]);
                ASSERT_TRUE(point.inside) << "halo " << i;
                if (point.rgb != std::array<int, 3>{255, 255, 255} && ++wrong <= 8)
                    ADD_FAILURE() << "halo " << i << ", triangle " << k << ": " << point.rgb[0] << " "
                                  << point.rgb[1] << " " << point.rgb[2];
            }
            const PicturePoint outside =
                ProjectOntoPicture(image, camera, identity, HaloPosition(i) + Vector3f(1.4f * s, 0.0f, 0.0f));
            EXPECT_EQ((std::array<int, 3>{0, 0, 0}), outside.rgb) << "beside halo " << i;
        }
        EXPECT_EQ(0, wrong);
    }
}

}  // namespace
