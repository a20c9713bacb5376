// JPEG reading and writing in memory over libjpeg. Engine images are stored bottom row first and
// JPEG files top row first, so the file's first row is the image's last row both ways. Library
// errors, and the warnings that say the image data is damaged, jump back to a recovery point of
// the call, which releases everything; the library's messages are not printed but handed back as
// the reason. Each call owns its library structures; any thread may call.
#pragma once

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Image/ImageDecodeTarget.h"
#include "Runtime/Image/PixelImage.h"

#include <cstddef>
#include <cstdint>

/// Decodes a JPEG held in memory into an RGB24 image of the target: colour images as red,
/// green, blue; grey images with the value in all three. False, with the reason when asked for,
/// for data that is not a JPEG, a damaged or incomplete one (a corrupt-data warning of the
/// library included), a JPEG of other than 1 or 3 components (CMYK), one whose frame header
/// gives a size its data can not hold, or when the target refuses the size. Sizes are settled
/// before any decoding.
bool DecodeJPEGImage(const uint8_t* data, size_t size, ImageDecodeTarget& target, EngineString* reason = nullptr);

/// Appends the baseline-free JPEG encoding of the image's colour at `quality` (handed to the
/// library unchanged) to `bytes`. False when encoding fails.
bool EncodeImageToJPEG(const PixelImage& image, dynamic_array<uint8_t>& bytes, int quality);
