// A scene drawn by the render paths on the OpenGL ES 2.0 or 3.0 device on Mesa, for tests that read the
// picture back: the renderer classes, the shaders, the forward and vertex-lit paths and a frame
// drawn as the player draws its cameras; and the text of a shader pass that draws one colour.
#pragma once

#include <string>

#include "Runtime/GfxDevice/tests/GLES20DeviceFixture.h"
#include "Runtime/GfxDevice/tests/GLES30DeviceFixture.h"
#include "Runtime/Renderers/RenderPathCommon.h"
#include "Runtime/Renderers/tests/RendererTestSupport.h"
#include "Runtime/Textures/RenderTexture.h"

/// A pass that tests no depth and culls nothing, with the tags given (may be empty), whose
/// fragment colour is `colour`, a GLSL expression over the uniforms `declarations` declares; its
/// program comes for OpenGL ES 2.0 and 3.0 (where texture2D reads as texture). With `direction`
/// the vertex's first texture coordinate reaches the fragment as xlv_Direction.
inline std::string SolidPassText(const std::string& tags, const std::string& declarations, const std::string& colour,
                                 bool direction = false)
{
    auto program = [&](bool es3) {
        const std::string in = es3 ? "in " : "attribute ";
        const std::string toFragment = direction ? std::string(es3 ? "out" : "varying") + " highp vec3 xlv_Direction;\n" : "";
        const std::string fromVertex = direction ? std::string(es3 ? "in" : "varying") + " highp vec3 xlv_Direction;\n" : "";
        std::string fragment = colour;
        for (size_t at = fragment.find("texture2D("); es3 && at != std::string::npos; at = fragment.find("texture2D("))
            fragment.replace(at, 9, "texture");
        return std::string("\"") + (es3 ? "!!GLES3\n#version 300 es\n" : "!!GLES\n") + "#ifdef VERTEX\n" + in +
               "highp vec4 _glesVertex;\n" + (direction ? in + "highp vec4 _glesMultiTexCoord0;\n" : "") +
               "uniform highp mat4 glstate_matrix_mvp;\n" + toFragment + "void main() {\n" +
               "    gl_Position = glstate_matrix_mvp * _glesVertex;\n" +
               (direction ? "    xlv_Direction = _glesMultiTexCoord0.xyz;\n" : "") + "}\n#endif\n#ifdef FRAGMENT\n" +
               declarations + fromVertex + (es3 ? "out lowp vec4 _glesFragColor;\n" : "") + "void main() {\n    " +
               (es3 ? "_glesFragColor = " : "gl_FragColor = ") + fragment + ";\n}\n#endif\n\"";
    };
    return "    Pass {\n" + (tags.empty() ? std::string() : "        Tags { " + tags + " }\n") +
           "        ZTest Always ZWrite Off Cull Off\n"
           "        Program \"vp\" { SubProgram {\n" +
           program(false) + " }\n        SubProgram {\n" + program(true) + " } }\n    }\n";
}

/// The shader of one subshader holding the passes.
inline std::string SolidShaderText(const std::string& name, const std::string& properties, const std::string& passes)
{
    return "Shader \"" + name + "\" {\n" + (properties.empty() ? std::string() : "Properties { " + properties + " }\n") +
           "SubShader {\n" + passes + "} }";
}

/// The scene on the device of `DeviceTest` (the OpenGL ES 2.0 or 3.0 fixture).
template <class DeviceTest>
class PictureSceneGLES : public DeviceTest, public RendererWorld, public ShaderWorld {
protected:
    static const int kWidth = DeviceTest::kWidth;
    static const int kHeight = DeviceTest::kHeight;
    using DeviceTest::ClearTo;
    using DeviceTest::PixelAt;

    void SetUp() override
    {
        DeviceTest::SetUp();
        if (this->HasFatalFailure())
            return;
        Start();
        m_Installed = true;
        SetGfxDevice(this->m_Device.get());
        StartShaders();
        InstallForwardAndVertexLitPaths();
        GetRenderManager().SetWindowRect(Rectf(0, 0, kWidth, kHeight));
    }
    void TearDown() override
    {
        if (m_Installed)
        {
            SetRenderPathFunctions(RenderPathFunctions());
            RenderTexture::SetActive(nullptr);
            StopShaders();
            Stop();
            this->m_Device.release();
            SetGfxDevice(nullptr);
        }
        DeviceTest::TearDown();
    }
    /// One frame of every camera, inside the device's frame.
    void RenderFrame()
    {
        ProcessPendingSceneUpdates();
        GetGfxDevice()->BeginFrame();
        GetRenderManager().RenderCameras();
        GetGfxDevice()->EndFrame();
        RenderTexture::SetActive(nullptr);
    }

    bool m_Installed = false;
};
