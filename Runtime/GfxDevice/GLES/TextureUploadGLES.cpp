/*
 * Converts single texture levels through the blitter, and keeps one memory record per texture
 * under a key made from its ID. The two halves share no state.
 */
#include "Runtime/GfxDevice/GLES/TextureUploadGLES.h"

#include "Runtime/Core/Memory/TrackedAllocation.h"
#include "Runtime/Image/Blitter.h"
#include "Runtime/Image/PixelFormat.h"
#include "Runtime/Image/TextureFormat.h"

#include <algorithm>

namespace {
// The ID's number itself serves as the address; nothing here reads through it.
const void* TextureMemoryKey(TextureID texture)
{
    return reinterpret_cast<const void*>(intptr_t(texture));
}

BlitSurface LevelSurface(int format, int width, int height, const uint8_t* pixels)
{
    BlitSurface surface;
    surface.width = width;
    surface.height = height;
    surface.pitch = GetRowBytesFromWidthAndFormat(width, format);
    surface.format = GetTextureFormatPixelFormat(format);
    // The surface type has one writable pixel pointer for both roles; the source is passed as the
    // second argument of the blit.
    surface.pixels = const_cast<uint8_t*>(pixels);
    return surface;
}
}

void ConvertTextureLevel(int sourceFormat, int targetFormat, int width, int height, const uint8_t* source,
                         uint8_t* destination)
{
    if (source == nullptr || destination == nullptr)
        return;
    Blit(LevelSurface(targetFormat, width, height, destination), LevelSurface(sourceFormat, width, height, source),
         kBlitCopy);
}

void SetTextureMemoryRecord(TextureID texture, int64_t bytes)
{
    // The old record goes first, so a texture has one record however often it is resized.
    UntrackAllocation(TextureMemoryKey(texture));
    // Without the clamp a count of -1 would become the largest size_t.
    TrackAllocation(TextureMemoryKey(texture), size_t(std::max<int64_t>(bytes, 0)), nullptr, __FILE__, __LINE__);
}

void ClearTextureMemoryRecord(TextureID texture)
{
    UntrackAllocation(TextureMemoryKey(texture));
}
