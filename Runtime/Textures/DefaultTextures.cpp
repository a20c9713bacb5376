/*
 * Keeps one texture ID per dimension in a zero-filled table; a dimension outside it is ignored
 * when set and reads as 0.
 */
#include "Runtime/Textures/DefaultTextures.h"

#include "Runtime/Textures/TextureDimension.h"

namespace {
TextureID s_Defaults[kTexDimCount] = {};
}

void SetDefaultTextureForDimension(int dimension, TextureID texture)
{
    if (dimension >= 0 && dimension < kTexDimCount)
        s_Defaults[dimension] = texture;
}

TextureID GetDefaultTextureForDimension(int dimension)
{
    return dimension >= 0 && dimension < kTexDimCount ? s_Defaults[dimension] : 0;
}
