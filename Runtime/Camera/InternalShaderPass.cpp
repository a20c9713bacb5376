/*
 * Forwards pass set-ups to one installed function pointer, which a later install replaces and null
 * removes.
 */
#include "Runtime/Camera/InternalShaderPass.h"

namespace {
InternalShaderPassSetup s_Setup = nullptr;
}

void SetInternalShaderPassSetup(InternalShaderPassSetup setup)
{
    s_Setup = setup;
}

const VertexChannelBindings* SetupInternalShaderPass(const char* shaderName, int pass)
{
    return s_Setup != nullptr ? s_Setup(shaderName, pass) : nullptr;
}
