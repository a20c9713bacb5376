// libFuzzer target of the PNG and JPEG decoders. Every input goes to both decoders (images are
// capped at 1024 pixels a side); an image either decoder accepts must encode to PNG again and
// decode back to the same pixels.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Image/ImageDecodeTarget.h"
#include "Runtime/Image/JPEGCodec.h"
#include "Runtime/Image/PNGCodec.h"
#include "Tools/FuzzSupport/FuzzTarget.h"

using fuzzlimits::Require;

namespace {

/// Larger images cost time without reaching other code.
constexpr int kMaxFuzzImageSize = 1024;

/// The decoded image encodes to PNG and decodes to equal pixels; RGB24 images gain opaque alpha.
void RequireRoundTrip(const PixelImage& image)
{
    dynamic_array<uint8_t> file;
    Require(EncodeImageToPNG(image, file));
    ImageBufferDecodeTarget again(kMaxFuzzImageSize);
    Require(DecodePNGImage(file.data(), file.size(), again));
    const PixelImage& decoded = again.GetImage();
    Require(decoded.GetWidth() == image.GetWidth() && decoded.GetHeight() == image.GetHeight());
    for (int y = 0; y < image.GetHeight(); ++y) {
        const uint8_t* in = image.GetRowPtr(y);
        const uint8_t* out = decoded.GetRowPtr(y);
        for (int x = 0; x < image.GetWidth(); ++x, out += 4) {
            if (image.GetFormat() == kTexFormatARGB32) {
                // Fully transparent pixels keep their colour too: the encoder writes straight alpha.
                Require(std::memcmp(in, out, 4) == 0);
                in += 4;
            } else {
                Require(out[0] == 255 && std::memcmp(in, out + 1, 3) == 0);
                in += 3;
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzlimits::StartFuzzTarget();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzlimits::InputCpuTimeScope limit;
    ImageBufferDecodeTarget png(kMaxFuzzImageSize);
    if (DecodePNGImage(data, size, png))
        RequireRoundTrip(png.GetImage());
    ImageBufferDecodeTarget jpeg(kMaxFuzzImageSize);
    if (DecodeJPEGImage(data, size, jpeg))
        RequireRoundTrip(jpeg.GetImage());
    return 0;
}
