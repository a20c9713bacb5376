// Vertex data: the layout rule, re-layout with format conversion, and the serialized form's
// reading rules.
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Meshes/VertexData.h"
#include "Runtime/Meshes/tests/MeshTestSupport.h"
#include "Runtime/TestSupport/LogCapture.h"

// A stream's stride is the sum of its channels, the next stream starts at a multiple of 16 bytes,
// and the end of the block is not padded. Seven vertices make that rounding visible.
TEST(VertexDataLayout, FollowsTheLayoutRule)
{
    const uint32_t n = 7;
    VertexData positionsOnly;
    positionsOnly.ComputeLayout(kShaderChannelVertexMask, n, kPlainStreamLayout, kFullPrecisionChannelFormats);
    EXPECT_EQ(12u, positionsOnly.GetStream(0).stride);
    EXPECT_EQ(0u, positionsOnly.GetStream(0).offset);
    EXPECT_EQ(12u * n, positionsOnly.GetDataSize());
    // A stream without channels has an empty mask.
    EXPECT_EQ(0u, positionsOnly.GetStream(1).channelMask);

    VertexData skinned;
    skinned.ComputeLayout(kShaderChannelAllMask, n, kSkinnedStreamLayout, kFullPrecisionChannelFormats);
    // Position 12, normal 12 and tangent 16 bytes make 40. Colour 4 and the two uv sets at 8 each
    // make the 20 of stream 1.
    EXPECT_EQ(40u, skinned.GetStream(0).stride);
    EXPECT_EQ(0u, skinned.GetStream(0).offset);
    EXPECT_EQ(20u, skinned.GetStream(1).stride);
    // Stream 0 ends at 40 * 7 = 280, which rounds up to 288. The whole block is then 288 + 140 =
    // 428 bytes.
    const uint32_t stream1 = (40u * n + 15u) & ~15u;
    EXPECT_EQ(stream1, skinned.GetStream(1).offset);
    EXPECT_EQ(stream1 + 20u * n, skinned.GetDataSize());
    EXPECT_EQ(60u, skinned.GetVertexSize());
    // Tangent follows normal in stream 0; uv1 follows uv0 in stream 1.
    EXPECT_EQ(24u, skinned.GetChannel(kShaderChannelTangent).offset);
    EXPECT_EQ(1u, skinned.GetChannel(kShaderChannelTexCoord1).stream);
    // Colour takes bytes 0 to 3 and uv0 bytes 4 to 11, so uv1 starts at 12.
    EXPECT_EQ(12u, skinned.GetChannel(kShaderChannelTexCoord1).offset);

    // Five vertices without channels need no bytes, yet there is still a non-null pointer. A null
    // pointer is thus distinct from an empty layout.
    VertexData empty;
    empty.Resize(5, 0, kPlainStreamLayout, kFullPrecisionChannelFormats);
    EXPECT_EQ(0u, empty.GetDataSize());
    EXPECT_NE(nullptr, empty.GetDataPtr());
    for (int c = 0; c < kShaderChannelCount; ++c)
        EXPECT_EQ(ChannelInfo(), empty.GetChannel(c));
}

