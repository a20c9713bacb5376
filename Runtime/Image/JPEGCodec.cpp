/*
 * Decodes JPEG data held in memory into an image supplied by a target, and encodes images into a
 * growing byte array, both through libjpeg. The library reports through callbacks: an error, or a
 * warning about damaged data, jumps back to the setjmp point of the running call, which cleans up
 * and returns false. Decoding settles the size with the target before decompression starts. Both
 * directions turn the rows over, so row 0 of an image is the bottom line of the JPEG.
 */
#include "Runtime/Image/JPEGCodec.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Image/ImageOperations.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

namespace {
/// The encoder streams through one buffer of this size.
const size_t kEncodeBufferSize = 65535;
const int kRGBComponents = 3;
const int kGreyComponents = 1;
/// The end-of-image marker handed to the library when the data runs out.
const JOCTET kFakeEndOfImage[2] = {0xFF, JPEG_EOI};

// The library's struct has to stay the first member, because JpegErrorExit casts the library's
// pointer back to this type. The source and destination structs below rely on the same layout.
struct JpegErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf recovery;
    /// The library's text of the error that ended the call.
    char reason[JMSG_LENGTH_MAX];
};

// Replaces the library's default handler, which would end the process. The library does not expect
// this function to return, hence the jump; the text is formatted first, while the library's state
// is still intact.
void JpegErrorExit(j_common_ptr info)
{
    JpegErrorManager* error = reinterpret_cast<JpegErrorManager*>(info->err);
    (*info->err->format_message)(info, error->reason);
    std::longjmp(error->recovery, 1);
}

/// The warnings that say the image data itself is damaged: decoding on would give other pixels.
bool IsCorruptDataWarning(int code)
{
    switch (code) {
    case JWRN_ARITH_BAD_CODE:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_EXTRANEOUS_DATA:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_JPEG_EOF:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
        return true;
    default:
        return false;
    }
}

// Level -1 is a warning; a corrupt-data one ends the call as an error. The rest (trace
// messages, warnings about markers the decoder does not need) are not printed.
void JpegEmitMessage(j_common_ptr info, int level)
{
    if (level >= 0)
        return;
    // Replacing the library's handler means keeping its warning count here.
    ++info->err->num_warnings;
    if (IsCorruptDataWarning(info->err->msg_code))
        (*info->err->error_exit)(info);
}

void SetUpErrorManager(JpegErrorManager& error, jpeg_error_mgr*& slot)
{
    // Fills in all the default handlers, so the two replacements must be set after it. The slot is
    // the err field of the library's struct, which has to be set before that struct is created.
    slot = jpeg_std_error(&error.base);
    error.base.error_exit = JpegErrorExit;
    error.base.emit_message = JpegEmitMessage;
    error.reason[0] = '\0';
}

// The reason is optional for callers; null means it is not wanted.
void SetReason(EngineString* reason, const char* text)
{
    if (reason != nullptr)
        *reason = text;
}

/// Huffman-coded data spends at least one bit on every 8 x 8 block of every component (its DC
/// code); the header's size is refused when the data could not hold that many blocks.
bool DataCanHoldBlocks(const jpeg_decompress_struct& info, size_t size)
{
    // Arithmetic coding can spend less than one bit on a block, so the bound does not hold there.
    if (info.arith_code)
        return true;
    uint64_t blocks = 0;
    for (int c = 0; c < info.num_components; ++c)
        blocks += uint64_t(info.comp_info[c].width_in_blocks) * uint64_t(info.comp_info[c].height_in_blocks);
    // Bits rounded up to bytes: 800 x 800 pixels with three unsubsampled components are 30000
    // blocks and need at least 3750 bytes.
    return (blocks + 7) / 8 <= size;
}

struct JpegMemorySource {
    jpeg_source_mgr base;
};

void JpegSourceNothing(j_decompress_ptr) {}

