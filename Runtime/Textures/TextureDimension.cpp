/*
 * Looks dimension numbers up in a table whose order must match the TextureDimension enum.
 */
#include "Runtime/Textures/TextureDimension.h"

const char* GetTextureDimensionName(int dimension)
{
    static const char* const kNames[kTexDimCount] = {"NONE", "1D", "2D", "3D", "cubemap", "any"};
    return dimension >= 0 && dimension < kTexDimCount ? kNames[dimension] : kNames[kTexDimNone];
}