namespace {
/// Three vertices: positions laid out, then normals and uv0 added one call each and written
/// through the setters' writer; with reads, the layout is read after each call.
void AddChannelsOneByOne(VertexData& data, const StreamLayout& layout, bool reads)
{
    // Each mask contains the one before it, so every step adds one channel and must keep the
    // values written earlier.
    const uint32_t masks[3] = {kShaderChannelVertexMask, kShaderChannelVertexMask | kShaderChannelNormalMask,
                               kShaderChannelVertexMask | kShaderChannelNormalMask | kShaderChannelTexCoord0Mask};
    for (int step = 0; step < 3; ++step)
    {
        // The vertex count stays at 3, which is what allows an added channel to wait instead of
        // being laid out at once.
        data.Resize(3, masks[step], layout, kFullPrecisionChannelFormats);
        for (uint32_t i = 0; i < 3; ++i)
        {
            const float v = float(i);
            if (step == 0)
                data.MakeChannelWriter<Vector3f>(kShaderChannelVertex)[i] = Vector3f(v, 1, 2);
            else if (step == 1)
                data.MakeChannelWriter<Vector3f>(kShaderChannelNormal)[i] = Vector3f(0, v, 1);
            else
                data.MakeChannelWriter<Vector2f>(kShaderChannelTexCoord0)[i] = Vector2f(v, 5);
        }
        // Asking for the block forces the layout. With reads false nothing here asks for it, so
        // the caller receives data whose added channels may still be waiting.
        if (reads)
        {
            EXPECT_NE(nullptr, data.GetDataPtr());
        }
    }
}

/// The layout fields and the values of the three channels.
std::string Describe(const VertexData& data)
{
    // Two vertex data objects are compared through this text, so a difference in a mask, an
    // offset, a stride or a value shows up in the failure message.
    std::string text = std::to_string(data.GetChannelMask()) + " " + std::to_string(data.GetVertexCount()) + " " +
                       std::to_string(data.GetDataSize()) + " " + std::to_string(data.GetVertexSize());
    for (int s = 0; s < kMaxVertexStreams; ++s)
        text += " " + std::to_string(data.GetStream(s).channelMask) + "@" + std::to_string(data.GetStream(s).offset) +
                "/" + std::to_string(data.GetStream(s).stride);
    for (int c = 0; c < kShaderChannelCount; ++c)
        text += " " + std::to_string(data.GetChannel(c).stream) + "." + std::to_string(data.GetChannel(c).offset) +
                "." + std::to_string(data.GetChannel(c).dimension);
    // Without a block there are no values to read, and the layout alone is described.
    if (data.GetDataPtr() == nullptr)
        return text;
    for (uint32_t i = 0; i < data.GetVertexCount(); ++i)
    {
        // The data must hold positions, normals and uv0, as AddChannelsOneByOne leaves it. The
        // values written there are small whole numbers, which the fixed number of decimals
        // reproduces exactly.
        const Vector3f p = data.MakeStrideIterator<Vector3f>(kShaderChannelVertex)[i];
        const Vector3f n = data.MakeStrideIterator<Vector3f>(kShaderChannelNormal)[i];
        const Vector2f uv = data.MakeStrideIterator<Vector2f>(kShaderChannelTexCoord0)[i];
        for (float value : {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y})
            text += " " + std::to_string(value);
    }
    return text;
}
}  // namespace

