// The numbers naming what kind of texture a slot or a texture is, shared by textures, property
// sheets and the graphics device, and their names in messages.
#pragma once

enum TextureDimension {
    kTexDimNone = 0,
    kTexDim1D = 1,
    kTexDim2D = 2,
    kTexDim3D = 3,
    kTexDimCube = 4,
    /// Accepted by a property that takes any kind of texture.
    kTexDimAny = 5,
    kTexDimCount
};

/// "NONE", "1D", "2D", "3D", "cubemap" or "any"; "NONE" for a number outside the list.
const char* GetTextureDimensionName(int dimension);
