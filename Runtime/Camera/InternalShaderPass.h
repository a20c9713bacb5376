// How the rendering core's built-in effects (halos, flares) set up a pass of a material made from
// a hidden shader found by name. The shader system installs the set-up; without one, or when the
// shader is missing, those effects draw nothing. Main thread only.
#pragma once

/// Sets up pass `pass` of the material made (once) from the named shader; false when the shader
/// cannot be found.
typedef bool (*InternalShaderPassSetup)(const char* shaderName, int pass);
void SetInternalShaderPassSetup(InternalShaderPassSetup setup);
/// False without an installed set-up.
bool SetupInternalShaderPass(const char* shaderName, int pass);
