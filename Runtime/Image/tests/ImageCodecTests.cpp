// PNG and JPEG codecs: pixels and row order survive a round trip, the library's special image
// kinds (palette with transparency, 16-bit grey, interlaced, grey JPEG) decode to the engine's
// layouts, the encoders pick the colour type by format, and data that is short, damaged or of an
// unsupported kind is refused. The reference files are written with the libraries directly.
#include "Runtime/Image/ImageDecodeTarget.h"
#include "Runtime/Image/JPEGCodec.h"
#include "Runtime/Image/PNGCodec.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace {
// Checks the engine's PNG and JPEG codecs against libpng and libjpeg used directly, so that a
// mistake shared by an encoder and its decoder cannot cancel out. WritePng and WriteJpeg make
// input files for the decoders, and ReadPngRaw shows what the PNG encoder really stored. Decoded
// pixels arrive in an ImageBufferDecodeTarget and are read through PixelAt. Files start with the
// top row while image row 0 is the bottom one, so file row r is image row height - 1 - r
// throughout. PNG files decode to ARGB32 and JPEG files to RGB24.
typedef std::vector<uint8_t> Bytes;

// The caller must supply height rows, each with the packed bytes for width pixels; nothing here
// checks it and libpng reads through the bare row pointers. Eight 1-bit pixels take 1 byte, two
// 16-bit grey ones take 4. An empty palette, empty transparency or zero gamma leaves its chunk out
// of the file.
struct PngLayout {
    int width = 1, height = 1, bitDepth = 8, colorType = PNG_COLOR_TYPE_RGB;
    bool interlaced = false;
    std::vector<png_color> palette;
    Bytes transparency;
    double gamma = 0.0;
    /// Packed rows as the file stores them, top row first.
    std::vector<Bytes> rows;
};

// libpng hands over the file in pieces, so each call appends; the io pointer is the Bytes that
// WritePng registered.
void AppendToBytes(png_structp png, png_bytep data, png_size_t length)
{
    Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

Bytes WritePng(const PngLayout& layout)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error callback given, libpng reports a failure by jumping back here. The test is
    // marked failed and the caller gets an empty file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "the reference PNG could not be written";
        return Bytes();
    }
    png_set_write_fn(png, &out, AppendToBytes, nullptr);
    png_set_IHDR(png, info, layout.width, layout.height, layout.bitDepth, layout.colorType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!layout.palette.empty())
        png_set_PLTE(png, info, layout.palette.data(), int(layout.palette.size()));
    if (!layout.transparency.empty())
        png_set_tRNS(png, info, layout.transparency.data(), int(layout.transparency.size()), nullptr);
    if (layout.gamma > 0.0)
        png_set_gAMA(png, info, layout.gamma);
    // Writes the chunks that precede the pixels, so palette, transparency and gamma must be set on
    // info before this.
    png_write_info(png, info);
    std::vector<png_bytep> rows;
    for (const Bytes& row : layout.rows)
        rows.push_back(const_cast<png_bytep>(row.data()));
    // Runs all seven passes itself for an Adam7 file, taking each from the same full rows, so
    // callers supply rows alike for both kinds.
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

struct RawPng {
    int width = 0, height = 0, colorType = -1;
    /// Rows as stored, top row first, unexpanded.
    std::vector<Bytes> rows;
};

// Sets no libpng transformation, so samples, channel order and colour type come back as the file
// stores them. After a libpng error the result is a default RawPng: height 0, colour type -1, no
// rows.
RawPng ReadPngRaw(const Bytes& file)
{
    RawPng raw;
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    struct Cursor {
        const Bytes* file;
        size_t at;
    } cursor = {&file, 0};
    png_set_read_fn(png, &cursor, [](png_structp p, png_bytep out, png_size_t length) {
        Cursor* c = static_cast<Cursor*>(png_get_io_ptr(p));
        // png_error does not return: it jumps to the setjmp below, so the copy never runs past the
        // end of the file.
        if (c->at + length > c->file->size())
            png_error(p, "short");
        std::memcpy(out, c->file->data() + c->at, length);
        c->at += length;
    });
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return RawPng();
    }
    png_read_info(png, info);
    raw.width = int(png_get_image_width(png, info));
    raw.height = int(png_get_image_height(png, info));
    raw.colorType = png_get_color_type(png, info);
    raw.rows.assign(size_t(raw.height), Bytes(png_get_rowbytes(png, info)));
    std::vector<png_bytep> rows;
    for (Bytes& row : raw.rows)
        rows.push_back(row.data());
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    return raw;
}