// The end of the data is a corrupt-data warning, which ends the call.
boolean JpegFillInput(j_decompress_ptr info)
{
    JpegMemorySource* source = reinterpret_cast<JpegMemorySource*>(info->src);
    // The whole file is given as one buffer, so a request for more input means the data has ended.
    // The marker is in place before the warning is raised; with this error manager the warning
    // jumps out, and the return is not reached.
    source->base.next_input_byte = kFakeEndOfImage;
    source->base.bytes_in_buffer = sizeof(kFakeEndOfImage);
    WARNMS(info, JWRN_JPEG_EOF);
    return TRUE;
}

void JpegSkipInput(j_decompress_ptr info, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* source = info->src;
    // A skip past the end of the data runs into JpegFillInput and so ends the call as damaged
    // data.
    while (size_t(count) > source->bytes_in_buffer) {
        count -= long(source->bytes_in_buffer);
        JpegFillInput(info);
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= size_t(count);
}

struct JpegMemoryDestination {
    jpeg_destination_mgr base;
    JOCTET* buffer;
    dynamic_array<uint8_t>* bytes;
};

// Called by the library when compression starts; points it at the empty buffer.
void JpegStartDestination(j_compress_ptr info)
{
    JpegMemoryDestination* destination = reinterpret_cast<JpegMemoryDestination*>(info->dest);
    destination->base.next_output_byte = destination->buffer;
    destination->base.free_in_buffer = kEncodeBufferSize;
}

boolean JpegFlushFullBuffer(j_compress_ptr info)
{
    JpegMemoryDestination* destination = reinterpret_cast<JpegMemoryDestination*>(info->dest);
    // The library calls this only when the buffer is full, so the whole of it is appended,
    // whatever the free count says.
    destination->bytes->insert(destination->bytes->end(), destination->buffer,
                               destination->buffer + kEncodeBufferSize);
    destination->base.next_output_byte = destination->buffer;
    destination->base.free_in_buffer = kEncodeBufferSize;
    return TRUE;
}

void JpegFinishDestination(j_compress_ptr info)
{
    JpegMemoryDestination* destination = reinterpret_cast<JpegMemoryDestination*>(info->dest);
    // Only the used part of the last buffer is appended here.
    const size_t used = kEncodeBufferSize - destination->base.free_in_buffer;
    destination->bytes->insert(destination->bytes->end(), destination->buffer, destination->buffer + used);
}
}

bool DecodeJPEGImage(const uint8_t* data, size_t size, ImageDecodeTarget& target, EngineString* reason)
{
    jpeg_decompress_struct info;
    JpegErrorManager error;
    SetUpErrorManager(error, info.err);
    JpegMemorySource source;
    std::memset(&source, 0, sizeof(source));
    source.base.next_input_byte = data;
    // Null data counts as empty input, so reading the header fails through JpegFillInput.
    source.base.bytes_in_buffer = data != nullptr ? size : 0;
    source.base.init_source = JpegSourceNothing;
    source.base.fill_input_buffer = JpegFillInput;
    source.base.skip_input_data = JpegSkipInput;
    source.base.resync_to_restart = jpeg_resync_to_restart;
    source.base.term_source = JpegSourceNothing;
    // Returns 0 when set up; any later library error arrives here a second time with 1. Destroying
    // the struct also frees the row buffer, which comes from the library's pool.
    if (setjmp(error.recovery)) {
        jpeg_destroy_decompress(&info);
        SetReason(reason, error.reason);
        return false;
    }
    jpeg_create_decompress(&info);
    // Set after the create call, which clears the struct apart from its error manager.
    info.src = &source.base;
    jpeg_read_header(&info, TRUE);
    // Works out the output size and component count without starting decompression.
    jpeg_calc_output_dimensions(&info);
    const int components = info.output_components;
    // Multiplied in 64 bits, so that the check against UINT32_MAX below sees the true size.
    const uint64_t rowBytes = uint64_t(info.output_width) * uint64_t(components);
    const int width = int(std::min<JDIMENSION>(info.output_width, INT32_MAX));
    const int height = int(std::min<JDIMENSION>(info.output_height, INT32_MAX));
    // The size is settled before decompression starts, so a refused image costs no decoding memory.
    const char* refusal = nullptr;
    PixelImage image;
    if (components != kRGBComponents && components != kGreyComponents)
        refusal = "the JPEG has neither 1 nor 3 colour components";
    else if (rowBytes > UINT32_MAX || !DataCanHoldBlocks(info, size))
        refusal = "the JPEG's frame header gives a size its data can not hold";
    else if (!target.PrepareImage(width, height, kTexFormatRGB24, image) || image.IsEmpty() ||
             image.GetWidth() != width || image.GetHeight() != height)
        refusal = "the JPEG's size is refused";
    if (refusal != nullptr) {
        jpeg_destroy_decompress(&info);
        SetReason(reason, FormatString("%s (%d x %d pixels)", refusal, width, height).c_str());
        return false;
    }
    jpeg_start_decompress(&info);
    // A single row from the image pool, needed because grey files have one byte per pixel and the
    // target three.
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                JDIMENSION(rowBytes), 1);
    while (info.output_scanline < info.output_height) {
        uint8_t* out = image.GetRowPtr(height - 1 - int(info.output_scanline));
        jpeg_read_scanlines(&info, row, 1);
        const JSAMPLE* in = row[0];
        if (components == kRGBComponents) {
            std::memcpy(out, in, size_t(width) * kRGBComponents);
        } else {
            for (int x = 0; x < width; ++x, out += kRGBComponents)
                out[0] = out[1] = out[2] = in[x];
        }
    }
    // Reads on to the end marker, so data cut off after the last line still makes the call fail,
    // although the target's pixels are already written.
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

