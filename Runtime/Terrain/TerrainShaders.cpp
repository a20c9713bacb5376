// The terrain renderers' shader look-up.
#include "Runtime/Terrain/TerrainShaders.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Shaders/ScriptMapper.h"

// Null has two causes, no script mapper or no shader of that name, and callers cannot tell them
// apart.
Shader* FindTerrainShader(const char* name)
{
    ScriptMapper* mapper = GetScriptMapperPtr();
    return mapper != nullptr ? mapper->FindShader(EngineString(name)) : nullptr;
}

// Uses the same look-up, so even the fallback can be null and needs a check.
Shader* FindTerrainFallbackShader()
{
    return FindTerrainShader("Diffuse");
}

void ReportMissingTerrainShaders(Object* context)
{
    ErrorStringObject("Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse "
                      "shader in Graphics settings.",
                      context);
}
