// The sky box on the OpenGL ES 2.0 device on Mesa, read back pixel by pixel: a camera that clears
// with the render settings' sky box looks at one face of it in each of the six directions, drawn
// by the face's own pass of a six-pass shader, and through the cube of a one-pass shader whose
// texture coordinates are the directions.
#include <cmath>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/GfxDevice/tests/GLES20DeviceFixture.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Renderers/RenderPathCommon.h"
#include "Runtime/Renderers/tests/RendererTestSupport.h"
#include "Runtime/Textures/RenderTexture.h"

namespace {

/// Pass k draws its face in colour k: red, green, blue, yellow, magenta, cyan.
const char* const kSixFacesShader = R"(Shader "Test/SixFaces" {
SubShader {
    Pass {
        ZTest Always ZWrite Off Cull Off
        Program "vp" { SubProgram {
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
void main() {
    gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0);
}
#endif
" } }
    }
    Pass {
        ZTest Always ZWrite Off Cull Off
        Program "vp" { SubProgram {
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
void main() {
    gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0);
}
#endif
" } }
    }
    Pass {
        ZTest Always ZWrite Off Cull Off
        Program "vp" { SubProgram {
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
void main() {
    gl_FragColor = vec4(0.0, 0.0, 1.0, 1.0);
}
#endif
" } }
    }
    Pass {
        ZTest Always ZWrite Off Cull Off
        Program "vp" { SubProgram {
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
void main() {
    gl_FragColor = vec4(1.0, 1.0, 0.0, 1.0);
}
#endif
" } }
    }
    Pass {
        ZTest Always ZWrite Off Cull Off
        Program "vp" { SubProgram {
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
void main() {
    gl_FragColor = vec4(1.0, 0.0, 1.0, 1.0);
}
#endif
" } }
    }
    Pass {
        ZTest Always ZWrite Off Cull Off
        Program "vp" { SubProgram {
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
void main() {
    gl_FragColor = vec4(0.0, 1.0, 1.0, 1.0);
}
#endif
" } }
    }
} })";

/// One pass: the absolute direction of each point as its colour.
const char* const kDirectionCubeShader = R"(Shader "Test/DirectionCube" {
SubShader {
    Pass {
        ZTest Always ZWrite Off Cull Off
        Program "vp" { SubProgram {
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec3 xlv_Direction;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_Direction = _glesMultiTexCoord0.xyz;
}
#endif
#ifdef FRAGMENT
varying highp vec3 xlv_Direction;
void main() {
    gl_FragColor = vec4(abs(normalize(xlv_Direction)), 1.0);
}
#endif
" } }
    }
} })";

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

class SkyboxGLESTest : public GLES20DeviceTest, public RendererWorld, public ShaderWorld {
protected:
    void SetUp() override
    {
        GLES20DeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        Start();
        m_Installed = true;
        SetGfxDevice(m_Device.get());
        StartShaders();
        InstallForwardAndVertexLitPaths();
        GetRenderManager().SetWindowRect(Rectf(0, 0, kWidth, kHeight));
        m_Settings = static_cast<RenderSettings*>(
            Object::Produce(RenderSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Settings->Reset();
        m_Objects.push_back(m_Settings->GetInstanceID());
        SetManagerInContext(ManagerContext::kRenderSettings, m_Settings);
        GameObject& gameObject = NewObject(false);
        m_Camera = &Add<Camera>(gameObject);
        m_Camera->SetClearFlags(kClearSkybox);
        m_Camera->SetBackgroundColor(ColorRGBA(0, 0, 0, 1));
        gameObject.Activate();
    }
    void TearDown() override
    {
        if (m_Installed)
        {
            SetManagerInContext(ManagerContext::kRenderSettings, nullptr);
            SetRenderPathFunctions(RenderPathFunctions());
            RenderTexture::SetActive(nullptr);
            StopShaders();
            Stop();
            m_Device.release();
            SetGfxDevice(nullptr);
        }
        GLES20DeviceTest::TearDown();
    }
    /// The middle of the picture of the sky box in the shader, the camera turned by the angles.
    std::vector<int> CentreLooking(const Vector3f& euler)
    {
        m_Camera->GetGameObject()->QueryComponent<Transform>()->SetRotation(EulerToQuaternion(euler));
        ClearTo(0.5f, 0.5f, 0.5f);
        ProcessPendingSceneUpdates();
        GetGfxDevice()->BeginFrame();
        GetRenderManager().RenderCameras();
        GetGfxDevice()->EndFrame();
        RenderTexture::SetActive(nullptr);
        return PixelAt(kWidth / 2, kHeight / 2);
    }
    /// Within 24 of 255: the middle pixel looks a little off the axis (about 0.07 on x and y).
    static void ExpectNear(const std::vector<int>& expected, const std::vector<int>& actual, const char* what)
    {
        ASSERT_EQ(expected.size(), actual.size()) << what;
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(expected[i], actual[i], 24) << what << ", channel " << i;
    }

    bool m_Installed = false;
    RenderSettings* m_Settings = nullptr;
    Camera* m_Camera = nullptr;
};

TEST_P(SkyboxGLESTest, ASixPassSkyShowsEachDirectionsOwnFace)
{
    m_Settings->SetSkyboxMaterialID(MakeMaterial(MakeShader(kSixFacesShader))->GetInstanceID());
    for (const Look& look : kLooks)
        ExpectNear(look.face, CentreLooking(look.euler), look.what);
}

TEST_P(SkyboxGLESTest, AOnePassSkyDrawsTheCubeWithItsDirectionsAsTextureCoordinates)
{
    m_Settings->SetSkyboxMaterialID(MakeMaterial(MakeShader(kDirectionCubeShader))->GetInstanceID());
    for (const Look& look : kLooks)
        ExpectNear(look.direction, CentreLooking(look.euler), look.what);
}
INSTANTIATE_TEST_SUITE_P(Api, SkyboxGLESTest, ::testing::Values(2));

}  // namespace