// Channels added at the same vertex count wait to be laid out; whatever reads them first (a copy,
// a swap, a write, a re-layout, a channel or the block) finds them as if laid out at each call.
TEST(VertexDataLayout, AddedChannelsReadAsLaidOutAtEachCall)
{
    for (const StreamLayout* layout : {&kPlainStreamLayout, &kSkinnedStreamLayout})
    {
        // The reference is laid out after each call, so its description is what every way of
        // reading has to reproduce.
        VertexData reference;
        AddChannelsOneByOne(reference, *layout, true);
        const std::string expected = Describe(reference);
        const struct {
            const char* name;
            std::function<std::string(VertexData&)> read;
        } reads[] = {
            {"described", [](VertexData& data) { return Describe(data); }},
            {"copied", [](VertexData& data) { return Describe(VertexData(data)); }},
            {"assigned",
             [](VertexData& data) {
                 VertexData copy;
                 // The target already has another vertex count and another channel, so the
                 // assignment has to replace a layout and not just fill an empty object.
                 copy.Resize(2, kShaderChannelColorMask, kPlainStreamLayout, kFullPrecisionChannelFormats);
                 copy = data;
                 return Describe(copy);
             }},
            {"swapped",
             [](VertexData& data) {
                 // After the swap the waiting channels belong to the other object, so whatever
                 // records them must move along with the block.
                 VertexData other;
                 other.Swap(data);
                 return Describe(other);
             }},
            {"written and read",
             [](VertexData& data) {
                 dynamic_array<uint8_t> bytes = WriteValue(data);
                 VertexData read;
                 ReadValue(read, bytes);
                 return Describe(read);
             }},
            {"grown by a vertex and shrunk back",
             [layout](VertexData& data) {
                 // A different vertex count cannot be left waiting in the same way: the pending
                 // channels must be carried into the larger block, and the fourth vertex dropped
                 // again.
                 data.Resize(4, data.GetChannelMask(), *layout, kFullPrecisionChannelFormats);
                 data.Resize(3, data.GetChannelMask(), *layout, kFullPrecisionChannelFormats);
                 return Describe(data);
             }},
        };
        for (const auto& r : reads)
        {
            // New data for each row, because the first read ends the waiting state.
            VertexData data;
            AddChannelsOneByOne(data, *layout, false);
            // The mask and HasChannel already count a channel that was added but not yet laid out.
            EXPECT_EQ(reference.GetChannelMask(), data.GetChannelMask());
            EXPECT_TRUE(data.HasChannel(kShaderChannelTexCoord0));
            // Asked before anything is laid out, the checks answer for the layout to come.
            for (const StreamLayout* other : {&kPlainStreamLayout, &kSkinnedStreamLayout})
                EXPECT_EQ(reference.StreamsFit(*other), data.StreamsFit(*other)) << r.name;
            // The format checks cover a table that matches and tables that do not, so a constant
            // answer would fail.
            for (const ChannelFormatTable* formats :
                 {&kFullPrecisionChannelFormats, &kCompressedLevel1ChannelFormats, &kCompressedLevel2ChannelFormats})
                EXPECT_EQ(reference.FormatsMatch(*formats), data.FormatsMatch(*formats)) << r.name;
            EXPECT_EQ(expected, r.read(data)) << r.name;
        }
    }
}

// Jobs that hold the mesh's fence may be the first to read, several at once: each finds the
// channels laid out as a single reader would.
TEST(VertexDataLayout, FirstReadsFromSeveralThreadsFindTheChannelsLaidOut)
{
    // This one is laid out on a single thread and gives the text that each reader must see.
    VertexData reference;
    AddChannelsOneByOne(reference, kSkinnedStreamLayout, true);
    const std::string expected = Describe(reference);
    // A race between first readers shows up just now and then, so the same start is repeated with
    // new data.
    for (int round = 0; round < 20; ++round)
    {
        VertexData data;
        AddChannelsOneByOne(data, kSkinnedStreamLayout, false);
        // The vector has its final size before the threads start, so the references they hold stay
        // valid, and each thread writes to its own string.
        std::vector<std::string> seen(4);
        std::vector<std::thread> readers;
        for (std::string& text : seen)
            readers.emplace_back([&data, &text] { text = Describe(data); });
        // The threads must be joined before their strings are read and before data, which they
        // hold by reference, goes out of scope.
        for (std::thread& reader : readers)
            reader.join();
        for (const std::string& text : seen)
            EXPECT_EQ(expected, text);
    }
}

