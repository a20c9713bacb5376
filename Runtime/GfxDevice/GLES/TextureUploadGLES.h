// What the texture uploads of both OpenGL ES devices share: one image level converted into the
// pixels of another format, and the memory record of a texture's GL storage (keyed by its ID).
#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

#include <cstdint>

/// Converts a `width` x `height` level of `sourceFormat` at `source` into `targetFormat` pixels at
/// `destination` (row bytes of the target format, tightly packed). Formats without a pixel
/// layout the blitter knows are refused by it with an error, leaving the destination as it was.
void ConvertTextureLevel(int sourceFormat, int targetFormat, int width, int height, const uint8_t* source,
                         uint8_t* destination);
/// Replaces the memory manager's record of the texture by one of `bytes` (0 for negative counts).
void SetTextureMemoryRecord(TextureID texture, int64_t bytes);
/// Removes the record.
void ClearTextureMemoryRecord(TextureID texture);
