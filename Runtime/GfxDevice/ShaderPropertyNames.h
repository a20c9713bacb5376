// Shader property name IDs: a built-in vector, matrix or texture name gets its slot with the
// built-in bits set, every other name the next number of a counter, interned on first use.
// Any thread.
#pragma once

#include <cstdint>

typedef int32_t ShaderPropertyID;

ShaderPropertyID GetShaderPropertyID(const char* name);
/// The name of an ID, or "<noninit>" for an ID that has no name.
const char* GetShaderPropertyName(ShaderPropertyID id);
/// Whether the ID names a slot of the device's built-in parameter block.
inline bool IsBuiltinShaderPropertyID(ShaderPropertyID id)
{
    return (id & static_cast<int32_t>(0xC0000000u)) != 0;
}
