// The sky box on the OpenGL ES 2.0 and 3.0 devices on Mesa, read back pixel by pixel: a camera that clears
// with the render settings' sky box looks at one face of it in each of the six directions, drawn
// by the face's own pass of a six-pass shader, and through the cube of a one-pass shader whose
// texture coordinates are the directions.
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/GfxDevice/tests/GLES30DeviceFixture.h"
#include "Runtime/Renderers/tests/PictureSceneGLES.h"

namespace {

/// Pass k draws its face in colour k: red, green, blue, yellow, magenta, cyan.
std::string SixFacesShaderText()
{
    std::string passes;
    for (const char* colour : {"1.0, 0.0, 0.0", "0.0, 1.0, 0.0", "0.0, 0.0, 1.0", "1.0, 1.0, 0.0", "1.0, 0.0, 1.0",
                               "0.0, 1.0, 1.0"})
        passes += SolidPassText("", "", std::string("vec4(") + colour + ", 1.0)");
    return SolidShaderText("Test/SixFaces", "", passes);
}

/// One pass: the absolute direction of each point as its colour.
const std::string kDirectionCubeShader =
    SolidShaderText("Test/DirectionCube", "", SolidPassText("", "", "vec4(abs(normalize(xlv_Direction)), 1.0)", true));

constexpr float kHalfTurn = 3.14159265f;
constexpr float kQuarterTurn = kHalfTurn * 0.5f;

struct Look {
    const char* what;
    Vector3f euler;
    std::vector<int> face;       // the six-pass shader's colour
    std::vector<int> direction;  // the direction cube's colour
};
const Look kLooks[] = {
    {"along +z", Vector3f(0, 0, 0), {255, 0, 0, 255}, {0, 0, 255, 255}},
    {"along -z", Vector3f(0, kHalfTurn, 0), {0, 255, 0, 255}, {0, 0, 255, 255}},
    {"along +x", Vector3f(0, kQuarterTurn, 0), {0, 0, 255, 255}, {255, 0, 0, 255}},
    {"along -x", Vector3f(0, -kQuarterTurn, 0), {255, 255, 0, 255}, {255, 0, 0, 255}},
    {"up", Vector3f(-kQuarterTurn, 0, 0), {255, 0, 255, 255}, {0, 255, 0, 255}},
    {"down", Vector3f(kQuarterTurn, 0, 0), {0, 255, 255, 255}, {0, 255, 0, 255}},
};

/// A camera that clears with the render settings' sky box, on the device of `DeviceTest`.
template <class DeviceTest>
class SkyboxScene : public PictureSceneGLES<DeviceTest> {
protected:
    using Scene = PictureSceneGLES<DeviceTest>;

    void SetUp() override
    {
        Scene::SetUp();
        if (!this->m_Installed)
            return;
        m_Settings = static_cast<RenderSettings*>(
            Object::Produce(RenderSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Settings->Reset();
        this->m_Objects.push_back(m_Settings->GetInstanceID());
        SetManagerInContext(ManagerContext::kRenderSettings, m_Settings);
        GameObject& gameObject = this->NewObject(false);
        m_Camera = &this->template Add<Camera>(gameObject);
        m_Camera->SetClearFlags(kClearSkybox);
        m_Camera->SetBackgroundColor(ColorRGBA(0, 0, 0, 1));
        gameObject.Activate();
    }
    void TearDown() override
    {
        if (this->m_Installed)
            SetManagerInContext(ManagerContext::kRenderSettings, nullptr);
        Scene::TearDown();
    }
    /// The middle of the picture of the sky box, the camera turned by the angles.
    std::vector<int> CentreLooking(const Vector3f& euler)
    {
        m_Camera->GetGameObject()->QueryComponent<Transform>()->SetRotation(EulerToQuaternion(euler));
        this->ClearTo(0.5f, 0.5f, 0.5f);
        this->RenderFrame();
        return this->PixelAt(Scene::kWidth / 2, Scene::kHeight / 2);
    }
    /// Within 24 of 255: the middle pixel looks a little off the axis (about 0.07 on x and y).
    static void ExpectNear(const std::vector<int>& expected, const std::vector<int>& actual, const char* what)
    {
        ASSERT_EQ(expected.size(), actual.size()) << what;
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(expected[i], actual[i], 24) << what << ", channel " << i;
    }
    void ExpectEachDirectionsOwnFace()
    {
        m_Settings->SetSkyboxMaterialID(this->MakeMaterial(this->MakeShader(SixFacesShaderText()))->GetInstanceID());
        for (const Look& look : kLooks)
            ExpectNear(look.face, CentreLooking(look.euler), look.what);
    }
    void ExpectTheDirectionsOfTheCube()
    {
        m_Settings->SetSkyboxMaterialID(this->MakeMaterial(this->MakeShader(kDirectionCubeShader))->GetInstanceID());
        for (const Look& look : kLooks)
            ExpectNear(look.direction, CentreLooking(look.euler), look.what);
    }

    RenderSettings* m_Settings = nullptr;
    Camera* m_Camera = nullptr;
};

class SkyboxGLESTest : public SkyboxScene<GLES20DeviceTest> {};
class SkyboxGLES3Test : public SkyboxScene<GLES30DeviceTest> {};

TEST_P(SkyboxGLESTest, ASixPassSkyShowsEachDirectionsOwnFace)
{
    ExpectEachDirectionsOwnFace();
}
TEST_P(SkyboxGLESTest, AOnePassSkyDrawsTheCubeWithItsDirectionsAsTextureCoordinates)
{
    ExpectTheDirectionsOfTheCube();
}
TEST_P(SkyboxGLES3Test, ASixPassSkyShowsEachDirectionsOwnFace)
{
    ExpectEachDirectionsOwnFace();
}
TEST_P(SkyboxGLES3Test, AOnePassSkyDrawsTheCubeWithItsDirectionsAsTextureCoordinates)
{
    ExpectTheDirectionsOfTheCube();
}
INSTANTIATE_TEST_SUITE_P(Api, SkyboxGLESTest, ::testing::Values(2));
INSTANTIATE_TEST_SUITE_P(Api, SkyboxGLES3Test, ::testing::Values(3));

}  // namespace
