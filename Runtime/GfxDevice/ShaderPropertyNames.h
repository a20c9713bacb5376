// Shader property name IDs: a built-in vector, matrix or texture name gets its slot with the
// built-in bits set, every other name the next number of a counter, interned on first use. The
// table also answers the 28-bit name hash animation bindings store. Any thread.
#pragma once

#include <cstdint>

typedef int32_t ShaderPropertyID;

/// The ID of an unset property name.
const ShaderPropertyID kNoShaderPropertyID = -1;

ShaderPropertyID GetShaderPropertyID(const char* name);
/// The name of an ID, or "<noninit>" for an ID that has no name. A built-in ID reached through
/// an alias names its slot's own name.
const char* GetShaderPropertyName(ShaderPropertyID id);
/// The CRC-32 of the name's bytes, low 28 bits.
uint32_t GetShaderPropertyNameHash(const char* name);
/// The ID of a name already requested whose hash is `hash` (the last in name order), or -1.
ShaderPropertyID FindShaderPropertyIDByHash(uint32_t hash);
/// Forgets every name and frees the device's built-in name tables; ordinary IDs start at 0 again.
void CleanupShaderPropertyNames();

/// Whether the ID names a slot of the device's built-in parameter block (-1 aside).
inline bool IsBuiltinShaderPropertyID(ShaderPropertyID id)
{
    return (id & static_cast<int32_t>(0xC0000000u)) != 0;
}
