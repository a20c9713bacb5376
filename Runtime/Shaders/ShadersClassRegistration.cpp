#include "Runtime/Shaders/ShadersClassRegistration.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Shaders/GrabPass.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

namespace {
void InitializeClass_Shader()
{
    ResetGrabTextures();
}

void CleanupClass_Shader()
{
    Shader::CleanupShaderSystem();
}
}

void RegisterShadersClasses()
{
    AddClassRegistrationHook(Material::kClassID, RegisterClass_Material, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(Shader::kClassID, RegisterClass_Shader, InitializeClass_Shader, nullptr, CleanupClass_Shader);
    AddClassRegistrationHook(ScriptMapper::kClassID, RegisterClass_ScriptMapper, nullptr, nullptr, nullptr);
}
