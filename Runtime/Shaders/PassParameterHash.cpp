/*
 * Builds 32-bit keys from the values a pass depends on, and has device states made ahead of use.
 * The parameter hash lays the pass address, the material's keyword words and the chosen variants'
 * parameter values end to end in one buffer and runs the byte hash over it. The property hash does
 * the same over a list of looked-up floats. Different inputs can share a hash.
 */
#include "Runtime/Shaders/PassParameterHash.h"

#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderPropertyLookup.h"
#include "Runtime/Shaders/SubShader.h"

#include <cstring>

namespace Quelmar {

namespace {
const uint32_t kHashSeed = 0x9747B28Cu;
const uint32_t kMixMultiplier = 0x5BD1E995u;
const int kMixShift = 24;
/// Parameter buffers up to this size are built on the stack.
const size_t kStackHashBytes = 124 * 16;

// The running hash is multiplied before the scrambled block is folded in, so the result depends on
// the order of the blocks.
void Mix(uint32_t& hash, uint32_t block)
{
    block *= kMixMultiplier;
    block ^= block >> kMixShift;
    block *= kMixMultiplier;
    hash *= kMixMultiplier;
    hash ^= block;
}
}

uint32_t HashBytes32(const void* data, size_t length, uint32_t seed)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    const uint32_t total = uint32_t(length);
    uint32_t hash = seed;
    while (length >= 4) {
        uint32_t block;
        // Copying lets the data start at any alignment; the block takes the machine's byte order.
        std::memcpy(&block, bytes, sizeof(block));
        Mix(hash, block);
        bytes += 4;
        length -= 4;
    }
    uint32_t tail = 0;
    // The cases fall through, so leftover bytes 01 02 03 give the tail 0x030201. With none left
    // the tail stays 0 and is still mixed in.
    switch (length) {
        case 3:
            tail ^= uint32_t(bytes[2]) << 16;
            // fall through
        case 2:
            tail ^= uint32_t(bytes[1]) << 8;
            // fall through
        case 1:
            tail ^= bytes[0];
            break;
        default:
            break;
    }
    Mix(hash, tail);
    Mix(hash, total);
    hash ^= hash >> 13;
    hash *= kMixMultiplier;
    hash ^= hash >> 15;
    return hash;
}

uint32_t HashPassParameters(const Pass& pass, const ShaderKeywordSet& materialKeywords, const PropertySheet* sheet,
                            const ShaderKeywordSet& activeKeywords)
{
    SubProgram* variants[kShaderProgramSlotCount] = {};
    // The pass pointer (whatever its width) and the two keyword words.
    const Pass* passPointer = &pass;
    const uint32_t keywordWords[2] = {materialKeywords.GetWord(0), materialKeywords.GetWord(1)};
    size_t size = sizeof(passPointer) + sizeof(keywordWords);
    for (int slot = 0; slot < kShaderProgramSlotCount; ++slot) {
        Program* program = pass.GetState().GetProgram(slot);
        // Kept for the second loop, so that the size is summed over the same variants that later
        // write their values.
        variants[slot] = program != nullptr ? program->GetVariant(activeKeywords.GetMask()) : nullptr;
        if (variants[slot] != nullptr)
            size += size_t(variants[slot]->GetParams().GetValueBufferSize());
    }
    uint8_t stackBuffer[kStackHashBytes];
    std::vector<uint8_t> heapBuffer;
    uint8_t* buffer = stackBuffer;
    // With 8-byte pointers the fixed part takes 16 bytes, which leaves 1968 of the 1984 stack
    // bytes for parameters.
    if (size > kStackHashBytes) {
        heapBuffer.resize(size);
        buffer = heapBuffer.data();
    }
    // Gives a fixed value to bytes that PrepareValues may skip; otherwise leftover stack contents
    // could change the hash.
    std::memset(buffer, 0, size);
    uint8_t* out = buffer;
    std::memcpy(out, &passPointer, sizeof(passPointer));
    out += sizeof(passPointer);
    std::memcpy(out, keywordWords, sizeof(keywordWords));
    out += sizeof(keywordWords);
    const SheetPropertySource source(sheet);
    for (SubProgram* variant : variants)
        if (variant != nullptr)
            out = variant->GetParams().PrepareValues(source, out);
    return HashBytes32(buffer, size_t(out - buffer), kHashSeed);
}

uint32_t HashPropertyValues(const std::vector<ShaderPropertyID>& ids, const PropertySheet* sheet)
{
    if (ids.empty())
        return 0;
    // The ids are not hashed, so results compare meaningfully only for the same list. Raw float
    // bits are hashed, so 0.0 and -0.0 differ.
    std::vector<float> values;
    values.reserve(ids.size());
    for (ShaderPropertyID id : ids)
        values.push_back(LookupFloat(sheet, id));
    return HashBytes32(values.data(), values.size() * sizeof(float), kHashSeed);
}

void PreparePassStates(RuntimeShader& shader, uint32_t key, const PropertySheet* sheet)
{
    for (int s = 0; s < shader.GetSubShaderCount(); ++s) {
        SubShader& subShader = shader.GetSubShader(s);
        for (int p = 0; p < subShader.GetPassCount(); ++p)
            subShader.GetPass(p)->GetState().GetDeviceStates(key, sheet);
    }
}

}  // namespace Quelmar