// Pixels are packed, width x components bytes a row. The standard error manager ends the process
// on a fatal libjpeg error, so there is no failure result to test for.
Bytes WriteJpeg(int width, int height, int components, J_COLOR_SPACE space, const Bytes& topFirstPixels)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer, libjpeg allocates the output itself and leaves it to the caller. buffer
    // and size are final only after jpeg_finish_compress, hence the copy and the free at the end.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = components;
    info.in_color_space = space;
    // Chooses the file's colour space from in_color_space, which must therefore be set already;
    // CMYK input stays CMYK in the file.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    for (int y = 0; y < height; ++y) {
        JSAMPROW row = const_cast<JSAMPROW>(topFirstPixels.data() + size_t(y) * width * components);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

Bytes ToBytes(const dynamic_array<uint8_t>& array)
{
    return Bytes(array.begin(), array.end());
}

/// A 4 x 3 RGBA32 image whose pixel (x, y) is (10x + y, 100 + y, 200 - x, 50 + 10y).
void FillTestImage(const PixelImage& image)
{
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            // Red differs in all twelve pixels, and the channels keep to separate ranges (red
            // 0-32, green 100-102, blue 197-200, alpha 50-70), so a swapped row, column or channel
            // cannot pass unnoticed.
            uint8_t* p = image.GetRowPtr(y) + x * 4;
            p[0] = uint8_t(10 * x + y);
            p[1] = uint8_t(100 + y);
            p[2] = uint8_t(200 - x);
            p[3] = uint8_t(50 + 10 * y);
        }
}

// bytesPerPixel must match the image's format: 4 for a decoded PNG, 3 for a decoded JPEG.
const uint8_t* PixelAt(const PixelImage& image, int x, int y, int bytesPerPixel)
{
    return image.GetRowPtr(y) + x * bytesPerPixel;
}

TEST(PNGCodecTest, RoundTripKeepsPixelsAndWritesTheLastRowFirst)
{
    ImageBuffer image(4, 3, kTexFormatRGBA32);
    FillTestImage(image);
    dynamic_array<uint8_t> file;
    ASSERT_TRUE(EncodeImageToPNG(image, file));

    const RawPng raw = ReadPngRaw(ToBytes(file));
    ASSERT_EQ(3, raw.height);
    EXPECT_EQ(PNG_COLOR_TYPE_RGB_ALPHA, raw.colorType);
    EXPECT_EQ(0, std::memcmp(raw.rows[0].data(), image.GetRowPtr(2), 16)) << "the file's first row is the last row";

    ImageBufferDecodeTarget target;
    ASSERT_TRUE(DecodePNGImage(file.data(), file.size(), target));
    const PixelImage& decoded = target.GetImage();
    ASSERT_EQ(kTexFormatARGB32, decoded.GetFormat());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            const uint8_t* in = PixelAt(image, x, y, 4);
            const uint8_t* out = PixelAt(decoded, x, y, 4);
            // The source is RGBA and the result ARGB, so alpha moves to the front and each colour
            // shifts up by one byte.
            EXPECT_EQ(in[3], out[0]);
            EXPECT_EQ(in[0], out[1]);
            EXPECT_EQ(in[1], out[2]);
            EXPECT_EQ(in[2], out[3]) << x << "," << y;
        }
}