// A channel added while others wait, then taken away again, or a re-layout into other formats,
// ends as it would have with every call laid out at once, messages included.
TEST(VertexDataLayout, WaitingChannelsDroppedOrConvertedAsLaidOut)
{
    // The same steps run once with channels waiting and once laid out after each call. The
    // expectations do not depend on which, and that is the point.
    for (const bool reads : {false, true})
    {
        LogCapture log;
        VertexData data;
        AddChannelsOneByOne(data, kPlainStreamLayout, reads);
        // One call at the same vertex count drops the normals and adds colour, so with reads false
        // a channel may be removed that was never laid out.
        data.Resize(3, kShaderChannelVertexMask | kShaderChannelTexCoord0Mask | kShaderChannelColorMask,
                    kPlainStreamLayout, kFullPrecisionChannelFormats);
        data.MakeChannelWriter<ColorRGBA32>(kShaderChannelColor)[2] = ColorRGBA32(1, 2, 3, 4);
        EXPECT_EQ(uint32_t(kShaderChannelVertexMask | kShaderChannelTexCoord0Mask | kShaderChannelColorMask),
                  data.GetChannelMask());
        // Here the formats change while the channels stay. uv0 would have to go from floats to
        // half floats, which is not supported and gives the one message; position and colour keep
        // their formats and their values.
        data.Resize(3, data.GetChannelMask(), kPlainStreamLayout, kCompressedLevel1ChannelFormats);
        ASSERT_EQ(1u, log.Count()) << reads;
        EXPECT_EQ("Unsupported conversion of vertex formats", log.GetMessages()[0]);
        // Vertex 2 was written as (v, 1, 2) with v = 2, before the waiting, the dropping and the
        // re-layout.
        EXPECT_EQ(Vector3f(2, 1, 2), data.MakeStrideIterator<Vector3f>(kShaderChannelVertex)[2]);
        EXPECT_EQ(ColorRGBA32(1, 2, 3, 4), data.MakeStrideIterator<ColorRGBA32>(kShaderChannelColor)[2]);
        // 12 bytes of position, 4 of colour and 2 * 2 of uv0 make 20. The layout takes the new
        // format even though the old values could not be converted.
        EXPECT_EQ(20u, data.GetStream(0).stride) << "position, colour and a half-float uv0";
    }
}

TEST(VertexDataConversion, HalfFloatsDecodeByTheBinary16Rules)
{
    // The cases cover both kinds of number. 0x3C00 has the exponent field 15, which is the bias,
    // and no fraction, so it is 1. 0x0200 has an exponent field of 0 and is subnormal: 512 * 2^-24
    // = 2^-15.
    const struct {
        uint16_t half;
        float value;
    } cases[] = {{0x3C00, 1.0f}, {0xC000, -2.0f}, {0x0001, std::ldexp(1.0f, -24)}, {0x0000, 0.0f},
                 {0x3555, 0.333251953125f}, {0x7BFF, 65504.0f}, {0x0200, std::ldexp(1.0f, -15)}};
    for (const auto& c : cases)
        EXPECT_EQ(c.value, HalfToFloat(c.half)) << std::hex << c.half;
    EXPECT_EQ(std::numeric_limits<float>::infinity(), HalfToFloat(0x7C00));
    // Negative zero compares equal to zero, so its sign bit has to be tested directly.
    EXPECT_TRUE(std::signbit(HalfToFloat(0x8000)));
    // A NaN is not equal even to itself, so it cannot be a row of the table.
    EXPECT_TRUE(std::isnan(HalfToFloat(0x7E00)));
}

