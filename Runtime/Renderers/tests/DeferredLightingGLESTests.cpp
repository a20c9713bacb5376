// The deferred lighting path on the OpenGL ES 2.0 and 3.0 devices on Mesa: a plane whose shader
// has a deferred subshader, lit through the project's lighting shader and drawn by a deferred
// camera; a point light brightens it under the light as the forward path does and not beyond its
// range, a directional light evenly; without lights, or without the lighting shader, it is unlit.
// Point lights wholly between the near and far planes and a spot light are drawn with the built-in
// light meshes, the spot lighting only inside its cone; a spot light's cookie shapes its light as
// in the forward path, and no cookie is left behind for a light without one. The depth the
// lights read is drawn in a pass of its own on OpenGL ES 2.0 and copied on 3.0. A light excluding
// five layers leaves the four with stencil bits dark. A quad under a shadow-casting directional, spot or point light
// leaves its shadow on the plane where the forward path's falls; without the shadow-collect shader
// the main light lights it unshadowed and says so once. Also the path's rules: the layer stencil
// bits, the base pass's stencil values, the light shapes and the light meshes.
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraFrameQueries.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Core/Math/MathUtility.h"
#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/tests/GLES20DeviceFixture.h"
#include "Runtime/GfxDevice/tests/GLES30DeviceFixture.h"
#include "Runtime/Renderers/DeferredRenderLoop.h"
#include "Runtime/Renderers/LightVolumeMeshes.h"
#include "Runtime/Renderers/RenderPathCommon.h"
#include "Runtime/Renderers/tests/RendererTestSupport.h"
#include "Runtime/Serialization/BuiltinResourceManager.h"
#include "Runtime/Shaders/GlobalPropertySheet.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/RenderTexturePool.h"
#include "Runtime/Textures/Texture2D.h"