TEST(PNGCodecTest, ColourTypeFollowsTheImageFormat)
{
    struct Case {
        int format, colorType;
        /// The file's first red sample; -1 when the conversion decides it.
        int red;
    } cases[] = {
        {kTexFormatRGBA32, PNG_COLOR_TYPE_RGB_ALPHA, 0x12}, {kTexFormatARGB32, PNG_COLOR_TYPE_RGB_ALPHA, 0x34},
        {kTexFormatRGB24, PNG_COLOR_TYPE_RGB, 0x12},        {kTexFormatRGB565, PNG_COLOR_TYPE_RGB, -1},
        {kTexFormatBGR24, PNG_COLOR_TYPE_RGB, 0x56},        {kTexFormatAlpha8, PNG_COLOR_TYPE_RGB_ALPHA, -1},
    };
    for (const Case& c : cases) {
        ImageBuffer image(1, 1, c.format);
        // Copies as many of the four bytes as the format has. The expected red follows from the
        // byte order: 0x12 comes first in RGBA32 and RGB24, 0x34 follows alpha in ARGB32, and 0x56
        // is last in BGR24.
        std::memcpy(image.GetPixels(), "\x12\x34\x56\x78", GetBytesPerPixel(c.format));
        dynamic_array<uint8_t> file;
        ASSERT_TRUE(EncodeImageToPNG(image, file)) << c.format;
        const RawPng raw = ReadPngRaw(ToBytes(file));
        EXPECT_EQ(c.colorType, raw.colorType) << c.format;
        if (c.red >= 0) {
            EXPECT_EQ(c.red, raw.rows[0][0]) << "red of format " << c.format;
        }
    }
}

TEST(PNGCodecTest, PaletteWithTransparencyExpandsToARGB)
{
    PngLayout layout;
    layout.width = 8;
    layout.height = 1;
    layout.bitDepth = 1;
    layout.colorType = PNG_COLOR_TYPE_PALETTE;
    layout.palette = {{10, 20, 30}, {200, 150, 100}};
    layout.transparency = {40, 255};
    layout.rows = {{0xA0}};  // 1 0 1 0 0 0 0 0
    const Bytes file = WritePng(layout);
    ImageBufferDecodeTarget target;
    ASSERT_TRUE(DecodePNGImage(file.data(), file.size(), target));
    const PixelImage& image = target.GetImage();
    ASSERT_EQ(8, image.GetWidth());
    // Index 1 is (200, 150, 100) with alpha 255, which in ARGB order is FF C8 96 64; index 0 is
    // (10, 20, 30) with alpha 40, giving 28 0A 14 1E.
    EXPECT_EQ(0, std::memcmp(PixelAt(image, 0, 0, 4), "\xFF\xC8\x96\x64", 4));
    EXPECT_EQ(0, std::memcmp(PixelAt(image, 1, 0, 4), "\x28\x0A\x14\x1E", 4));
    EXPECT_EQ(0, std::memcmp(PixelAt(image, 2, 0, 4), "\xFF\xC8\x96\x64", 4));
}

TEST(PNGCodecTest, SixteenBitGreyKeepsTheHighBytesAndOpaqueAlpha)
{
    PngLayout layout;
    layout.width = 2;
    layout.height = 2;
    layout.bitDepth = 16;
    layout.colorType = PNG_COLOR_TYPE_GRAY;
    layout.rows = {{0xAB, 0xCD, 0x12, 0x34}, {0x00, 0xFF, 0xFF, 0x00}};
    const Bytes file = WritePng(layout);
    ImageBufferDecodeTarget target;
    ASSERT_TRUE(DecodePNGImage(file.data(), file.size(), target));
    const PixelImage& image = target.GetImage();
    EXPECT_EQ(0, std::memcmp(PixelAt(image, 0, 1, 4), "\xFF\xAB\xAB\xAB", 4)) << "file row 0 is image row 1";
    EXPECT_EQ(0, std::memcmp(PixelAt(image, 1, 1, 4), "\xFF\x12\x12\x12", 4));
    // Samples 0x00FF and 0xFF00 tell dropping the low byte from rescaling: dropping gives 00 and
    // FF, while rounding value / 257 would give 01 and FE.
    EXPECT_EQ(0, std::memcmp(PixelAt(image, 0, 0, 4), "\xFF\x00\x00\x00", 4));
    EXPECT_EQ(0, std::memcmp(PixelAt(image, 1, 0, 4), "\xFF\xFF\xFF\xFF", 4));
}

