// Shared set-up of the shader-asset and material tests: the object classes (registered once per
// test program), a device that builds stand-in programs, a shader name map in the manager slot
// and the project's error shader, and helpers that make shaders and materials and destroy them
// at the end of the test.
#pragma once

#include "PassTestSupport.h"

#include "Runtime/Core/Files/File.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Shaders/GlobalPropertySheet.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShadersClassRegistration.h"
#include "Runtime/Shaders/ShaderSystem.h"
#include "Runtime/Textures/TexturesClassRegistration.h"
#include "Runtime/Shaders/tests/ContentShaderText.h"
#include "Runtime/TestSupport/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

inline void EnsureMaterialTestClasses()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    if (!InstanceIDMap::Exists())
        InstanceIDMap::Create();
    RegisterTexturesClasses(nullptr);
    RegisterShadersClasses();
    Object::InitializeAllClasses();
}

/// Objects made by a test go when it ends: materials, then shaders, then the error shader.
class MaterialObjects {
public:
    ~MaterialObjects() { DestroyAll(); }
    void DestroyAll()
    {
        for (int pass = 0; pass < 2; ++pass)
            for (Object*& object : m_Objects)
                if (object != nullptr && (pass == 1 || object->IsDerivedFrom(Material::kClassID))) {
                    DestroySingleObject(object);
                    object = nullptr;
                }
        m_Objects.clear();
    }
    void Add(Object* object) { m_Objects.push_back(object); }

private:
    std::vector<Object*> m_Objects;
};

class MaterialFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureMaterialTestClasses(); }
    void SetUp() override
    {
        InitQuelmarGlobals();
        m_Caps.reset(new ScopedGraphicsCapsOverride());
        SetUpDevice();
        m_Mapper = static_cast<ScriptMapper*>(Object::Produce(ScriptMapper::kClassID, 0, kMemShader, kCreateObjectDefault));
        SetManagerInContext(ManagerContext::kScriptMapper, m_Mapper);
        m_ErrorShader = MakeShader(ReadContentShader("Internal-ErrorShader.shader"), false);
        ASSERT_NE(nullptr, m_ErrorShader->GetRuntimeShader()) << "the error shader builds";
        Shader::SetErrorShader(m_ErrorShader);
        ActiveShaderKeywords().Reset();
    }
    void TearDown() override
    {
        ActiveShaderKeywords().Reset();
        m_Objects.DestroyAll();
        Shader::ReleaseErrorRuntimeShader();
        Shader::SetErrorShader(nullptr);
        DestroySingleObject(m_ErrorShader);
        SetManagerInContext(ManagerContext::kScriptMapper, nullptr);
        DestroySingleObject(m_Mapper);
        TearDownDevice();
        m_Caps.reset();
    }
    virtual void SetUpDevice() { SetGfxDevice(new ProgramRecordingDevice()); }
    virtual void TearDownDevice() { SetGfxDevice(nullptr); }

    /// A shader built from the text; entered in the name map under its name when `named`.
    Shader* MakeShader(const std::string& text, bool named = true)
    {
        Shader* shader = static_cast<Shader*>(Object::Produce(Shader::kClassID, 0, kMemShader, kCreateObjectDefault));
        if (shader != m_ErrorShader && m_ErrorShader != nullptr)
            m_Objects.Add(shader);
        shader->SetScriptText(EngineString(text.c_str()));
        if (named)
            m_Mapper->AddShader(shader, shader->GetShaderName());
        return shader;
    }
    Material* MakeMaterial(Shader* shader)
    {
        Material* material = Material::CreateMaterial(shader, 0);
        m_Objects.Add(material);
        return material;
    }
    void Track(Object* object) { m_Objects.Add(object); }

    std::unique_ptr<ScopedGraphicsCapsOverride> m_Caps;
    ScriptMapper* m_Mapper = nullptr;
    Shader* m_ErrorShader = nullptr;
    MaterialObjects m_Objects;
};
