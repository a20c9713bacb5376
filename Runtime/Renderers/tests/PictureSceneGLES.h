// A scene drawn by the render paths on the OpenGL ES 2.0 device on Mesa, for tests that read the
// picture back: the renderer classes, the shaders, the forward and vertex-lit paths and a frame
// drawn as the player draws its cameras; and the text of a shader pass that draws one colour.
#pragma once

#include <string>

#include "Runtime/GfxDevice/tests/GLES20DeviceFixture.h"
#include "Runtime/Renderers/RenderPathCommon.h"
#include "Runtime/Renderers/tests/RendererTestSupport.h"
#include "Runtime/Textures/RenderTexture.h"

/// A pass that tests no depth and culls nothing, with the tags given (may be empty), whose
/// fragment colour is `colour`, a GLSL expression over the uniforms `declarations` declares. With
/// `direction` the vertex's first texture coordinate reaches the fragment as xlv_Direction.
inline std::string SolidPassText(const std::string& tags, const std::string& declarations, const std::string& colour,
                                 bool direction = false)
{
    const std::string varying = direction ? "varying highp vec3 xlv_Direction;\n" : "";
    return "    Pass {\n" + (tags.empty() ? std::string() : "        Tags { " + tags + " }\n") +
           "        ZTest Always ZWrite Off Cull Off\n"
           "        Program \"vp\" { SubProgram {\n"
           "\"!!GLES\n"
           "#ifdef VERTEX\n"
           "attribute highp vec4 _glesVertex;\n" +
           (direction ? "attribute highp vec4 _glesMultiTexCoord0;\n" : "") +
           "uniform highp mat4 glstate_matrix_mvp;\n" + varying +
           "void main() {\n"
           "    gl_Position = glstate_matrix_mvp * _glesVertex;\n" +
           (direction ? "    xlv_Direction = _glesMultiTexCoord0.xyz;\n" : "") +
           "}\n"
           "#endif\n"
           "#ifdef FRAGMENT\n" +
           declarations + varying +
           "void main() {\n"
           "    gl_FragColor = " +
           colour +
           ";\n"
           "}\n"
           "#endif\n"
           "\" } }\n"
           "    }\n";
}

/// The shader of one subshader holding the passes.
inline std::string SolidShaderText(const std::string& name, const std::string& properties, const std::string& passes)
{
    return "Shader \"" + name + "\" {\n" + (properties.empty() ? std::string() : "Properties { " + properties + " }\n") +
           "SubShader {\n" + passes + "} }";
}

class PictureSceneGLESTest : public GLES20DeviceTest, public RendererWorld, public ShaderWorld {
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
    }
    void TearDown() override
    {
        if (m_Installed)
        {
            SetRenderPathFunctions(RenderPathFunctions());
            RenderTexture::SetActive(nullptr);
            StopShaders();
            Stop();
            m_Device.release();
            SetGfxDevice(nullptr);
        }
        GLES20DeviceTest::TearDown();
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
