// PNG reading and writing in memory over libpng. Engine images are stored bottom row first and
// PNG files top row first, so the file's first row is the image's last row both ways. Each call
// owns its library structures; any thread may call.
#pragma once

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Image/ImageDecodeTarget.h"
#include "Runtime/Image/PixelImage.h"

#include <cstddef>
#include <cstdint>

/// The bytes a PNG file starts with.
enum { kPNGSignatureSize = 8 };

/// Whether the data holds at least the signature and starts with it.
bool HasPNGSignature(const uint8_t* data, size_t size);

/// Decodes a PNG held in memory into an ARGB32 image of the target. Palette, grey, 16-bit and
/// sub-byte images are expanded, transparency chunks become alpha, images without alpha get
/// 255; a gamma chunk is corrected to a screen gamma of 2.0; interlaced files are handled.
/// False for data that is not a PNG, is damaged or ends early, or when the target refuses;
/// then `reason`, when given, receives why.
bool DecodePNGImage(const uint8_t* data, size_t size, ImageDecodeTarget& target, EngineString* reason = nullptr);

/// Appends the PNG encoding (8-bit RGB for RGB24, BGR24 and RGB565 images, 8-bit RGBA for every
/// other format, the fastest compression level) to `bytes`. False when encoding fails.
bool EncodeImageToPNG(const PixelImage& image, dynamic_array<uint8_t>& bytes);

/// Encodes the image and writes it to the file at `path`; the caller has resolved the path.
/// False when encoding or writing fails.
bool SaveImageAsPNGFile(const PixelImage& image, const EngineString& path);