// Data is written in the compressed formats and then resized to the full-precision ones with the
// same channels and count. The resize converts each channel while it moves it to its new place.
TEST(VertexDataConversion, CompressedChannelsWidenToFloats)
{
    VertexData data;
    data.Resize(3, kShaderChannelVertexMask | kShaderChannelNormalMask | kShaderChannelTexCoord0Mask,
                kPlainStreamLayout, kCompressedLevel2ChannelFormats);
    // A normal byte b becomes b / 255 * 2 - 1: 255 gives 1, 0 gives -1 and 128 gives about 0.0039.
    // The fourth byte has no place in a three-component normal and is dropped.
    const uint8_t normalBytes[3][4] = {{255, 0, 128, 7}, {0, 0, 0, 0}, {255, 255, 255, 255}};
    const uint16_t uvs[3][2] = {{0x3C00, 0xC000}, {0x0000, 0x3800}, {0x4000, 0x0001}};
    for (int v = 0; v < 3; ++v)
    {
        // The channels share one stream, so consecutive values lie a whole stride apart, not 4
        // bytes.
        std::memcpy(data.GetChannelBegin(kShaderChannelNormal) + v * data.GetChannelStride(kShaderChannelNormal),
                    normalBytes[v], 4);
        std::memcpy(data.GetChannelBegin(kShaderChannelTexCoord0) + v * data.GetChannelStride(kShaderChannelTexCoord0),
                    uvs[v], 4);
        // Positions are floats in the compressed table too and can be written through a typed
        // iterator.
        data.MakeStrideIterator<Vector3f>(kShaderChannelVertex)[v] = Vector3f(float(v), 2.0f, 3.0f);
    }
    data.Resize(3, data.GetChannelMask(), kPlainStreamLayout, kFullPrecisionChannelFormats);
    StrideIterator<Vector3f> normals = data.MakeStrideIterator<Vector3f>(kShaderChannelNormal);
    EXPECT_FLOAT_EQ(1.0f, normals[0].x);
    EXPECT_FLOAT_EQ(-1.0f, normals[0].y);
    EXPECT_NEAR(0.0039f, normals[0].z, 1e-4f);
    EXPECT_FLOAT_EQ(-1.0f, normals[1].z);
    StrideIterator<Vector2f> uv = data.MakeStrideIterator<Vector2f>(kShaderChannelTexCoord0);
    EXPECT_EQ(1.0f, uv[0].x);
    EXPECT_EQ(-2.0f, uv[0].y);
    EXPECT_EQ(0.5f, uv[1].y);
    EXPECT_EQ(Vector3f(1.0f, 2.0f, 3.0f), data.MakeStrideIterator<Vector3f>(kShaderChannelVertex)[1]);

    // A two-component source into a four-component float destination gets zeros behind.
    ChannelInfo srcChannels[kShaderChannelCount] = {};
    StreamInfo srcStreams[kMaxVertexStreams] = {};
    // A channel record reads stream, offset, format, dimension. This one is two half floats at the
    // start of stream 0, which fits the stride of 4.
    srcChannels[kShaderChannelTangent] = {0, 0, kChannelFormatFloat16, 2};
    srcStreams[0].stride = 4;
    const uint16_t source[2] = {0x3C00, 0x3C00};
    ChannelInfo dstChannels[kShaderChannelCount] = {};
    StreamInfo dstStreams[kMaxVertexStreams] = {};
    dstChannels[kShaderChannelTangent] = {0, 0, kChannelFormatFloat, 4};
    dstStreams[0].stride = 16;
    // The nines show that the copy writes the missing components itself: had it skipped them, the
    // last two would still be 9.
    float destination[4] = {9.0f, 9.0f, 9.0f, 9.0f};
    CopyVertexChannels(1, kShaderChannelTangentMask, srcChannels, srcStreams, reinterpret_cast<const uint8_t*>(source),
                       dstChannels, dstStreams, reinterpret_cast<uint8_t*>(destination));
    EXPECT_EQ(1.0f, destination[0]);
    EXPECT_EQ(1.0f, destination[1]);
    EXPECT_EQ(0.0f, destination[2]);
    EXPECT_EQ(0.0f, destination[3]);
}

// Resize can widen a format but not narrow it. The refusal concerns the single channel: one
// message for the normals, while the positions, whose format does not change, are carried over.
TEST(VertexDataConversion, NarrowingIsRefusedPerChannel)
{
    LogCapture log;
    VertexData data;
    data.Resize(2, kShaderChannelVertexMask | kShaderChannelNormalMask, kPlainStreamLayout,
                kFullPrecisionChannelFormats);
    // Vertex 1 is used because vertex 0 sits at the start of the stream and would look right even
    // with a wrong stride.
    data.MakeStrideIterator<Vector3f>(kShaderChannelVertex)[1] = Vector3f(4.0f, 5.0f, 6.0f);
    data.Resize(2, data.GetChannelMask(), kPlainStreamLayout, kCompressedLevel1ChannelFormats);
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("Unsupported conversion of vertex formats", log.GetMessages()[0]);
    EXPECT_EQ(Vector3f(4.0f, 5.0f, 6.0f), data.MakeStrideIterator<Vector3f>(kShaderChannelVertex)[1]);
}

