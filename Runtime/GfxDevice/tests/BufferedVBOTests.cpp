// The CPU copy of a buffered vertex buffer (sizes, reuse, which streams it keeps, mapping),
// the device's list of live buffers, quad expansion and the default channel table.
#include "Runtime/GfxDevice/BufferedVBO.h"
#include "Runtime/GfxDevice/VertexLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
/// A buffered vertex buffer that draws nothing.
class CopyOnlyVBO : public BufferedVBO {
public:
    // Every upload goes straight into the CPU copy, so the tests can look at the copy without a GL
    // context.
    void UpdateVertexData(const VertexBufferData& data) override { BufferAllVertices(data); }
    void UpdateIndexData(const IndexBufferData&) override {}
    void DrawVBO(const VertexChannelBindings&, size_t, int, GfxPrimitiveType, int, int) override {}
    void DrawCustomIndices(const VertexChannelBindings&, const uint16_t*, int, GfxPrimitiveType, int, int,
                           int) override
    {
    }
    bool MapStream(VertexStreamData& out, int stream) override { return MapVertexStream(stream, out); }
    void UnmapStream(int stream) override { UnmapVertexStream(stream); }
    bool IsVertexBufferLost() const override { return false; }
};

/// Position in stream 0 (stride 20: 3 floats and 8 bytes of other data), colour in stream 1.
VertexBufferData TwoStreams(int vertexCount, std::vector<uint8_t>& bytes)
{
    // The result points into `bytes`, which the caller must keep alive; a later call with the same
    // vector may reallocate it and leave an earlier result dangling.
    VertexBufferData data;
    data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
    data.channels[kShaderChannelColor] = {1, 0, kChannelFormatColor, 1};
    data.streams[0].channelMask = kShaderChannelVertexMask;
    data.streams[0].stride = 20;
    data.streams[1].channelMask = kShaderChannelColorMask;
    // Stream 1 starts right behind stream 0 without alignment: at byte 60 for three vertices,
    // where the copy will place it at 64.
    data.streams[1].offset = uint32_t(20 * vertexCount);
    data.streams[1].stride = 4;
    bytes.resize(size_t(24 * vertexCount));
    // Each byte holds its own index modulo 256, so a copied byte tells which source offset it came
    // from.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i);
    data.buffer = bytes.data();
    data.bufferSize = int(bytes.size());
    data.vertexCount = vertexCount;
    return data;
}

TEST(BufferedVBOTest, TheCopyIsOneBlockReusedWhileItsSizeStays)
{
    CopyOnlyVBO vbo;
    std::vector<uint8_t> bytes;
    // Indexed by stream mode, not by stream: only static streams are selected. Stream 0 keeps the
    // default static mode, while stream 1 is readable and drops out.
    const bool streamModeZeroOnly[3] = {true, false, false};
    vbo.SetStreamMode(1, kStreamModeReadable);
    vbo.BufferVertices(TwoStreams(100, bytes), streamModeZeroOnly);
    // Only stream 0 counts: 100 vertices of 20 bytes make 2000, already a multiple of 16, and the
    // 16 bytes of padding bring the allocation to 2016.
    EXPECT_EQ(2000, vbo.GetCopyDataSize());
    EXPECT_EQ(2016, vbo.GetAllocatedSize());
    EXPECT_EQ(0u, vbo.GetCopyStream(1).channelMask) << "the readable stream was not selected";
    VertexStreamData mapped;
    EXPECT_FALSE(vbo.MapStream(mapped, 0)) << "a static stream cannot be mapped";
    ASSERT_TRUE(vbo.MapStream(mapped, 1));
    EXPECT_EQ(0u, mapped.channelMask) << "maps as absent";
    // Starts at -1 so that the 0 expected below must have been written by the call.
    int stride = -1;
    EXPECT_EQ(nullptr, vbo.GetChannelDataAndStride(kShaderChannelColor, stride));
    EXPECT_EQ(0, stride);

    const uint8_t* block = vbo.GetCopyData();
    vbo.BufferVertices(TwoStreams(100, bytes), streamModeZeroOnly);
    // The same vertex count needs the same size, so the block stays where it was; one more vertex
    // changes the size.
    EXPECT_EQ(block, vbo.GetCopyData());
    vbo.BufferVertices(TwoStreams(101, bytes), streamModeZeroOnly);
    EXPECT_EQ(2048, vbo.GetAllocatedSize()) << "2020 rounds to 2032, and 16 spare bytes";
}

