// Dispatch of the software decoders by format.
#include "Runtime/Image/CompressedImageDecoding.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Image/ATCDecoder.h"
#include "Runtime/Image/DXTDecoder.h"
#include "Runtime/Image/ETC2Decoder.h"
#include "Runtime/Image/PVRTCDecoder.h"
#include "Runtime/Image/TextureFormat.h"

// Checks a request and passes it to the decoder of the format's family, which writes the pixels
// into dst. DecodeCompressedImageLevel forwards here with its other arguments unchanged.
bool DecodeCompressedImage(int format, int width, int height, const uint8_t* src, int dstWidth, int dstHeight,
                           uint8_t* dst)
{
    // This refusal is silent, while bad arguments below also log an error.
    if (!IsSoftwareDecodedFormat(format))
        return false;
    if (src == nullptr || dst == nullptr || width <= 0 || height <= 0 || dstWidth < width || dstHeight < height) {
        ErrorString(FormatString("Cannot decode a %d x %d %s image into %d x %d pixels", width, height,
                                 GetCompressionTypeString(format), dstWidth, dstHeight)
                        .c_str());
        return false;
    }
    // The range tests rely on each family having consecutive format values. ETC1 goes to the ETC2
    // decoder because ETC2 RGB extends ETC1 and reads its data. PVRTC is the final else, so a
    // format newly accepted by IsSoftwareDecodedFormat needs its own branch above it.
    if (format >= kTexFormatDXT1 && format <= kTexFormatDXT5)
        DecodeDXTImage(format, width, height, src, dstWidth, dstHeight, dst);
    else if (format == kTexFormatATC_RGB || format == kTexFormatATC_RGBA)
        DecodeATCImage(format, width, height, src, dstWidth, dstHeight, dst);
    else if (format == kTexFormatETC1_RGB)
        DecodeETC2Image(kTexFormatETC2_RGB, width, height, src, dstWidth, dstHeight, dst);
    else if (format >= kTexFormatEAC_R && format <= kTexFormatEAC_RG_SIGNED)
        DecodeEACImage(format, width, height, src, dstWidth, dstHeight, dst);
    else if (format >= kTexFormatETC2_RGB && format <= kTexFormatETC2_RGBA8)
        DecodeETC2Image(format, width, height, src, dstWidth, dstHeight, dst);
    else
        DecodePVRTCImage(format, width, height, src, dstWidth, dst);
    // Says that a decoder was called; no result of the decoders is looked at.
    return true;
}

bool DecodeCompressedImageLevel(int format, int width, int height, int mipLevel, const uint8_t* src, int dstWidth,
                                int dstHeight, uint8_t* dst)
{
    return DecodeCompressedImage(format, width, height, src, dstWidth, dstHeight, dst);
}