namespace {

/// Writes the world normal in the base pass; multiplies its colour by the light buffer's light in
/// the final pass.
const char* const kDeferredLitShader = R"(Shader "Test/DeferredLit" {
Properties { _Color ("Color", Color) = (1, 1, 1, 1) }
SubShader {
    Pass {
        Tags { "LightMode"="PrePassBase" }
        Program "vp" { SubProgram {
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute mediump vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
varying mediump vec3 xlv_Normal;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_Normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
}
#endif
#ifdef FRAGMENT
varying mediump vec3 xlv_Normal;
void main() {
    gl_FragColor = vec4(normalize(xlv_Normal) * 0.5 + 0.5, 0.0);
}
#endif
" }
        SubProgram {
"!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in mediump vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
out mediump vec3 xlv_Normal;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_Normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
}
#endif
#ifdef FRAGMENT
in mediump vec3 xlv_Normal;
out lowp vec4 _glesFragColor;
void main() {
    _glesFragColor = vec4(normalize(xlv_Normal) * 0.5 + 0.5, 0.0);
}
#endif
" } }
    }
    Pass {
        Tags { "LightMode"="PrePassFinal" }
        Program "vp" { SubProgram {
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec4 xlv_ScreenPos;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_ScreenPos = gl_Position;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _LightBuffer;
uniform lowp vec4 _Color;
varying highp vec4 xlv_ScreenPos;
void main() {
    highp vec2 uv = xlv_ScreenPos.xy / xlv_ScreenPos.w * 0.5 + 0.5;
    highp vec3 light = -log2(texture2D(_LightBuffer, uv).rgb);
    gl_FragColor = vec4(_Color.rgb * light, 1.0);
}
#endif
" }
        SubProgram {
"!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
out highp vec4 xlv_ScreenPos;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_ScreenPos = gl_Position;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _LightBuffer;
uniform lowp vec4 _Color;
in highp vec4 xlv_ScreenPos;
out lowp vec4 _glesFragColor;
void main() {
    highp vec2 uv = xlv_ScreenPos.xy / xlv_ScreenPos.w * 0.5 + 0.5;
    highp vec3 light = -log2(texture(_LightBuffer, uv).rgb);
    _glesFragColor = vec4(_Color.rgb * light, 1.0);
}
#endif
" }
        SubProgram { Keywords { "HDR_LIGHT_PREPASS_ON" }
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec4 xlv_ScreenPos;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_ScreenPos = gl_Position;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _LightBuffer;
uniform lowp vec4 _Color;
varying highp vec4 xlv_ScreenPos;
void main() {
    highp vec2 uv = xlv_ScreenPos.xy / xlv_ScreenPos.w * 0.5 + 0.5;
    gl_FragColor = vec4(_Color.rgb * texture2D(_LightBuffer, uv).rgb, 1.0);
}
#endif
" }
        SubProgram { Keywords { "HDR_LIGHT_PREPASS_ON" }
"!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
out highp vec4 xlv_ScreenPos;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_ScreenPos = gl_Position;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _LightBuffer;
uniform lowp vec4 _Color;
in highp vec4 xlv_ScreenPos;
out lowp vec4 _glesFragColor;
void main() {
    highp vec2 uv = xlv_ScreenPos.xy / xlv_ScreenPos.w * 0.5 + 0.5;
    _glesFragColor = vec4(_Color.rgb * texture(_LightBuffer, uv).rgb, 1.0);
}
#endif
" } }
    }
}
})";

/// Drawn forward: shows, at each of its pixels, the linear depth of the camera depth texture in
/// red, and of the depth-normals texture the normal's x in green and the depth's high byte in blue.
const char* const kShowDepthsShader = R"(Shader "Test/ShowDepths" {
SubShader {
    Tags { "RenderType"="Opaque" }
    Pass {
        Tags { "LightMode"="ForwardBase" }
        Program "vp" { SubProgram {
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec4 xlv_ScreenPos;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_ScreenPos = gl_Position;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraDepthNormalsTexture;
uniform highp vec4 _ZBufferParams;
varying highp vec4 xlv_ScreenPos;
void main() {
    highp vec2 uv = xlv_ScreenPos.xy / xlv_ScreenPos.w * 0.5 + 0.5;
    highp float depth = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    gl_FragColor = vec4(depth, texture2D(_CameraDepthNormalsTexture, uv).rb, 1.0);
}
#endif
" }
        SubProgram {
"!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
out highp vec4 xlv_ScreenPos;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_ScreenPos = gl_Position;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraDepthNormalsTexture;
uniform highp vec4 _ZBufferParams;
in highp vec4 xlv_ScreenPos;
out lowp vec4 _glesFragColor;
void main() {
    highp vec2 uv = xlv_ScreenPos.xy / xlv_ScreenPos.w * 0.5 + 0.5;
    highp float depth = 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y);
    _glesFragColor = vec4(depth, texture(_CameraDepthNormalsTexture, uv).rb, 1.0);
}
#endif
" } }
    }
}
})";

int DeferredPlayerPath()
{
    return kRenderPathPrePass;
}
int FourPixelLights()
{
    return 4;
}
void HardShadowsWithinTwentyUnits(ShadowQualitySettings& settings)
{
    settings = ShadowQualitySettings();
    settings.shadows = 1;
    settings.shadowResolution = 3;
    settings.shadowDistance = 20.0f;
}

void SoftShadowsWithinTwentyUnits(ShadowQualitySettings& settings)
{
    HardShadowsWithinTwentyUnits(settings);
    settings.shadows = 2;
}

/// A deferred scene on the device of `DeviceTest` (the OpenGL ES 2.0 or 3.0 fixture).
template <class DeviceTest>
class DeferredScene : public DeviceTest, public RendererWorld, public ShaderWorld {
protected:
    static const int kWidth = DeviceTest::kWidth;
    static const int kHeight = DeviceTest::kHeight;
    using DeviceTest::ClearTo;
    using DeviceTest::CountCalls;
    using DeviceTest::PixelAt;

    void SetUp() override
    {
        DeviceTest::SetUp();
        if (this->HasFatalFailure())
            return;
        if (!GetGraphicsCaps().hasDepthStencilTexture)
            GTEST_SKIP() << "no depth textures on this device";
        m_Caps.reset(new ScopedGraphicsCapsOverride(GetGraphicsCaps()));
        m_Caps->Caps().hasPrePassRenderLoop = true;
        Start();
        m_Installed = true;
        SetGfxDevice(this->m_Device.get());
        StartShaders();
        InitializeBuiltinTextures();
        InstallForwardAndVertexLitPaths();
        CameraFrameQueries queries;
        queries.pixelLightCount = FourPixelLights;
        SetCameraFrameQueries(queries);
        GetRenderManager().SetWindowRect(Rectf(0, 0, kWidth, kHeight));
        for (const char* file : {"Internal-PrePassLighting.shader", "Internal-BlitCopy.shader"})
            MakeShader(ReadContentShader(file));
        if (!GetBuiltinResourceManager().IsReady())
            GetBuiltinResourceManager().InitializeResources();
        ResetDeferredLightingResources();
    }
    void TearDown() override
    {
        if (m_SettingsInstalled)
            SetManagerInContext(ManagerContext::kRenderSettings, nullptr);
        if (m_Installed)
        {
            // The light meshes made for this test go with its objects.
            for (const BuiltinResourceManager::Resource& resource : GetBuiltinResourceManager().GetResources())
                if (resource.classID == Mesh::kClassID && resource.instanceID != 0)
                    if (Object* mesh = PPtr<Object>(resource.instanceID))
                        DestroySingleObject(mesh);
            ResetDeferredLightingResources();
            SetRenderPathFunctions(RenderPathFunctions());
            SetCameraFrameQueries(CameraFrameQueries());
            RenderTexture::SetActive(nullptr);
            GetRenderTexturePool().ReleaseAll();
            CleanupBuiltinTextures();
            StopShaders();
            Stop();
            this->m_Device.release();
            SetGfxDevice(nullptr);
            m_Caps.reset();
        }
        DeviceTest::TearDown();
    }

    /// A camera 4 units in front of the plane z = 0, looking at it, with the far plane at 5.
    Camera& NewCamera(int path)
    {
        GameObject& gameObject = NewObject(false);
        gameObject.QueryComponent<Transform>()->SetPosition(Vector3f(0, 0, 4));
        gameObject.QueryComponent<Transform>()->SetRotation(EulerToQuaternion(Vector3f(0, kPI, 0)));
        Camera& camera = Add<Camera>(gameObject);
        camera.SetRenderingPath(path);
        camera.SetClearFlags(kClearSolidColor);
        camera.SetBackgroundColor(ColorRGBA(0, 0, 1, 1));
        camera.SetFar(5.0f);
        gameObject.Activate();
        return camera;
    }
    /// A white plane 20 units wide at z = 0 facing the camera.
    /// Or a strip of it from x = left, `width` wide, on the layer.
    void NewPlane(float left = -10.0f, float width = 20.0f, int layer = 0)
    {
        Mesh& quad = NewQuadStrip(1);
        GameObject& gameObject = NewObject(false);
        gameObject.SetLayer(layer);
        Transform& transform = *gameObject.QueryComponent<Transform>();
        transform.SetPosition(Vector3f(left, -10, 0));
        transform.SetLocalScale(Vector3f(width, 20, 1));
        Add<MeshFilter>(gameObject).SetSharedMesh(&quad);
        MeshRenderer& renderer = Add<MeshRenderer>(gameObject);
        renderer.SetMaterialCount(1);
        if (m_DeferredMaterial == nullptr)
            m_DeferredMaterial = MakeMaterial(MakeShader(kDeferredLitShader));
        renderer.SetMaterialRaw(PPtr<Material>(m_DeferredMaterial->GetInstanceID()), 0);
        gameObject.Activate();
        m_Plane = &renderer;
    }
    /// The plane and a deferred camera whose far plane is at 10, under the shadow quality given.
    Camera& NewShadowedPlane(void (*shadowQuality)(ShadowQualitySettings&))
    {
        CameraFrameQueries queries = GetCameraFrameQueries();
        queries.shadowQuality = shadowQuality;
        SetCameraFrameQueries(queries);
        Camera& camera = NewCamera(kRenderPathPrePass);
        camera.SetFar(10.0f);
        NewPlane();
        return camera;
    }
    /// The screen column showing the plane at world x: the camera looks down -z, so world x runs
    /// right to left; the plane 4 units away is 4·tan 30°·2 wide on each side of the middle.
    static int ColumnOf(float worldX)
    {
        const float halfWidth = 4.0f * std::tan(kPI / 6.0f) * float(kWidth) / float(kHeight);
        return int((1.0f - worldX / halfWidth) * 0.5f * float(kWidth));
    }
    GameObject& NewPointLight(const Vector3f& position, float range)
    {
        return NewLightObject(kLightPoint, position, range);
    }
    GameObject& NewLightObject(int type, const Vector3f& position, float range)
    {
        return RendererWorld::NewLightObject(type, position, range, 0.5f);
    }
    /// Inside a device frame, as the player draws its cameras.
    void RenderFrame()
    {
        ProcessPendingSceneUpdates();
        GetGfxDevice()->BeginFrame();
        GetRenderManager().RenderCameras();
        GetGfxDevice()->EndFrame();
        RenderTexture::SetActive(nullptr);
    }

    /// Point and directional lights light the plane as the forward path does, in low and high
    /// dynamic range; without them, or without their shader, it is unlit.
    void ExpectLightsLightThePlaneAsForwardDoes()
    {
        Camera& camera = NewCamera(kRenderPathPrePass);
        ASSERT_EQ(camera.CalculateRenderingPath(), int(kRenderPathPrePass));
        NewPlane();
        GameObject& light = NewPointLight(Vector3f(0, 0, 1), 3.0f);
        ClearTo(0, 0, 0);
        RenderFrame();
        const std::vector<int> lit = PixelAt(kWidth / 2, kHeight / 2);
        const std::vector<int> corner = PixelAt(0, 0);
        // The pixel right of and above the middle sees the plane 0.29 units off the point under the
        // light: 1.17 squared units from the light, attenuation 1 - 1.17 / 9, cosine 1 / sqrt(1.17),
        // intensity 0.5.
        EXPECT_NEAR(lit[0], 102, 6);
        EXPECT_NEAR(lit[1], 102, 6);
        EXPECT_LT(corner[0], 20) << "beyond the light's range";
        EXPECT_EQ(corner[2], corner[0]) << "the plane covers the corner, not the background";
        EXPECT_EQ(GetRenderTexturePool().GetInUseCount(), 0) << "every temporary is back in the pool";

        // The same scene drawn forward with the built-in lit shader matches within tolerance.
        camera.SetRenderingPath(kRenderPathForward);
        Material* diffuse = MakeMaterial(MakeShader(ReadContentShader("Diffuse.shader")));
        m_Plane->SetMaterialRaw(PPtr<Material>(diffuse->GetInstanceID()), 0);
        ClearTo(0, 0, 0);
        RenderFrame();
        const std::vector<int> forward = PixelAt(kWidth / 2, kHeight / 2);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(forward[c], lit[c], 12) << c;
        m_Plane->SetMaterialRaw(PPtr<Material>(m_DeferredMaterial->GetInstanceID()), 0);
        camera.SetRenderingPath(kRenderPathPrePass);
        EXPECT_FALSE(ActiveShaderKeywords().IsEnabled(kKeywordHDRLightPrepassOn));

        // A camera in high dynamic range adds the light itself into a black buffer and says so by
        // the keyword: the same picture; without a light the black fallback leaves it unlit.
        camera.SetHDR(true);
        ClearTo(0, 0, 0);
        RenderFrame();
        EXPECT_TRUE(ActiveShaderKeywords().IsEnabled(kKeywordHDRLightPrepassOn));
        const std::vector<int> hdr = PixelAt(kWidth / 2, kHeight / 2);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(hdr[c], lit[c], 6) << "HDR " << c;
        light.SetActive(false);
        ClearTo(0, 0, 0);
        RenderFrame();
        EXPECT_LT(PixelAt(kWidth / 2, kHeight / 2)[0], 8) << "HDR without a light";
        light.SetActive(true);
        camera.SetHDR(false);
        EXPECT_EQ(GetRenderTexturePool().GetInUseCount(), 0);

        // Lights wholly between the near plane (3.7 from the plane) and the far plane (the plane at 5
        // units is beyond it) are drawn with the light meshes: a small point light (a fifth of the
        // screen high) with the icosahedron (60 indices), a larger one with the icosphere (240), a
        // spot light facing the plane with the pyramid (18). Each lights the plane under it as the
        // forward path does, leaves the plane beyond its range (the spot's: beyond its cone, within
        // its range) dark and reports nothing missing. The small one hangs over the middle of one of
        // the four middle pixels: the brightest is probed.
        light.SetActive(false);
        struct MeshLightCase {
            int type;
            Vector3f position;
            float range, spotAngle;
            int meshIndices;
            int beyondX, beyondY;
        };
        const MeshLightCase meshLights[] = {
            {kLightPoint, Vector3f(0.29f, 0.29f, 0.15f), 0.4f, 0.0f, 60, kWidth / 2 + kWidth / 4, kHeight / 2},
            {kLightPoint, Vector3f(0, 0, 1), 1.5f, 0.0f, 240, 0, 0},
            {kLightSpot, Vector3f(0, 0, 1.5f), 4.0f, 60.0f, 18, kWidth / 2 + 3, kHeight / 2},
        };
        auto brightestMiddle = [this]() {
            std::vector<int> brightest = PixelAt(kWidth / 2, kHeight / 2);
            for (int x = kWidth / 2 - 1; x <= kWidth / 2; ++x)
                for (int y = kHeight / 2 - 1; y <= kHeight / 2; ++y)
                {
                    const std::vector<int> pixel = PixelAt(x, y);
                    if (pixel[0] > brightest[0])
                        brightest = pixel;
                }
            return brightest;
        };
        for (const MeshLightCase& c : meshLights)
        {
            GameObject& meshLight = NewLightObject(c.type, c.position, c.range);
            if (c.type == kLightSpot)
            {
                meshLight.QueryComponent<Transform>()->SetRotation(EulerToQuaternion(Vector3f(0, kPI, 0)));
                meshLight.QueryComponent<Light>()->SetSpotAngle(c.spotAngle);
            }
            LogCapture log;
            ClearTo(0, 0, 0);
            CountCalls();
            RenderFrame();
            // Within both clip planes the mesh marks the lit volume in the stencil, then lights it; the
            // spot, which reaches past the far plane, only lights.
            const std::vector<std::pair<GLenum, int>> draws = GetGLESCallCounts().draws;
            EXPECT_EQ(std::count(draws.begin(), draws.end(), std::make_pair(GLenum(GL_TRIANGLES), c.meshIndices)),
                      c.type == kLightSpot ? 1 : 2)
                << c.range << ": drawn with its light mesh";
            const std::vector<int> meshLit = brightestMiddle();
            const std::vector<int> beyond = PixelAt(c.beyondX, c.beyondY);
            EXPECT_TRUE(log.GetMessages().empty()) << log.GetMessages()[0];
            EXPECT_GT(meshLit[0], beyond[0] + 20) << c.range << ": lit under the light";
            EXPECT_LT(beyond[0], 20) << c.range << ": beyond the light's range";
            EXPECT_EQ(beyond[2], beyond[0]) << c.range << ": the plane, not the background";
            EXPECT_EQ(GetRenderTexturePool().GetInUseCount(), 0);

            camera.SetRenderingPath(kRenderPathForward);
            m_Plane->SetMaterialRaw(PPtr<Material>(diffuse->GetInstanceID()), 0);
            ClearTo(0, 0, 0);
            RenderFrame();
            const std::vector<int> meshForward = brightestMiddle();
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_NEAR(meshForward[channel], meshLit[channel], 12) << c.range << " " << channel;
            m_Plane->SetMaterialRaw(PPtr<Material>(m_DeferredMaterial->GetInstanceID()), 0);
            camera.SetRenderingPath(kRenderPathPrePass);
            meshLight.SetActive(false);
        }
        light.SetActive(true);

        // A directional (main) light facing the plane lights every pixel alike, as a screen rectangle.
        light.SetActive(false);
        GameObject& sun = NewLightObject(kLightDirectional, Vector3f(0, 0, 5), 10.0f);
        sun.QueryComponent<Transform>()->SetRotation(EulerToQuaternion(Vector3f(0, kPI, 0)));
        ClearTo(0, 0, 0);
        RenderFrame();
        for (const std::vector<int>& pixel : {PixelAt(kWidth / 2, kHeight / 2), PixelAt(0, 0), PixelAt(15, 7)})
            EXPECT_NEAR(pixel[0], 128, 6);
        sun.SetActive(false);

        // Without a light the white fallback buffer stands in: no light at all.
        light.SetActive(false);
        ClearTo(0, 0, 0);
        RenderFrame();
        const std::vector<int> unlit = PixelAt(kWidth / 2, kHeight / 2);
        EXPECT_LT(unlit[0], 8);
        EXPECT_LT(unlit[2], 8) << "the plane, not the blue background";
        EXPECT_EQ(GetRenderTexturePool().GetInUseCount(), 0);

        // Without the lighting shader the light is skipped, the frame still drawn, and that said once.
        light.SetActive(true);
        DestroySingleObject(m_Mapper->FindShader(EngineString("Hidden/Internal-PrePassLighting")));
        ResetDeferredLightingResources();
        LogCapture log;
        for (int frame = 0; frame < 2; ++frame)
        {
            ClearTo(0, 0, 0);
            RenderFrame();
            const std::vector<int> missing = PixelAt(kWidth / 2, kHeight / 2);
            EXPECT_LT(missing[0], 8) << frame;
            EXPECT_LT(missing[2], 8) << frame;
        }
        const std::vector<std::string> messages = log.GetMessages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find("lighting shader is missing"), std::string::npos) << messages[0];
        EXPECT_EQ(GetRenderTexturePool().GetInUseCount(), 0);
    }

    /// The GL calls of the second frame of the plane under a point light (the first makes the
    /// programs and targets): its draws and framebuffer blits.
    void ExpectPointLitFrameCalls(size_t draws, const std::vector<GLbitfield>& blits)
    {
        NewCamera(kRenderPathPrePass);
        NewPlane();
        NewPointLight(Vector3f(0, 0, 1), 3.0f);
        RenderFrame();
        ClearTo(0, 0, 0);
        CountCalls();
        RenderFrame();
        const GLESCallCounts& counts = GetGLESCallCounts();
        EXPECT_EQ(counts.draws.size(), draws);
        EXPECT_EQ(counts.blits, blits);
        EXPECT_EQ(GetRenderTexturePool().GetInUseCount(), 0);
    }

    /// A quad facing the camera, `size` wide, centred at height z over world x (the camera's axis).
    Mesh& NewQuad(float z, float size, Material& material, float x = 0.0f)
    {
        Mesh& quad = NewQuadStrip(1);
        GameObject& gameObject = NewObject(false);
        Transform& transform = *gameObject.QueryComponent<Transform>();
        transform.SetPosition(Vector3f(x - size / 2, -size / 2, z));
        transform.SetLocalScale(Vector3f(size, size, size));
        Add<MeshFilter>(gameObject).SetSharedMesh(&quad);
        MeshRenderer& renderer = Add<MeshRenderer>(gameObject);
        renderer.SetMaterialCount(1);
        renderer.SetMaterialRaw(PPtr<Material>(material.GetInstanceID()), 0);
        gameObject.Activate();
        m_LastQuad = &gameObject;
        return quad;
    }

    /// A camera asking for the depth and depth-normals textures sees the deferred plane (4 units
    /// away, 0.8 of the far plane), an opaque quad drawn forward as a leftover (3 units, 0.6) whose
    /// normals lean to world +x (view -x: -0.5, which packs to 64), and a smaller transparent quad
    /// in front of it, the quads both showing what the two textures hold under them. The depth
    /// texture holds the leftover, so the leftover shows its own depth. The depth-normals texture
    /// is made from that depth and the deferred plane's normal (facing the camera: view x 0, which
    /// packs to 128) before the leftovers are drawn forward, and holds the leftover's own normal
    /// once the transparent quad draws.
    void ExpectTheDepthTexturesHoldTheLeftovers()
    {
        Camera& camera = NewCamera(kRenderPathPrePass);
        camera.SetDepthTextureMode(kDepthTexDepthBit | kDepthTexDepthNormalsBit);
        NewPlane();
        for (const char* file : {"Camera-DepthTexture.shader", "Camera-DepthNormalTexture.shader",
                                 "Internal-CombineDepthNormals.shader"})
            MakeShader(ReadContentShader(file));
        Shader* show = MakeShader(kShowDepthsShader);
        Material* opaque = MakeMaterial(show);
        Material* transparent = MakeMaterial(show);
        transparent->SetCustomRenderQueue(3000);
        Mesh& leaning = NewQuad(1.0f, 2.0f, *opaque);
        const std::vector<Vector3f> normals(4, Vector3f(0.5f, 0.0f, 0.8660254f));
        leaning.SetNormals(normals.data(), uint32_t(normals.size()));
        NewQuad(2.0f, 0.6f, *transparent);
        LogCapture log;
        ClearTo(0, 0, 0);
        RenderFrame();
        EXPECT_TRUE(log.GetMessages().empty()) << log.GetMessages()[0];
        struct Case {
            const char* what;
            int x, y;
            int normalX;
        };
        const Case cases[] = {
            {"the leftover", kWidth / 2 - 2, kHeight / 2, 128},
            {"the transparent quad", kWidth / 2, kHeight / 2, 64},
        };
        for (const Case& c : cases)
        {
            const std::vector<int> pixel = PixelAt(c.x, c.y);
            EXPECT_NEAR(pixel[0], 153, 3) << c.what << ": the depth texture";
            EXPECT_NEAR(pixel[1], c.normalX, 3) << c.what << ": the depth-normals normal";
            EXPECT_NEAR(pixel[2], 153, 3) << c.what << ": the depth-normals depth";
        }
        EXPECT_EQ(GetRenderTexturePool().GetInUseCount(), 0);
    }

    /// A quad between the plane and a light that casts hard shadows leaves its shadow on the plane
    /// where the forward path's falls, dark in both pictures; beside the shadow (and off the quad
    /// on screen) the plane is lit as forward lights it. The quad is drawn forward in both. Every
    /// map, the main light's screen-space one too, is back in the pool after the frame.
    /// - A directional (main) light falling at 45 degrees towards the middle: a quad 2 units wide, 2
    ///   units over the plane and centred 2 units left of the middle shadows x = -1 to 1; 3 units
    ///   right of the middle the plane is lit (cosine 0.71).
    /// - A spot light 1.5 units over the middle facing the plane: a quad 0.75 units over the plane
    ///   from x = 0.55 to 1.05 shadows x = 1.1 to 2.1; the plane is lit at the mirrored point. A
    ///   point light in the same place likewise.
    void ExpectCastersShadowThePlaneWhereTheForwardShadowsFall()
    {
        Camera& camera = NewShadowedPlane(HardShadowsWithinTwentyUnits);
        MakeShader(ReadContentShader("Internal-PrePassCollectShadows.shader"));
        Material* diffuse = MakeMaterial(MakeShader(ReadContentShader("Diffuse.shader")));
        struct ShadowCase {
            const char* what;
            int type;
            Vector3f position;
            float yaw, spotAngle;
            float casterX, casterZ, casterSize;
            float shadowX, litX;
        };
        const ShadowCase cases[] = {
            {"directional", kLightDirectional, Vector3f(0, 0, 5), 1.25f * kPI, 0.0f, 2.0f, 2.0f, 2.0f, 0.0f, -3.0f},
            {"spot", kLightSpot, Vector3f(0, 0, 1.5f), kPI, 120.0f, 0.8f, 0.75f, 0.5f, 1.6f, -1.6f},
            {"point", kLightPoint, Vector3f(0, 0, 1.5f), kPI, 0.0f, 0.8f, 0.75f, 0.5f, 1.6f, -1.6f},
        };
        for (const ShadowCase& c : cases)
        {
            m_Plane->SetMaterialRaw(PPtr<Material>(m_DeferredMaterial->GetInstanceID()), 0);
            camera.SetRenderingPath(kRenderPathPrePass);
            NewQuad(c.casterZ, c.casterSize, *diffuse, c.casterX);
            GameObject& caster = *m_LastQuad;
            GameObject& lightObject = NewLightObject(c.type, c.position, 4.0f);
            lightObject.QueryComponent<Transform>()->SetRotation(EulerToQuaternion(Vector3f(0, c.yaw, 0)));
            Light& light = *lightObject.QueryComponent<Light>();
            if (c.type == kLightSpot)
                light.SetSpotAngle(c.spotAngle);
            light.GetShadowSettings().m_Type = 1;
            light.GetShadowSettings().m_Strength = 1.0f;
            const int shadowColumn = ColumnOf(c.shadowX), litColumn = ColumnOf(c.litX);

            LogCapture log;
            ClearTo(0, 0, 0);
            RenderFrame();
            const std::vector<int> shadowed = PixelAt(shadowColumn, kHeight / 2);
            const std::vector<int> lit = PixelAt(litColumn, kHeight / 2);
            EXPECT_TRUE(log.GetMessages().empty()) << log.GetMessages()[0];
            EXPECT_LT(shadowed[0], 12) << c.what << ": in the quad's shadow";
            EXPECT_EQ(shadowed[2], shadowed[0]) << c.what << ": the plane, not the background";
            EXPECT_GT(lit[0], shadowed[0] + 40) << c.what << ": beside the shadow";
            EXPECT_EQ(GetRenderTexturePool().GetInUseCount(), 0) << c.what << ": every map is back in the pool";

            camera.SetRenderingPath(kRenderPathForward);
            m_Plane->SetMaterialRaw(PPtr<Material>(diffuse->GetInstanceID()), 0);
            ClearTo(0, 0, 0);
            RenderFrame();
            const std::vector<int> forwardShadowed = PixelAt(shadowColumn, kHeight / 2);
            const std::vector<int> forwardLit = PixelAt(litColumn, kHeight / 2);
            for (int channel = 0; channel < 3; ++channel)
            {
                EXPECT_NEAR(forwardShadowed[channel], shadowed[channel], 12) << c.what << ": shadowed " << channel;
                EXPECT_NEAR(forwardLit[channel], lit[channel], 12) << c.what << ": lit " << channel;
            }
            caster.SetActive(false);
            lightObject.SetActive(false);
        }
    }

    /// The directional case above with a caster 4 wide (seen left of the middle, its shadow right
    /// of it) and soft shadows allowed: a hard shadow turns from dark to lit within a pixel, the
    /// soft one, blurred in screen space, over more pixels, still dark inside and lit beside, with
    /// every map back in the pool. A device without soft shadows draws the soft light's shadow hard.
    void ExpectASoftShadowsEdgeIsBlurredOverMorePixelsThanAHardOnes()
    {
        NewShadowedPlane(SoftShadowsWithinTwentyUnits);
        for (const char* file : {"Internal-PrePassCollectShadows.shader", "Shadow-ScreenBlur.shader",
                                 "Shadow-ScreenBlurRotated.shader"})
            MakeShader(ReadContentShader(file));
        NewQuad(2.0f, 4.0f, *MakeMaterial(MakeShader(ReadContentShader("Diffuse.shader"))), 2.0f);
        GameObject& sun = NewLightObject(kLightDirectional, Vector3f(0, 0, 5), 4.0f);
        sun.QueryComponent<Transform>()->SetRotation(EulerToQuaternion(Vector3f(0, 1.25f * kPI, 0)));
        Light& light = *sun.QueryComponent<Light>();
        light.GetShadowSettings().m_Strength = 1.0f;
        light.GetShadowSettings().m_Softness = 2.0f;
        const int shadowColumn = ColumnOf(0.0f), litColumn = ColumnOf(-4.0f);
        std::vector<int> rows[2];
        int edgePixels[2] = {0, 0};
        for (int hardOrSoft = 0; hardOrSoft < 2; ++hardOrSoft)
        {
            const char* what = hardOrSoft == 0 ? "hard" : "soft";
            light.GetShadowSettings().m_Type = hardOrSoft + 1;
            LogCapture log;
            ClearTo(0, 0, 0);
            RenderFrame();
            EXPECT_TRUE(log.GetMessages().empty()) << what << ": " << log.GetMessages()[0];
            EXPECT_EQ(GetRenderTexturePool().GetInUseCount(), 0) << what;
            const int dark = PixelAt(shadowColumn, kHeight / 2)[0], lit = PixelAt(litColumn, kHeight / 2)[0];
            EXPECT_LT(dark, 12) << what << ": in the quad's shadow";
            EXPECT_GT(lit, dark + 40) << what << ": beside the shadow";
            for (int column = 0; column < kWidth; ++column)
            {
                const int red = PixelAt(column, kHeight / 2)[0];
                rows[hardOrSoft].push_back(red);
                edgePixels[hardOrSoft] += red > dark + 10 && red < lit - 10 ? 1 : 0;
            }
        }
        std::string row;
        for (int column = 0; column < kWidth; ++column)
            row += std::to_string(rows[0][size_t(column)]) + "/" + std::to_string(rows[1][size_t(column)]) + " ";
        SCOPED_TRACE("hard/soft row: " + row);
        EXPECT_LE(edgePixels[0], 2);
        if (GetGraphicsCaps().disableSoftShadows)
            EXPECT_EQ(rows[0], rows[1]);
        else
            EXPECT_GE(edgePixels[1], edgePixels[0] + 2);
        // Left of the shadow the caster itself is seen, nearer than the plane: the blur's depth
        // weights keep the shadow from darkening it.
        for (int column = 0; column < shadowColumn; ++column)
            EXPECT_EQ(rows[0][size_t(column)], rows[1][size_t(column)]) << "column " << column;
    }

    /// A spot light 1.5 units over the middle facing the plane, its cone 90 degrees wide (1.5 units
    /// to each side on the plane), lights the plane through a cookie whose one half (texture x
    /// below the middle, the light's -x, world +x: left of the middle on screen) is clear and the
    /// other black: in both paths the plane is lit 0.75 units left of the middle and dark as far
    /// right, alike in the two. The light's own cookie does it, and so does the render settings'
    /// spot cookie for a light without one. Without any cookie (and no render settings here) the
    /// light lights both sides: neither path keeps the cookie a frame before left bound.
    void ExpectACookieShapesTheSpotLightInBothPaths()
    {
        Camera& camera = NewCamera(kRenderPathPrePass);
        NewPlane();
        RenderSettings* settings = static_cast<RenderSettings*>(
            Object::Produce(RenderSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        settings->Reset();
        // No ambient light, which the forward path would add and the test's deferred shader not.
        settings->SetAmbientLight(ColorRGBA(0, 0, 0, 1));
        m_Objects.push_back(settings->GetInstanceID());
        SetManagerInContext(ManagerContext::kRenderSettings, settings);
        m_SettingsInstalled = true;
        Texture2D* cookie = CreateFilledTexture2D(
            16, 16, kTexFormatRGBA32,
            [](Texture2D*, uint8_t* texel, int x, int, int width, int) {
                texel[0] = texel[1] = texel[2] = 255;
                texel[3] = x < width / 2 ? 255 : 0;
            },
            false);
        ASSERT_NE(cookie, nullptr);
        m_Objects.push_back(cookie->GetInstanceID());
        cookie->GetWritableSettings().m_FilterMode = kTexFilterNearest;
        cookie->GetWritableSettings().m_WrapMode = kTexWrapClamp;
        cookie->ApplySettings();
        Material* diffuse = MakeMaterial(MakeShader(ReadContentShader("Diffuse.shader")));
        const int litColumn = ColumnOf(0.75f), darkColumn = ColumnOf(-0.75f);

        struct CookieCase {
            const char* what;
            Texture2D* own;
            Texture2D* settings;
            bool shaped;
        };
        const CookieCase cases[] = {
            {"the light's own cookie", cookie, nullptr, true},
            {"the render settings' spot cookie", nullptr, cookie, true},
            {"no cookie after a frame with one", nullptr, nullptr, false},
        };
        for (const CookieCase& c : cases)
        {
            settings->SetSpotCookie(c.settings);
            // Render settings without a spot cookie would look for the built-in one, which this
            // test has no resource file for.
            SetManagerInContext(ManagerContext::kRenderSettings, c.settings != nullptr ? settings : nullptr);
            GameObject& lightObject = NewLightObject(kLightSpot, Vector3f(0, 0, 1.5f), 4.0f);
            lightObject.QueryComponent<Transform>()->SetRotation(EulerToQuaternion(Vector3f(0, kPI, 0)));
            Light& light = *lightObject.QueryComponent<Light>();
            light.SetSpotAngle(90.0f);
            light.SetCookie(c.own);
            std::vector<int> pictures[2][2];
            for (int path = 0; path < 2; ++path)
            {
                const char* pathName = path == 0 ? "deferred" : "forward";
                camera.SetRenderingPath(path == 0 ? kRenderPathPrePass : kRenderPathForward);
                Material* material = path == 0 ? m_DeferredMaterial : diffuse;
                m_Plane->SetMaterialRaw(PPtr<Material>(material->GetInstanceID()), 0);
                if (!c.shaped)
                {
                    // A frame with the cookie first, which leaves it bound.
                    light.SetCookie(cookie);
                    ClearTo(0, 0, 0);
                    RenderFrame();
                    light.SetCookie(nullptr);
                }
                LogCapture log;
                ClearTo(0, 0, 0);
                RenderFrame();
                EXPECT_TRUE(log.GetMessages().empty()) << c.what << ", " << pathName << ": " << log.GetMessages()[0];
                const std::vector<int> lit = PixelAt(litColumn, kHeight / 2);
                const std::vector<int> other = PixelAt(darkColumn, kHeight / 2);
                EXPECT_GT(lit[0], 40) << c.what << ", " << pathName << ": lit through the clear half";
                EXPECT_EQ(other[2], other[0]) << c.what << ", " << pathName << ": the plane, not the background";
                if (c.shaped)
                    EXPECT_LT(other[0], 12) << c.what << ", " << pathName << ": dark behind the black half";
                else
                    EXPECT_NEAR(other[0], lit[0], 12) << c.what << ", " << pathName << ": lit on both sides";
                EXPECT_EQ(GetRenderTexturePool().GetInUseCount(), 0);
                pictures[path][0] = lit;
                pictures[path][1] = other;
            }
            for (int probe = 0; probe < 2; ++probe)
                for (int channel = 0; channel < 3; ++channel)
                    EXPECT_NEAR(pictures[1][probe][channel], pictures[0][probe][channel], 12)
                        << c.what << ": forward as deferred, probe " << probe << " channel " << channel;
            lightObject.SetActive(false);
        }
    }

    std::unique_ptr<ScopedGraphicsCapsOverride> m_Caps;
    bool m_Installed = false;
    bool m_SettingsInstalled = false;
    MeshRenderer* m_Plane = nullptr;
    GameObject* m_LastQuad = nullptr;
    Material* m_DeferredMaterial = nullptr;
};

class DeferredLightingGLESTest : public DeferredScene<GLES20DeviceTest> {};
class DeferredLightingGLES3Test : public DeferredScene<GLES30DeviceTest> {};

TEST_P(DeferredLightingGLESTest, PointAndDirectionalLightsLightThePlaneAsForwardDoesAndWithoutThemOrTheirShaderItIsUnlit)
{
    ExpectLightsLightThePlaneAsForwardDoes();
}

TEST_P(DeferredLightingGLES3Test, PointAndDirectionalLightsLightThePlaneAsForwardDoesAndWithoutThemOrTheirShaderItIsUnlit)
{
    ExpectLightsLightThePlaneAsForwardDoes();
}

TEST_P(DeferredLightingGLESTest, ACookieShapesTheSpotLightInBothPaths)
{
    ExpectACookieShapesTheSpotLightInBothPaths();
}

TEST_P(DeferredLightingGLES3Test, ACookieShapesTheSpotLightInBothPaths)
{
    ExpectACookieShapesTheSpotLightInBothPaths();
}

// The final pass binds the light buffer with no placement: a scale, offset or matrix left on the
// global "_LightBuffer" by a script goes, and the plane is lit as without them.
TEST_P(DeferredLightingGLESTest, TheLightBufferIsBoundWithTheIdentityPlacementWhateverItHadBefore)
{
    NewCamera(kRenderPathPrePass);
    NewPlane();
    NewPointLight(Vector3f(0, 0, 1), 3.0f);
    Quelmar::PropertySheet& globals = *GetGlobalProperties();
    const FastPropertyName lightBuffer("_LightBuffer");
    globals.SetTextureWithPlacement(lightBuffer, GetBlackTexture(), 2.0f, 3.0f, 0.25f, 0.5f);
    Matrix4x4f skew;
    skew.SetIdentity();
    skew[4] = 0.5f;
    globals.GetTextureEntry(lightBuffer)->SetMatrix(skew);
    ClearTo(0, 0, 0);
    RenderFrame();
    const SheetTextureEntry& entry = *globals.GetTextureEntry(lightBuffer);
    EXPECT_TRUE(entry.IsIdentityMatrix());
    EXPECT_EQ(entry.GetMatrixProperty(), kNoShaderPropertyID);
    EXPECT_EQ(entry.GetScaleOffset(), Vector4f(1, 1, 0, 0));
    const auto st = globals.GetVectors().find(FastPropertyName("_LightBuffer_ST"));
    ASSERT_NE(st, globals.GetVectors().end());
    EXPECT_EQ(st->second, Vector4f(1, 1, 0, 0));
    EXPECT_NEAR(PixelAt(kWidth / 2, kHeight / 2)[0], 102, 6);
}

// OpenGL ES 2.0 draws the plane into a depth texture of its own: the base pass, the depth pass,
// the light, the final pass and the copy of the camera's intermediate to the window.
TEST_P(DeferredLightingGLESTest, TheLightsReadADepthDrawnInAPassOfItsOwn)
{
    ExpectPointLitFrameCalls(5, {});
}

// OpenGL ES 3.0 copies the base pass's depth instead of drawing it again.
TEST_P(DeferredLightingGLES3Test, TheLightsReadADepthCopiedFromTheBasePass)
{
    ExpectPointLitFrameCalls(4, {GL_DEPTH_BUFFER_BIT});
}

TEST_P(DeferredLightingGLESTest, TheDepthTexturesHoldTheLeftovers)
{
    ExpectTheDepthTexturesHoldTheLeftovers();
}

TEST_P(DeferredLightingGLES3Test, TheDepthTexturesHoldTheLeftovers)
{
    ExpectTheDepthTexturesHoldTheLeftovers();
}

TEST_P(DeferredLightingGLESTest, CastersShadowThePlaneWhereTheForwardShadowsFall)
{
    ExpectCastersShadowThePlaneWhereTheForwardShadowsFall();
}

// The point light's one caster falls into two faces of its cube map with four empty faces between
// them: each face's depth is cleared, though the faces between draw nothing.
TEST_P(DeferredLightingGLES3Test, CastersShadowThePlaneWhereTheForwardShadowsFall)
{
    ExpectCastersShadowThePlaneWhereTheForwardShadowsFall();
}

TEST_P(DeferredLightingGLESTest, ASoftShadowsEdgeIsBlurredOverMorePixelsThanAHardOnes)
{
    ExpectASoftShadowsEdgeIsBlurredOverMorePixelsThanAHardOnes();
}

TEST_P(DeferredLightingGLES3Test, ASoftShadowsEdgeIsBlurredOverMorePixelsThanAHardOnes)
{
    ExpectASoftShadowsEdgeIsBlurredOverMorePixelsThanAHardOnes();
}

// Without the shadow-collect shader the main light's map cannot be collected: the light lights the
// plane where the quad's shadow would fall, the frame is drawn, and that is said once.
TEST_P(DeferredLightingGLESTest, WithoutTheCollectShaderTheMainLightLightsUnshadowedAndSaysSoOnce)
{
    NewShadowedPlane(HardShadowsWithinTwentyUnits);
    NewQuad(2.0f, 2.0f, *MakeMaterial(MakeShader(ReadContentShader("Diffuse.shader"))), 2.0f);
    GameObject& sun = NewLightObject(kLightDirectional, Vector3f(0, 0, 5), 10.0f);
    sun.QueryComponent<Transform>()->SetRotation(EulerToQuaternion(Vector3f(0, 1.25f * kPI, 0)));
    sun.QueryComponent<Light>()->GetShadowSettings().m_Type = 1;
    LogCapture log;
    for (int frame = 0; frame < 2; ++frame)
    {
        ClearTo(0, 0, 0);
        RenderFrame();
        EXPECT_NEAR(PixelAt(ColumnOf(0.0f), kHeight / 2)[0], 90, 8) << frame;
    }
    const std::vector<std::string> messages = log.GetMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("shadow-collect shader is missing"), std::string::npos) << messages[0];
    EXPECT_EQ(GetRenderTexturePool().GetInUseCount(), 0);
}

TEST_P(DeferredLightingGLESTest, AnOrthographicDeferredCameraAndThePlayerSettingsPathResolveAsTheyShould)
{
    Camera& camera = NewCamera(kRenderPathUsePlayerSettings);
    CameraFrameQueries queries = GetCameraFrameQueries();
    queries.playerRenderingPath = DeferredPlayerPath;
    SetCameraFrameQueries(queries);
    EXPECT_EQ(camera.CalculateRenderingPath(), int(kRenderPathPrePass));
    camera.SetOrthographic(true);
    EXPECT_EQ(camera.CalculateRenderingPath(), int(kRenderPathForward));
    camera.SetOrthographic(false);
    SetRenderPathFunctions(RenderPathFunctions());
    EXPECT_EQ(camera.CalculateRenderingPath(), int(kRenderPathForward)) << "no deferred path installed";
}

// A light that excludes five layers: the four lowest get the stencil bits 3..0 and their strips
// stay dark; the fifth has no bit left, so its strip is lit with the strip of a layer the light
// does not exclude.
TEST_P(DeferredLightingGLESTest, OfFiveLayersALightExcludesTheFourWithStencilBitsStayDark)
{
    NewCamera(kRenderPathPrePass);
    const int layers[] = {8, 9, 10, 11, 12, 0};
    const float stripWidth = 1.5f;
    uint32_t excluded = 0;
    for (int i = 0; i < 6; ++i)
    {
        NewPlane(-4.5f + stripWidth * float(i), stripWidth, layers[i]);
        if (layers[i] != 0)
            excluded |= 1u << layers[i];
    }
    GameObject& sun = NewLightObject(kLightDirectional, Vector3f(0, 0, 5), 10.0f);
    sun.QueryComponent<Transform>()->SetRotation(EulerToQuaternion(Vector3f(0, kPI, 0)));
    sun.QueryComponent<Light>()->SetCullingMask(~excluded);
    ClearTo(0, 0, 0);
    RenderFrame();
    for (int i = 0; i < 6; ++i)
    {
        const std::vector<int> pixel = PixelAt(ColumnOf(-4.5f + stripWidth * (float(i) + 0.5f)), kHeight / 2);
        if (i < 4)
            EXPECT_LT(pixel[0], 8) << "layer " << layers[i] << " is excluded";
        else
            EXPECT_NEAR(pixel[0], 128, 6) << "layer " << layers[i] << " is lit";
        EXPECT_EQ(pixel[2], pixel[0]) << "layer " << layers[i] << ": the strip, not the background";
    }
}

INSTANTIATE_TEST_SUITE_P(Api, DeferredLightingGLESTest, ::testing::Values(2));
INSTANTIATE_TEST_SUITE_P(Api, DeferredLightingGLES3Test, ::testing::Values(3));

TEST(DeferredLightingRules, FiveExcludedLayersGiveTheFourLowestStencilBitsThreeToZero)
{
    LayerStencilMap map;
    map.Init((1u << 2) | (1u << 5) | (1u << 9) | (1u << 17) | (1u << 30));
    EXPECT_EQ(map.count, 5);
    EXPECT_EQ(map.stencilBit[2], 3);
    EXPECT_EQ(map.stencilBit[5], 2);
    EXPECT_EQ(map.stencilBit[9], 1);
    EXPECT_EQ(map.stencilBit[17], 0);
    EXPECT_EQ(map.stencilBit[30], -1) << "the fifth layer gets no bit, so it is lit";
    EXPECT_EQ(map.stencilBit[0], -1);
    // A light that excludes layers 5 and 30 keeps its pixels of layer 5 (bit 2) out; layer 30 has
    // no bit, so its pixels pass.
    EXPECT_EQ(LightLayerStencilBits(~((1u << 5) | (1u << 30)), map), 1u << 2);
    EXPECT_EQ(LightLayerStencilBits(~0u, map), 0u);
    EXPECT_EQ(LightLayerStencilBits(0u, map), 0xFu) << "every layer with a bit";
}

TEST(DeferredLightingRules, StencilValuesOfTheBasePass)
{
    struct Case {
        bool lightmapped, withinShadows;
        int layerBit;
        uint32_t expected;
    };
    const Case cases[] = {
        {true, true, -1, 0x80}, {false, true, -1, 0xC0}, {false, false, -1, 0xE0},
        {true, false, 3, 0xA8}, {false, true, 0, 0xC1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeferredStencilValue(c.lightmapped, c.withinShadows, c.layerBit), c.expected)
            << c.lightmapped << c.withinShadows << c.layerBit;
}

TEST(DeferredLightingRules, LightShapes)
{
    struct Case {
        int type;
        bool crossesNear, crossesFar;
        float height;
        DeferredLightShape expected;
    };
    const Case cases[] = {
        {kLightPoint, false, false, 0.25f, kLightShapeIcosahedron},
        {kLightPoint, false, false, 0.26f, kLightShapeIcosphere},
        {kLightPoint, true, false, 0.9f, kLightShapeIcosphere},
        {kLightPoint, true, true, 1.0f, kLightShapeQuad},
        {kLightSpot, false, true, 0.1f, kLightShapePyramid},
        {kLightSpot, true, true, 0.1f, kLightShapeQuad},
        {kLightDirectional, false, false, 1.0f, kLightShapeQuad},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseDeferredLightShape(c.type, c.crossesNear, c.crossesFar, c.height), c.expected)
            << c.type << " " << c.height;
}

// Every light mesh is closed, faces outward and holds the unit volume it stands for: the spheres
// hold the unit sphere (no face nearer the centre than 1, so no vertex either), the pyramid the
// spot cone of cotangent 1 out to z = 1.
TEST(DeferredLightingRules, LightMeshesAreClosedOutwardFacingAndHoldTheLitVolume)
{
    struct Case {
        const char* name;
        LightVolumeGeometry geometry;
        size_t vertices, faces;
        bool sphere;
    };
    const Case cases[] = {
        {"icosahedron", MakeEnclosingIcosphere(0), 12, 20, true},
        {"icosphere", MakeEnclosingIcosphere(1), 42, 80, true},
        {"pyramid", MakeSpotPyramid(), 5, 6, false},
    };
    for (const Case& c : cases)
    {
        const LightVolumeGeometry& g = c.geometry;
        EXPECT_EQ(g.vertices.size(), c.vertices) << c.name;
        ASSERT_EQ(g.triangles.size(), c.faces * 3) << c.name;
        // Closed and consistently wound: every directed edge once, and its reverse once.
        std::map<std::pair<uint32_t, uint32_t>, int> edges;
        for (size_t i = 0; i < g.triangles.size(); i += 3)
            for (int k = 0; k < 3; ++k)
                ++edges[std::make_pair(g.triangles[i + k], g.triangles[i + (k + 1) % 3])];
        for (const auto& edge : edges)
        {
            EXPECT_EQ(edge.second, 1) << c.name;
            EXPECT_EQ(edges.count(std::make_pair(edge.first.second, edge.first.first)), 1u) << c.name;
        }
        const Vector3f inside = c.sphere ? Vector3f(0, 0, 0) : Vector3f(0, 0, 0.5f);
        for (size_t i = 0; i < g.triangles.size(); i += 3)
        {
            const Vector3f& a = g.vertices[g.triangles[i]];
            const Vector3f normal =
                Normalize(Cross(g.vertices[g.triangles[i + 1]] - a, g.vertices[g.triangles[i + 2]] - a));
            EXPECT_GT(Dot(normal, a - inside), 0.0f) << c.name << " face " << i / 3 << " faces inward";
            if (c.sphere)
            {
                EXPECT_GE(Dot(normal, a), 1.0f - 1e-5f) << c.name << " face " << i / 3 << " cuts the sphere";
            }
        }
        if (c.sphere)
        {
            for (const Vector3f& v : g.vertices)
                EXPECT_GE(Magnitude(v), 1.0f) << c.name;
        }
    }
    // The pyramid's base square holds the cone's circle of radius 1 at z = 1.
    const LightVolumeGeometry pyramid = MakeSpotPyramid();
    EXPECT_EQ(pyramid.vertices[0], Vector3f(0, 0, 0)) << "apex at the light";
    for (size_t i = 1; i < pyramid.vertices.size(); ++i)
    {
        EXPECT_EQ(pyramid.vertices[i].z, 1.0f);
        EXPECT_EQ(std::fabs(pyramid.vertices[i].x), 1.0f);
        EXPECT_EQ(std::fabs(pyramid.vertices[i].y), 1.0f);
    }
}

}  // namespace