// A round trip through the serialized form has to reproduce streams, block and, when written
// again, the very same bytes.
TEST(VertexDataSerialization, ReadingLaysTheBlockOutAgain)
{
    LogCapture log;
    VertexData written;
    written.Resize(3, kShaderChannelAllMask, kSkinnedStreamLayout, kFullPrecisionChannelFormats);
    // The block is 188 bytes: 120 for stream 0, padded to 128, and 60 for stream 1. Multiples of 3
    // taken modulo 256 do not repeat within that length, so a byte that moved would be noticed, in
    // the padding as well.
    for (uint32_t i = 0; i < written.GetDataSize(); ++i)
        written.GetDataPtr()[i] = uint8_t(i * 3);
    dynamic_array<uint8_t> bytes = WriteValue(written);

    VertexData read;
    ReadValue(read, bytes);
    EXPECT_EQ(written.GetDataSize(), read.GetDataSize());
    for (int s = 0; s < kMaxVertexStreams; ++s)
        EXPECT_EQ(written.GetStream(s), read.GetStream(s));
    EXPECT_EQ(0, std::memcmp(written.GetDataPtr(), read.GetDataPtr(), written.GetDataSize()));
    dynamic_array<uint8_t> again = WriteValue(read);
    ASSERT_EQ(bytes.size(), again.size());
    EXPECT_EQ(0, std::memcmp(bytes.data(), again.data(), bytes.size()));
    EXPECT_EQ(0u, log.Count());
}

// Read over vertex data that holds a block, the block is replaced, not left allocated.
TEST(VertexDataSerialization, ReadingOverABlockFreesIt)
{
    VertexData written;
    written.Resize(3, kShaderChannelVertexMask, kPlainStreamLayout, kFullPrecisionChannelFormats);
    dynamic_array<uint8_t> bytes = WriteValue(written);
    VertexData read;
    // The target holds a larger block with another channel, so none of the old layout can pass for
    // the new one.
    read.Resize(5, kShaderChannelVertexMask | kShaderChannelColorMask, kPlainStreamLayout,
                kFullPrecisionChannelFormats);
    BaseAllocator* heap = GetMemoryManager().GetAllocator(kMemVertexData);
    ASSERT_NE(nullptr, heap);
    // Counted when both objects own a block. Reading frees one and allocates one, so the number
    // must come out unchanged; one more would be a leak.
    const size_t blocks = heap->GetNumberOfAllocations();
    ReadValue(read, bytes);
    EXPECT_EQ(blocks, heap->GetNumberOfAllocations());
    EXPECT_EQ(3u, read.GetVertexCount());
    // Three positions of 12 bytes.
    EXPECT_EQ(36u, read.GetDataSize());
}

namespace {
/// Serialized "VertexData" from its parts: mask, count, channel and stream records, byte count.
struct VertexDataRecord {
    // The record stands in for real vertex data when writing, so a test can put values into the
    // file that a VertexData would not produce itself.
    uint32_t mask, count;
    std::vector<ChannelInfo> channels;
    std::vector<StreamInfo> streams;
    uint32_t byteCount;
    // The type name, and below it the field names and their order, must match what VertexData
    // reads, or the reader would not find the fields.
    static const char* GetTypeString() { return "VertexData"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(mask, "m_CurrentChannels");
        transfer.Transfer(count, "m_VertexCount");
        transfer.Transfer(channels, "m_Channels");
        transfer.Transfer(streams, "m_Streams");
        // The byte count goes first and the content follows with the same length.
        transfer.TransferTypelessData(byteCount, "m_DataSize");
        transfer.TransferTypelessDataContent(byteCount, nullptr);
    }
};

dynamic_array<uint8_t> VertexDataBytes(uint32_t mask, uint32_t count, std::vector<ChannelInfo> channels,
                                       std::vector<StreamInfo> streams, uint32_t byteCount)
{
    // The vectors are taken by value and moved into the record, so callers can pass temporaries or
    // reuse their own.
    VertexDataRecord record{mask, count, std::move(channels), std::move(streams), byteCount};
    return WriteValue(record);
}
}  // namespace

