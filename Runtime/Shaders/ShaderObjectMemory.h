// The run-time shader objects built from a parse (shaders, subshaders, passes) take their memory
// under the shader label: a class derived from ShaderObjectMemory is made with plain new and
// freed with plain delete, both charged to kMemShader at the manager's 16-byte alignment.
#pragma once

#include "Runtime/Core/Memory/MemoryMacros.h"

#include <cstddef>

namespace Quelmar {

struct ShaderObjectMemory {
    static void* operator new(size_t size) { return ORVEL_MALLOC(kMemShader, size); }
    static void operator delete(void* block) { FreeMemory(block, kMemShader); }
};

}  // namespace Quelmar