TEST(PNGCodecTest, InterlacedAndGammaFilesDecode)
{
    PngLayout layout;
    // One more than the 8 x 8 tile of Adam7 in each direction, so the passes also meet partly
    // filled tiles.
    layout.width = 9;
    layout.height = 9;
    for (int y = 0; y < 9; ++y) {
        Bytes row;
        for (int x = 0; x < 9; ++x)
            row.insert(row.end(), {uint8_t(x * 20), uint8_t(y * 20), 255});
        layout.rows.push_back(row);
    }
    const Bytes plainFile = WritePng(layout);
    layout.interlaced = true;
    const Bytes interlacedFile = WritePng(layout);
    ImageBufferDecodeTarget plain, interlaced;
    ASSERT_TRUE(DecodePNGImage(plainFile.data(), plainFile.size(), plain));
    ASSERT_TRUE(DecodePNGImage(interlacedFile.data(), interlacedFile.size(), interlaced));
    EXPECT_EQ(0, std::memcmp(plain.GetImage().GetPixels(), interlaced.GetImage().GetPixels(), 9 * 9 * 4));
    // Image row 0 is file row 8, so pixel 3 holds red 3 x 20 = 0x3C, green 8 x 20 = 0xA0 and blue
    // 255, after the opaque alpha.
    EXPECT_EQ(0, std::memcmp(PixelAt(plain.GetImage(), 3, 0, 4), "\xFF\x3C\xA0\xFF", 4));

    // A file gamma of 1/2 against the screen gamma of 2 leaves the samples as they are.
    layout.interlaced = false;
    layout.gamma = 0.5;
    const Bytes neutral = WritePng(layout);
    ImageBufferDecodeTarget neutralTarget;
    ASSERT_TRUE(DecodePNGImage(neutral.data(), neutral.size(), neutralTarget));
    EXPECT_EQ(0, std::memcmp(plain.GetImage().GetPixels(), neutralTarget.GetImage().GetPixels(), 9 * 9 * 4));
    layout.gamma = 1.0;
    const Bytes corrected = WritePng(layout);
    ImageBufferDecodeTarget correctedTarget;
    ASSERT_TRUE(DecodePNGImage(corrected.data(), corrected.size(), correctedTarget));
    // The exponent is 1 / (1.0 x 2) = 0.5, which takes red 60 to about 255 x sqrt(60 / 255) = 124.
    // Only the direction is asserted, not the exact value.
    EXPECT_GT(PixelAt(correctedTarget.GetImage(), 3, 0, 4)[1], 0x3C) << "a linear file is brightened for the screen";
}