TEST(VertexDataSerialization, ZeroStreamsMeanThePlainFullPrecisionLayout)
{
    LogCapture log;
    // Stale offsets and strides in the file are not trusted; wrong record counts follow the rule.
    std::vector<ChannelInfo> channels(6);
    // Stream 3, offset 99 and two components contradict a plain float position. The reader must
    // replace the record, not repair or refuse it.
    channels[0] = {3, 99, 1, 2};
    // Both stream records have an empty mask, which selects the plain layout. The size then has to
    // fit the rule: 12 bytes of position and 8 of uv0 for 4 vertices give 80.
    dynamic_array<uint8_t> bytes = VertexDataBytes(kShaderChannelVertexMask | kShaderChannelTexCoord0Mask, 4,
                                                   channels, std::vector<StreamInfo>(2), 4 * 20);
    VertexData read;
    ReadValue(read, bytes);
    EXPECT_EQ(0u, log.Count());
    EXPECT_EQ(20u, read.GetStream(0).stride);
    EXPECT_EQ(80u, read.GetDataSize());
    EXPECT_EQ(ChannelInfo({0, 0, kChannelFormatFloat, 3}), read.GetChannel(kShaderChannelVertex));
    EXPECT_EQ(ChannelInfo({0, 12, kChannelFormatFloat, 2}), read.GetChannel(kShaderChannelTexCoord0));
}

// A block that does not match its records is rejected as a whole: one message, and then no
// vertices, no channels and no block, so later code cannot index into a block that is too small.
TEST(VertexDataSerialization, BlocksThatDoNotFitTheirLayoutAreDropped)
{
    std::vector<StreamInfo> streams(4);
    // The mask is set, so the records are taken at their word and the plain layout is not put in
    // their place.
    streams[0].channelMask = kShaderChannelVertexMask;
    std::vector<ChannelInfo> channels(6);
    channels[0] = {0, 0, kChannelFormatFloat, 3};
    std::vector<ChannelInfo> badFormat = channels;
    // In this row and the next the size is the expected 10 * 12 = 120, so the channel record is
    // the one thing that can cause the refusal.
    badFormat[0] = {0, 0, 9, 3};
    std::vector<ChannelInfo> wideDimension = channels;
    wideDimension[0] = {0, 0, kChannelFormatFloat, 200};
    // The last row needs 0x40000000 * 12 bytes, which is three times 2^32 and becomes 0 in 32
    // bits. A size computed that way would agree with the stored count of 0, so the reader has to
    // notice the overflow itself.
    const struct {
        const char* name;
        uint32_t count;
        std::vector<ChannelInfo> channels;
        uint32_t byteCount;
    } cases[] = {{"short block", 10, channels, 12 * 9},
                 {"long block", 10, channels, 12 * 11},
                 {"unknown format", 10, badFormat, 120},
                 {"dimension above four", 10, wideDimension, 120},
                 {"count that overflows", 0x40000000u, channels, 0}};
    for (const auto& c : cases)
    {
        // A new capture per row, so the count of one message belongs to that row alone.
        LogCapture log;
        dynamic_array<uint8_t> bytes = VertexDataBytes(kShaderChannelVertexMask, c.count, c.channels, streams,
                                                       c.byteCount);
        VertexData read;
        ReadValue(read, bytes);
        EXPECT_EQ(1u, log.Count()) << c.name;
        EXPECT_EQ(0u, read.GetVertexCount()) << c.name;
        EXPECT_EQ(0u, read.GetChannelMask()) << c.name;
        EXPECT_EQ(nullptr, read.GetDataPtr()) << c.name;
    }
}
