// PNG and JPEG files held in memory loaded into a 2D texture (player photos from the platform's
// game service). Decoding writes straight into the texture's own pixels; data that neither
// codec accepts leaves the texture showing an 8 x 8 red question mark. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Strings/EngineString.h"

class Texture2D;

/// The fallback picture: 8 x 8 RGB24, stored bottom row first.
enum { kFallbackImageSize = 8 };
extern const uint8_t kFallbackImagePixels[kFallbackImageSize * kFallbackImageSize * 3];

/// Decodes the data as JPEG, else as PNG, into the texture's first image, else puts the
/// fallback picture there and logs an error naming the texture, its file and the reason; with
/// markNonReadable the pixels go after the upload for good. Then rebuilds the mip levels and
/// uploads. True only when a codec accepted the data: the fallback picture is no loaded image,
/// and a caller told otherwise would take a failed load for a successful one.
bool LoadImageIntoTexture(Texture2D& texture, const uint8_t* data, size_t size, bool markNonReadable);

/// The two attempts: the texture is reinitialised to the file's size (RGB24 for JPEG, ARGB32 for
/// PNG, keeping its mip setting) unless it already has that size and format. A failure gives
/// the codec's reason when asked for.
bool DecodeJPEGIntoTexture(Texture2D& texture, const uint8_t* data, size_t size, EngineString* reason = nullptr);
bool DecodePNGIntoTexture(Texture2D& texture, const uint8_t* data, size_t size, EngineString* reason = nullptr);
