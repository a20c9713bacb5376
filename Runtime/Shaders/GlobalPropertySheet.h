// The process-wide sheet of values shared by all materials. The shader system creates it at
// start-up and enters it here; until then there is none. Main thread only.
#pragma once

#include "Runtime/Shaders/FastPropertyName.h"

class Texture;

namespace Quelmar {
class PropertySheet;
}

/// The global sheet, or null.
Quelmar::PropertySheet* GetGlobalProperties();
/// Does not take ownership.
void SetGlobalProperties(Quelmar::PropertySheet* sheet);
/// Binds the texture in the global sheet with the identity texture matrix, scale (1, 1) and
/// offset (0, 0), whatever placement the name had before. Nothing without a global sheet.
void SetGlobalTextureWithScaleOffset(FastPropertyName name, Texture* texture);
