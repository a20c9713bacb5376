#include "Runtime/Shaders/ShaderSystem.h"

#include "Runtime/GfxDevice/ShaderPropertyNames.h"
#include "Runtime/Shaders/GlobalPropertySheet.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ShaderKeywords.h"

#include <climits>

namespace {
bool s_Initialized = false;
}

void InitQuelmarGlobals()
{
    if (GetGlobalProperties() == nullptr)
        SetGlobalProperties(new Quelmar::PropertySheet());
    if (s_Initialized)
        return;
    s_Initialized = true;
    Quelmar::SetGlobalMaximumLOD(INT_MAX);
}

bool AreQuelmarGlobalsInitialized()
{
    return s_Initialized;
}

void CleanupQuelmarGlobals()
{
    if (Quelmar::PropertySheet* sheet = GetGlobalProperties()) {
        SetGlobalProperties(nullptr);
        sheet->Release();
    }
    CleanupShaderKeywords();
    CleanupShaderPropertyNames();
    s_Initialized = false;
}
