// The shader subsystem's part of the program's class list.
#pragma once

/// Adds the registration hooks of Material (21), Shader (48) and ScriptMapper (94); the shader
/// system is torn down with the Shader class's clean-up.
void RegisterShadersClasses();
