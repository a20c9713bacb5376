// The terrain renderers' shader look-up and the one error they report when a shader is missing.
#pragma once

class Object;
class Shader;

/// The shader of that name through the script mapper; null when there is none.
Shader* FindTerrainShader(const char* name);
/// The shader every terrain renderer falls back to.
Shader* FindTerrainFallbackShader();
/// Logs that the terrain's shaders are missing, with the context object.
void ReportMissingTerrainShaders(Object* context);
