// A built level whose render settings turn fog on, run headless by the player on OpenGL ES 2.0 and
// 3.0 contexts: far cubes drawn by a fixed-function pass and by a pass with its own GPU program
// both fade into the fog colour by the fog's own formula, a pass that switches fog off keeps its
// colour, and with fog off in the settings every cube keeps its colour.
#include "Runtime/Player/tests/LitSceneDescription.h"
#include "Runtime/Player/tests/PerspectivePicture.h"
#include "Runtime/Player/tests/PlayerRunTestSupport.h"

#include <array>
#include <cmath>

namespace {

const int kFogPictureFrame = 3;
const Vector3f kFogCameraPosition(0.0f, 0.0f, -6.0f);
const float kFogCubeHalfSize = 0.6f;
const float kFogCubeDepth = 6.0f;
const Vector3f kFixedFunctionCube(-1.6f, 0.0f, kFogCubeDepth);
const Vector3f kProgramCube(0.0f, 0.0f, kFogCubeDepth);
const Vector3f kUnfoggedCube(1.6f, 0.0f, kFogCubeDepth);

const char* const kFixedFunctionShader = "Shader \"Tests/Fog Fixed\" { SubShader { Pass { Color (0, 0, 1, 1) } } }";

struct FogSettings {
    const char* name;
    bool fog;
    int mode;
    float start, end, density;
};

/// Three blue cubes in front of a forward camera with a black clear colour, in red fog.
std::string DescribeFogLevel(const FogSettings& fog)
{
    std::ostringstream settings;
    settings << "  object 100 RenderSettings\n    m_AmbientLight = {r: 0.2, g: 0.2, b: 0.2, a: 1}\n"
             << "    m_Fog = " << (fog.fog ? 1 : 0) << "\n    m_FogMode = " << fog.mode
             << "\n    m_FogColor = {r: 1, g: 0, b: 0, a: 1}\n    m_LinearFogStart = " << fog.start
             << "\n    m_LinearFogEnd = " << fog.end << "\n    m_FogDensity = " << fog.density << "\n";
    std::string level = settings.str() +
                        "  object 101 LightmapSettings\n"
                        "  object 110 GameObject\n    m_Name = \"Main Camera\"\n    m_IsActive = true\n"
                        "    m_Component = [{first: 4, second: ref(111)}, {first: 20, second: ref(112)}]\n"
                        "  object 111 Transform\n    m_GameObject = ref(110)\n"
                        "    m_LocalPosition = " + DescribeVector3(kFogCameraPosition) + "\n"
                        "  object 112 Camera\n    m_GameObject = ref(110)\n    m_Enabled = 1\n"
                        "    m_ClearFlags = 2\n    m_BackGroundColor = {r: 0, g: 0, b: 0, a: 1}\n"
                        "    m_RenderingPath = 1\n";
    std::string assets = "file \"sharedassets0.assets\"\n";
    const struct {
        const char* name;
        Vector3f position;
        std::string shader;
    } cubes[] = {{"Fixed", kFixedFunctionCube, kFixedFunctionShader},
                 {"Program", kProgramCube, DescribeFlatColourShader("Tests/Fog Program")},
                 {"Unfogged", kUnfoggedCube, DescribeFlatColourShader("Tests/Fog Off Program", "Fog { Mode Off }")}};
    int id = 130;
    int materialID = 1000;
    for (const auto& cube : cubes) {
        level += DescribeMeshObject(id, cube.name, cube.position, materialID);
        assets += DescribeShaderMaterial(materialID, cube.name, cube.shader,
                                         "    m_SavedProperties.m_Colors = [{first: {name: \"_Color\"}, second: {r: 0, g: 0, b: 1, a: 1}}]\n");
        id += 10;
        ++materialID;
    }
    return level + assets + "  object 1 Mesh\n" + DescribeMesh(MakeCubeGeometry(kFogCubeHalfSize), "Box");
}

/// The share of the object's own colour that stays at clip depth z (1 without fog): linear fog
/// (end - z) / (end - start), exponential e^(-density z), exponential squared e^(-(density z)^2),
/// each clamped to 0..1.
float FogVisibility(const FogSettings& fog, float z)
{
    float visibility = 1.0f;
    if (!fog.fog)
        return visibility;
    if (fog.mode == 1)
        visibility = (fog.end - z) / (fog.end - fog.start);
    else if (fog.mode == 2)
        visibility = std::exp(-fog.density * z);
    else if (fog.mode == 3)
        visibility = std::exp(-(fog.density * z) * (fog.density * z));
    return std::fmin(1.0f, std::fmax(0.0f, visibility));
}

class FogPlayerTest : public BuiltBundleTest, public testing::WithParamInterface<FogSettings> {
protected:
    std::string MakeLevelBundle(const FogSettings& fog)
    {
        const std::string managers = DescribeGlobalManagers("Scenes/Fog");
        const std::string bundle = MakeBundle(managers + DescribeFogLevel(fog));
        LinkBuiltinResources();
        return bundle;
    }
};

TEST_P(FogPlayerTest, FarCubesFadeIntoTheFogWhateverDrawsThem)
{
    const FogSettings fog = GetParam();
    const std::string bundle = MakeLevelBundle(fog);
    for (int gles : {2, 3}) {
        SCOPED_TRACE("OpenGL ES " + std::to_string(gles));
        const DecodedImage image = RunForPicture(bundle, kFogPictureFrame, gles, fog.name);
        ASSERT_TRUE(image.ok);
        const Quaternionf identity(0.0f, 0.0f, 0.0f, 1.0f);
        const Vector3f front(0.0f, 0.0f, -kFogCubeHalfSize);
        for (const Vector3f& cube : {kFixedFunctionCube, kProgramCube}) {
            const PicturePoint point = ProjectOntoPicture(image, kFogCameraPosition, identity, cube + front);
            ASSERT_TRUE(point.inside);
            const float visibility = FogVisibility(fog, point.clip[2]);
            const std::array<int, 3> expected = {int(std::lround(255.0f * (1.0f - visibility))), 0,
                                                 int(std::lround(255.0f * visibility))};
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_NEAR(expected[size_t(channel)], point.rgb[size_t(channel)], 4)
                    << "cube at x " << cube.x << ", channel " << channel << ", fog visibility " << visibility;
        }
        const PicturePoint unfogged = ProjectOntoPicture(image, kFogCameraPosition, identity, kUnfoggedCube + front);
        EXPECT_EQ((std::array<int, 3>{0, 0, 255}), unfogged.rgb) << "the pass that turns fog off";
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, FogPlayerTest,
                         testing::Values(FogSettings{"linear", true, 1, 2.0f, 22.0f, 0.0f},
                                         FogSettings{"exponential", true, 2, 0.0f, 300.0f, 0.08f},
                                         FogSettings{"squared", true, 3, 0.0f, 300.0f, 0.1f},
                                         FogSettings{"off", false, 1, 2.0f, 22.0f, 0.1f}),
                         [](const testing::TestParamInfo<FogSettings>& info) { return std::string(info.param.name); });

}  // namespace
