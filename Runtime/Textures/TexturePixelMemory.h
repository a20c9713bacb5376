// How the textures allocate the pixel memory they own.
#pragma once

#include <cstdint>

/// Byte alignment of a texture's pixel block.
const int kPixelAlignment = 32;
/// The byte a new pixel block is filled with before any image is written into it.
const uint8_t kNewPixelFill = 0xCD;
