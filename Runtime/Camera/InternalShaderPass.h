// How the rendering core's built-in effects (halos, flares) set up a pass of a material made from
// a hidden shader found by name. The shader system installs the set-up; without one, or when the
// shader is missing, those effects draw nothing. Main thread only.
#pragma once

struct VertexChannelBindings;

/// Sets up pass `pass` of the material made (once) from the named shader; the vertex channels the
/// pass reads, or null when the shader cannot be found or the pass set-up gives none.
typedef const VertexChannelBindings* (*InternalShaderPassSetup)(const char* shaderName, int pass);
void SetInternalShaderPassSetup(InternalShaderPassSetup setup);
/// Null without an installed set-up.
const VertexChannelBindings* SetupInternalShaderPass(const char* shaderName, int pass);
