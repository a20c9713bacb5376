// The internal calls of Shader, and the shader property of a managed name.
#pragma once

#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Shaders/FastPropertyName.h"

/// The property ID of a managed name; a null name has none (-1). The name is converted as every
/// managed string is (an ASCII name of up to 256 units without the runtime's conversion), so
/// both roads give one ID for one text. It lives with the bindings that use it (PropertyToID and
/// the material's texture offset and scale): the object layer knows no managed strings.
FastPropertyName ShaderPropertyOfName(ScriptingStringPtr name);

/// Registers them; main thread, at engine start.
void RegisterShaderBindings();