TEST(BufferedVBOTest, StreamsAreCopiedAlignedAndMapInTheCopy)
{
    CopyOnlyVBO vbo;
    // Neither stream may stay static here, since a static stream refuses to be mapped.
    vbo.SetStreamMode(0, kStreamModeDynamic);
    vbo.SetStreamMode(1, kStreamModeReadable);
    std::vector<uint8_t> bytes;
    vbo.UpdateVertexData(TwoStreams(3, bytes));
    // Stream 0 takes 60 bytes, rounded to 64; stream 1 follows.
    EXPECT_EQ(64u, vbo.GetCopyStream(1).offset);
    // Three colours of 4 bytes take 12, rounded up to 16 behind the 64 bytes of stream 0.
    EXPECT_EQ(64 + 16, vbo.GetCopyDataSize());
    int stride = 0;
    const uint8_t* color = vbo.GetChannelDataAndStride(kShaderChannelColor, stride);
    ASSERT_NE(nullptr, color);
    EXPECT_EQ(4, stride);
    // The first colour sits at 3 x 20 = 60 in the source and at 64 in the copy, so this checks
    // that the stream was moved and not merely found at its old offset.
    EXPECT_EQ(bytes[60], color[0]);
    size_t offsets[kShaderChannelCount];
    int strides[kShaderChannelCount];
    vbo.GetChannelOffsetsAndStrides(offsets, strides);
    EXPECT_EQ(64u, offsets[kShaderChannelColor]);
    // The mesh has no normals, and an absent channel reports stride 0.
    EXPECT_EQ(0, strides[kShaderChannelNormal]);

    VertexStreamData mapped;
    ASSERT_TRUE(vbo.MapStream(mapped, 1));
    EXPECT_EQ(color, mapped.buffer);
    EXPECT_EQ(3, mapped.vertexCount);
    EXPECT_TRUE(vbo.IsStreamMapped(1));
    vbo.UnmapStream(1);
    EXPECT_FALSE(vbo.IsStreamMapped(1));
    EXPECT_TRUE(vbo.HasStreamWithMode(kStreamModeDynamic));
    vbo.UnbufferVertexData();
    EXPECT_FALSE(vbo.MapStream(mapped, 1)) << "no copy to map";
}

TEST(BufferedVBOTest, BuffersUnlinkFromTheirListWhenDestroyed)
{
    // A linked buffer keeps the address of this variable and writes to it when it unlinks, so the
    // variable must outlive the buffers.
    VBO* head = nullptr;
    CopyOnlyVBO* a = new CopyOnlyVBO();
    CopyOnlyVBO* b = new CopyOnlyVBO();
    CopyOnlyVBO* c = new CopyOnlyVBO();
    a->LinkInto(head);
    b->LinkInto(head);
    c->LinkInto(head);
    // The list runs c, b, a, as each buffer is linked in at the front. The deletions take a middle
    // entry, then the head, then the last one left, which covers each way the neighbours and the
    // head are patched.
    delete b;
    ASSERT_EQ(c, head);
    EXPECT_EQ(a, head->GetNextInList());
    delete c;
    EXPECT_EQ(a, head);
    delete a;
    EXPECT_EQ(nullptr, head);
}

TEST(BufferedVBOTest, QuadsExpandIntoTwoTrianglesWithinTheOutputRoom)
{
    const uint16_t quads[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    uint16_t out[12] = {};
    // The room is 6 x 2 + 10 = 22 bytes, and 22 / 12 allows one whole quad; the second is left out
    // rather than cut.
    EXPECT_EQ(out + 6, ExpandQuadsToTriangles(quads, 2, out, 6 * sizeof(uint16_t) + 10));
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 0, 2, 3}), std::vector<uint16_t>(out, out + 6));
    EXPECT_EQ(out + 12, ExpandQuadsToTriangles(quads, 2, out, sizeof(out)));
    // The second quad (4, 5, 6, 7) becomes 4, 5, 6, 4, 6, 7, so its first and last indices land in
    // slots 6 and 11.
    EXPECT_EQ(4, out[6]);
    EXPECT_EQ(7, out[11]);
}

TEST(BufferedVBOTest, DefaultChannelLayouts)
{
    const int sizes[kShaderChannelCount] = {12, 12, 4, 8, 8, 16};
    const int dimensions[kShaderChannelCount] = {3, 3, 1, 2, 2, 4};
    for (int channel = 0; channel < kShaderChannelCount; ++channel) {
        EXPECT_EQ(sizes[channel], GetDefaultChannelByteSize(channel));
        EXPECT_EQ(dimensions[channel], GetDefaultChannelDimension(channel));
        EXPECT_EQ(channel == kShaderChannelColor ? 2 : 0, GetDefaultChannelFormat(channel));
    }
    // Channel 6 is the first past the end of the table.
    EXPECT_EQ(0, GetDefaultChannelByteSize(6));
    EXPECT_EQ(12 + 4 + 8, GetDefaultVertexStride(kShaderChannelVertexMask | kShaderChannelColorMask |
                                                 kShaderChannelTexCoord0Mask));
}
}
