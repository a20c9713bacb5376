/*
 * Decodes PNG data from memory into an image supplied by the target, and encodes images into a
 * byte array or a file. Decoding checks the signature, lets libpng pull its input through
 * PngReadData, settles the output pixel layout, and only then asks the target for an image whose
 * rows libpng fills directly. Encoding first copies the image into one of two byte orders that
 * libpng writes as they are, then collects the output through PngAppendData. A libpng error leaves
 * through PngSilentError and lands at the setjmp of the running call, whose branch releases the
 * library structures.
 */
#include "Runtime/Image/PNGCodec.h"

#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Image/ImageOperations.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <string>

namespace {
const double kScreenGamma = 2.0;
/// Encoded files start with room for this many bytes.
const size_t kEncodeReserveBytes = 4096;
const int kFastestCompressionLevel = 1;
/// Row pointers are counted in an int; taller images are refused.
const png_uint_32 kMaxDecodeHeight = 1u << 30;
const int kARGB32BytesPerPixel = 4;

// Read position in the caller's buffer, which is borrowed and has to stay alive for the whole
// decode. bytesLeft shrinks by exactly what cursor advances.
struct PngReadSource {
    const uint8_t* cursor;
    size_t bytesLeft;
};

void PngReadData(png_structp png, png_bytep out, png_size_t length)
{
    PngReadSource* source = static_cast<PngReadSource*>(png_get_io_ptr(png));
    // Tested before the copy so that cursor can not pass the end: with 3 bytes left, a request for
    // 3 succeeds and one for 4 raises the error. png_error does not return.
    if (length > source->bytesLeft)
        png_error(png, "PNG data ends early");
    std::memcpy(out, source->cursor, length);
    source->cursor += length;
    source->bytesLeft -= length;
}

void PngAppendData(png_structp png, png_bytep data, png_size_t length)
{
    dynamic_array<uint8_t>* bytes = static_cast<dynamic_array<uint8_t>*>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + length);
}

// Output goes to memory, so nothing needs flushing. The empty function is still needed, because
// libpng puts its own stdio flush in place of a null one.
void PngNoFlush(png_structp) {}

// libpng calls this for every error and expects it not to return. The message goes to the
// reason the decode hands back, when there is one.
void PngSilentError(png_structp png, png_const_charp message)
{
    // The error pointer is the caller's reason while decoding, which may be null, and always null
    // while encoding.
    if (EngineString* reason = static_cast<EngineString*>(png_get_error_ptr(png)))
        *reason = message != nullptr ? message : "";
    png_longjmp(png, 1);
}

void PngIgnoreWarning(png_structp, png_const_charp) {}

void FreeRowPointers(png_bytep* rows)
{
    ORVEL_FREE(kMemTempAlloc, rows);
}

// The transforms that turn every PNG into 8-bit alpha, red, green, blue pixels.
void RequestARGB32Output(png_structp png, png_infop info)
{
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    // These calls only register requests; libpng applies them in its own order while rows are
    // read.
    png_set_strip_16(png);
    png_set_packing(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    // Gives the image a real alpha channel, so the filler requested below does not apply to it.
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // libpng delivers alpha last. The swap moves an existing alpha to the front, and the filler
    // puts 255 there for pixels without one: a grey 128 with neither alpha nor a gamma chunk
    // becomes 255, 128, 128, 128.
    png_set_swap_alpha(png);
    png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
    double fileGamma = 0.0;
    if (png_get_gAMA(png, info, &fileGamma))
        png_set_gamma(png, kScreenGamma, fileGamma);
}
}

bool HasPNGSignature(const uint8_t* data, size_t size)
{
    // The size is tested first, so png_sig_cmp never looks past the end of a short buffer.
    return data != nullptr && size >= kPNGSignatureSize && png_sig_cmp(data, 0, kPNGSignatureSize) == 0;
}

bool DecodePNGImage(const uint8_t* data, size_t size, ImageDecodeTarget& target, EngineString* reason)
{
    if (!HasPNGSignature(data, size)) {
        if (reason != nullptr)
            *reason = "the data does not start with the PNG signature";
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, reason, PngSilentError, PngIgnoreWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PngReadSource source = {data, size};
    // Assigned after setjmp and read after the jump back; without volatile its value there would
    // be indeterminate.
    png_bytep* volatile rows = nullptr;
    // Returns 0 when set and 1 when PngSilentError jumps here. It has to precede the read calls
    // below, which report errors by jumping.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        FreeRowPointers(rows);
        return false;
    }
    png_set_read_fn(png, &source, PngReadData);
    png_read_info(png, info);
    RequestARGB32Output(png, info);
    // Has to come before png_read_update_info, which fixes the row layout that the size check
    // below relies on.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    PixelImage image;
    // The row size proves that the transforms gave 4 bytes per pixel (400 for a width of 100); any
    // other size would not fit the image's rows.
    if (height >= kMaxDecodeHeight || png_get_rowbytes(png, info) != size_t(width) * kARGB32BytesPerPixel ||
        !target.PrepareImage(int(width), int(height), kTexFormatARGB32, image) || image.IsEmpty() ||
        image.GetWidth() != int(width) || image.GetHeight() != int(height)) {
        png_destroy_read_struct(&png, &info, nullptr);
        if (reason != nullptr)
            *reason = "the PNG's size is refused (" + std::to_string(width) + " x " + std::to_string(height) + " pixels)";
        return false;
    }
    rows = static_cast<png_bytep*>(ORVEL_MALLOC(kMemTempAlloc, sizeof(png_bytep) * height));
    // Flips the image through the pointers alone: with a height of 4, file row 0 lands in image
    // row 3.
    for (png_uint_32 i = 0; i < height; ++i)
        rows[i] = image.GetRowPtr(int(height - 1 - i));
    // Every pass gets the same rows, since a later pass of an interlaced file adds to the pixels
    // the earlier ones left. Other files take one pass.
    for (int pass = 0; pass < passes; ++pass)
        png_read_rows(png, rows, nullptr, height);
    // Reads on to the end chunk, so a file cut off after its last pixel still fails.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    FreeRowPointers(rows);
    return true;
}

bool EncodeImageToPNG(const PixelImage& image, dynamic_array<uint8_t>& bytes)
{
    if (image.IsEmpty())
        return false;
    const int format = image.GetFormat();
    // BGR24 is converted too, so that the file's red is the image's red.
    const bool opaque = format == kTexFormatRGB24 || format == kTexFormatRGB565 || format == kTexFormatBGR24;
    // Both formats hold red in the first byte, as PNG does, so no libpng transform is needed when
    // writing.
    ImageBuffer converted(image.GetWidth(), image.GetHeight(), opaque ? kTexFormatRGB24 : kTexFormatRGBA32);
    if (converted.IsEmpty())
        return false;
    BlitImage(converted, image, kBlitCopy);

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngSilentError, PngIgnoreWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    bytes.reserve(bytes.size() + kEncodeReserveBytes);
    png_set_write_fn(png, &bytes, PngAppendData, PngNoFlush);
    png_set_compression_level(png, kFastestCompressionLevel);
    png_set_IHDR(png, info, png_uint_32(converted.GetWidth()), png_uint_32(converted.GetHeight()), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Starts at the last image row, which is the top one.
    for (int row = converted.GetHeight() - 1; row >= 0; --row)
        png_write_row(png, converted.GetRowPtr(row));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return !bytes.empty();
}

bool SaveImageAsPNGFile(const PixelImage& image, const EngineString& path)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    if (!EncodeImageToPNG(image, bytes))
        return false;
    return WriteBytesToFile(bytes.data(), bytes.size(), path);
}