bool EncodeImageToJPEG(const PixelImage& image, dynamic_array<uint8_t>& bytes, int quality)
{
    if (image.IsEmpty())
        return false;
    ImageBuffer rgb(image.GetWidth(), image.GetHeight(), kTexFormatRGB24);
    if (rgb.IsEmpty())
        return false;
    // The sizes match, so this only converts to the three-byte layout the encoder is told to
    // expect.
    BlitImage(rgb, image, kBlitCopy);
    // Allocated before setjmp and not changed afterwards, so the pointer is still valid after a
    // jump and both ways out can free it.
    JOCTET* buffer = static_cast<JOCTET*>(ORVEL_MALLOC(kMemTempAlloc, kEncodeBufferSize));
    if (buffer == nullptr)
        return false;

    jpeg_compress_struct info;
    JpegErrorManager error;
    SetUpErrorManager(error, info.err);
    JpegMemoryDestination destination;
    std::memset(&destination, 0, sizeof(destination));
    destination.buffer = buffer;
    destination.bytes = &bytes;
    destination.base.init_destination = JpegStartDestination;
    destination.base.empty_output_buffer = JpegFlushFullBuffer;
    destination.base.term_destination = JpegFinishDestination;
    // After an error, bytes may already hold flushed parts of the stream, so only the result tells
    // whether it is complete.
    if (setjmp(error.recovery)) {
        jpeg_destroy_compress(&info);
        ORVEL_FREE(kMemTempAlloc, buffer);
        return false;
    }
    jpeg_create_compress(&info);
    info.dest = &destination.base;
    info.image_width = JDIMENSION(rgb.GetWidth());
    info.image_height = JDIMENSION(rgb.GetHeight());
    info.input_components = kRGBComponents;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, set just before, and would overwrite a
    // quality set earlier.
    jpeg_set_defaults(&info);
    // FALSE lets quantisation values go above 255 at low qualities instead of capping them to the
    // baseline limit.
    jpeg_set_quality(&info, quality, FALSE);
    jpeg_start_compress(&info, TRUE);
    // Starts with the last row, the top line of the JPEG, mirroring the order used in decoding.
    for (int y = rgb.GetHeight() - 1; y >= 0; --y) {
        JSAMPROW row = rgb.GetRowPtr(y);
        jpeg_write_scanlines(&info, &row, 1);
    }
    // Has to come before the destroy call: it writes the end of the stream and calls
    // JpegFinishDestination for the rest of the buffer.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    ORVEL_FREE(kMemTempAlloc, buffer);
    return true;
}
