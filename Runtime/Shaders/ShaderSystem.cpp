#include "Runtime/Shaders/ShaderSystem.h"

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
    // The name and keyword tables stay for the process: function-static property names and
    // keyword indices of the render loops keep the IDs they were given, and would name other
    // properties and keywords in rebuilt tables.
    ActiveShaderKeywords().Reset();
    s_Initialized = false;
}
