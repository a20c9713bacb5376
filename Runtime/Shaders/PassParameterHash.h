// Hashes of the values a pass reads, which materials use to key their cached device state:
// the parameter values of a pass's chosen program variants, and the floats of a property list.
#pragma once

#include "Runtime/GfxDevice/ShaderPropertyNames.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class ShaderKeywordSet;

namespace Quelmar {

class Pass;
class PropertySheet;
class RuntimeShader;

/// The 32-bit multiply-and-mix hash of the bytes (4-byte blocks, the length mixed in last).
uint32_t HashBytes32(const void* data, size_t length, uint32_t seed);

/// The pass, the material's keywords and the parameter values its programs' variants for the
/// active keywords read from the sheet.
uint32_t HashPassParameters(const Pass& pass, const ShaderKeywordSet& materialKeywords, const PropertySheet* sheet,
                            const ShaderKeywordSet& activeKeywords);
/// The floats the properties have for the sheet, in list order; 0 for an empty list.
uint32_t HashPropertyValues(const std::vector<ShaderPropertyID>& ids, const PropertySheet* sheet);

/// Makes the device states of every pass of the shader for the key and sheet.
void PreparePassStates(RuntimeShader& shader, uint32_t key, const PropertySheet* sheet);

}  // namespace Quelmar
