// The internal calls of Shader, and the shader property of a managed name.
#pragma once

#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Shaders/FastPropertyName.h"

/// The property ID of a managed name; a null name has none.
FastPropertyName ShaderPropertyOfName(ScriptingStringPtr name);

/// Registers them; main thread, at engine start.
void RegisterShaderBindings();
