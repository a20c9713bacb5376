// The textures a property shows when nothing is bound to it, one per texture dimension. The
// built-in texture code enters them when it creates them; until then a dimension has none (0).
// Main thread only.
#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

void SetDefaultTextureForDimension(int dimension, TextureID texture);
/// The default of the dimension, or 0 when there is none.
TextureID GetDefaultTextureForDimension(int dimension);