TEST(JPEGCodecTest, RoundTripKeepsColoursAndRowOrder)
{
    ImageBuffer image(16, 16, kTexFormatRGBA32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            std::memcpy(image.GetRowPtr(y) + x * 4, y < 8 ? "\x00\x00\xFF\xFF" : "\xFF\x00\x00\xFF", 4);
    dynamic_array<uint8_t> file;
    ASSERT_TRUE(EncodeImageToJPEG(image, file, 95));
    ImageBufferDecodeTarget target;
    ASSERT_TRUE(DecodeJPEGImage(file.data(), file.size(), target));
    const PixelImage& decoded = target.GetImage();
    ASSERT_EQ(kTexFormatRGB24, decoded.GetFormat());
    // Rows 2 and 13 lie well away from the colour change between rows 7 and 8, where JPEG loss is
    // strongest; the limits of 20 and 235 absorb the rest. A flipped image would swap the two
    // colours and fail.
    const uint8_t* bottom = PixelAt(decoded, 4, 2, 3);
    const uint8_t* top = PixelAt(decoded, 4, 13, 3);
    EXPECT_LT(bottom[0], 20);
    EXPECT_GT(bottom[2], 235) << "the bottom rows stay blue";
    EXPECT_GT(top[0], 235);
    EXPECT_LT(top[2], 20) << "the top rows stay red";
}

TEST(JPEGCodecTest, GreyJpegGivesEqualChannels)
{
    Bytes grey(8 * 8);
    // The first 32 samples are file rows 0 to 3, which become image rows 7 to 4; that is why row 7
    // is expected to be near 40.
    for (size_t i = 0; i < grey.size(); ++i)
        grey[i] = uint8_t(i < 32 ? 40 : 220);  // top half dark
    const Bytes file = WriteJpeg(8, 8, 1, JCS_GRAYSCALE, grey);
    ImageBufferDecodeTarget target;
    ASSERT_TRUE(DecodeJPEGImage(file.data(), file.size(), target));
    const PixelImage& image = target.GetImage();
    ASSERT_EQ(kTexFormatRGB24, image.GetFormat());
    for (int y : {0, 7}) {
        const uint8_t* p = PixelAt(image, 3, y, 3);
        EXPECT_EQ(p[0], p[1]);
        EXPECT_EQ(p[1], p[2]);
        EXPECT_NEAR(y == 7 ? 40 : 220, p[0], 6) << "row " << y;
    }
}

TEST(JPEGCodecTest, CmykJpegIsRefused)
{
    const Bytes cmyk(8 * 8 * 4, 100);
    // A complete, well-formed file, so the JPEG decoder has only its colour space to object to.
    const Bytes file = WriteJpeg(8, 8, 4, JCS_CMYK, cmyk);
    ImageBufferDecodeTarget target;
    EXPECT_FALSE(DecodeJPEGImage(file.data(), file.size(), target));
    EXPECT_FALSE(DecodePNGImage(file.data(), file.size(), target));
}

TEST(ImageCodecTest, ShortDamagedAndForeignDataIsRefused)
{
    ImageBuffer image(24, 24, kTexFormatRGB24);
    std::memset(image.GetPixels(), 0x5A, 24 * 24 * 3);
    dynamic_array<uint8_t> png, jpeg;
    ASSERT_TRUE(EncodeImageToPNG(image, png));
    ASSERT_TRUE(EncodeImageToJPEG(image, jpeg, 80));
    const Bytes pngFile = ToBytes(png), jpegFile = ToBytes(jpeg);

    // Nothing at all, seven bytes that are one short of a PNG signature (once wrong, once right),
    // and eight bytes of text that have the signature's length but not its content.
    std::vector<Bytes> inputs = {Bytes(), Bytes(7, 0x89), Bytes(pngFile.begin(), pngFile.begin() + 7),
                                 Bytes{'n', 'o', 't', ' ', 'a', 'p', 'n', 'g'}};
    // 8 leaves the signature alone, and 33 adds the whole IHDR chunk (8 + 4 + 4 + 13 + 4) but no
    // pixels. The last cut removes a single byte, from the CRC of the closing IEND chunk.
    for (size_t cut : {size_t(8), size_t(33), pngFile.size() / 2, pngFile.size() - 1})
        inputs.push_back(Bytes(pngFile.begin(), pngFile.begin() + cut));
    // 2 leaves only the start marker; the last cut removes the two-byte end marker and one byte
    // before it.
    for (size_t cut : {size_t(2), size_t(20), jpegFile.size() / 2, jpegFile.size() - 3})
        inputs.push_back(Bytes(jpegFile.begin(), jpegFile.begin() + cut));
    Bytes damaged = pngFile;
    damaged[damaged.size() / 2] ^= 0xFF;
    inputs.push_back(damaged);
    std::srand(7);
    Bytes noise(300);
    for (uint8_t& b : noise)
        b = uint8_t(std::rand());
    inputs.push_back(noise);

    for (size_t i = 0; i < inputs.size(); ++i) {
        // Each input is copied into a block of its exact size, so a read past it is caught under ASan.
        std::vector<uint8_t> exact(inputs[i]);
        // An empty input is passed as a null pointer with size 0, so both decoders must refuse
        // that as well.
        const uint8_t* data = exact.empty() ? nullptr : exact.data();
        ImageBufferDecodeTarget target;
        EXPECT_FALSE(DecodePNGImage(data, exact.size(), target)) << "input " << i;
        EXPECT_FALSE(DecodeJPEGImage(data, exact.size(), target)) << "input " << i;
    }
}

TEST(ImageCodecTest, DecodeTargetRefusalFailsTheDecode)
{
    ImageBuffer image(40, 20, kTexFormatRGB24);
    std::memset(image.GetPixels(), 1, 40 * 20 * 3);
    dynamic_array<uint8_t> png, jpeg;
    ASSERT_TRUE(EncodeImageToPNG(image, png));
    ASSERT_TRUE(EncodeImageToJPEG(image, jpeg, 50));
    // Both images are 40 pixels wide, above the 32 given to this target, although their height of
    // 20 is below it. The files themselves are complete, so the failure has to come from the
    // target.
    ImageBufferDecodeTarget small(32);
    EXPECT_FALSE(DecodePNGImage(png.data(), png.size(), small));
    EXPECT_FALSE(DecodeJPEGImage(jpeg.data(), jpeg.size(), small));
    EXPECT_FALSE(EncodeImageToPNG(PixelImage(), png)) << "an empty image has nothing to encode";
}
}  // namespace
