// The serialized "Mesh": byte-identical plain round trips, compressed levels within their
// precision, the field layout, and damaged data from a file.
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "Runtime/Meshes/tests/MeshTestSupport.h"
#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/Transfer/TypeTree.h"
#include "Runtime/TestSupport/LogCapture.h"

namespace {
const uint32_t kAllButUV1 = kShaderChannelAllMask & ~uint32_t(kShaderChannelTexCoord1Mask);

/// Bytes at the end of a mesh: the box (six floats) and the usage flags.
const size_t kMeshTailBytes = 28;

// Copies the bytes because the offset need not be aligned for a 32-bit read. The word is taken in
// the machine's byte order, and nothing is checked: four bytes must exist from the offset on.
uint32_t ReadWord(const dynamic_array<uint8_t>& bytes, size_t at)
{
    uint32_t word;
    std::memcpy(&word, bytes.data() + at, 4);
    return word;
}
}  // namespace

TEST_F(MeshTest, PlainMeshRoundTripsByteForByte)
{
    LogCapture log;
    Mesh& mesh = NewGridMesh(kShaderChannelAllMask, 4, true);
    // The blend-shape data is kept consistent, so that reading it back logs nothing: one vertex,
    // one shape that counts one vertex, one channel of one frame and one weight. The index 2 lies
    // within the grid's 16 vertices.
    BlendShapeVertex delta;
    delta.vertex = Vector3f(0.0f, 1.0f, 0.0f);
    delta.index = 2;
    mesh.GetBlendShapeData().vertices.push_back(delta);
    MeshBlendShape shape;
    shape.vertexCount = 1;
    mesh.GetBlendShapeData().shapes.push_back(shape);
    MeshBlendShapeChannel channel;
    channel.name.Create("Smile", kMemGeometry);
    channel.frameCount = 1;
    mesh.GetBlendShapeData().channels.push_back(channel);
    mesh.GetBlendShapeData().fullWeights.push_back(100.0f);
    mesh.ResizeVertices(mesh.GetVertexCount(), mesh.GetAvailableChannels());
    mesh.GetBoneNameHashes().push_back(0xABCD);
    mesh.SetRootBoneNameHash(77);
    mesh.SetMeshUsageFlags(3);

    // Writing, reading and writing again compares every serialized byte without naming the fields:
    // a value lost or altered on the way in changes the second output.
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(mesh, bytes);
    Mesh& read = NewMesh();
    ReadObjectFromVector(read, bytes);
    dynamic_array<uint8_t> again;
    WriteObjectToVector(read, again);
    // The sizes must agree before the comparison, which reads the first buffer's length from both.
    ASSERT_EQ(bytes.size(), again.size());
    EXPECT_EQ(0, std::memcmp(bytes.data(), again.data(), bytes.size()));
    EXPECT_EQ(0u, log.Count());

    // Equal bytes alone would not show that values reached the right members, so a few are checked
    // directly.
    EXPECT_STREQ("Grid", read.GetName());
    EXPECT_EQ(mesh.GetSubMeshCount(), read.GetSubMeshCount());
    EXPECT_EQ(mesh.GetSkin().size(), read.GetSkin().size());
    EXPECT_STREQ("Smile", read.GetBlendShapeData().channels[0].name.c_str());
    EXPECT_EQ(0, std::memcmp(mesh.GetVertexData().GetDataPtr(), read.GetVertexData().GetDataPtr(),
                             mesh.GetVertexData().GetDataSize()));
    EXPECT_EQ(mesh.GetBounds().GetCenter(), read.GetBounds().GetCenter());

    // The compressed streams of a plain mesh are eleven empty ones: 5 × 20 + 6 × 12 bytes of zeros.
    const size_t streams = 5 * 20 + 6 * 12;
    // The streams sit just before the tail, so they are found by counting back from the end: 172
    // bytes that stop 28 bytes short of it.
    const size_t end = bytes.size() - kMeshTailBytes;
    for (size_t i = end - streams; i < end; ++i)
        ASSERT_EQ(0, bytes[i]) << i;
}

TEST_F(MeshTest, BindPosesAreWrittenRowByRow)
{
    Mesh& mesh = NewMesh();
    // Each element holds its own memory index, so the values in the file spell out the order in
    // which they were written.
    Matrix4x4f pose;
    for (int i = 0; i < 16; ++i)
        pose[i] = float(i);
    mesh.SetBindPoses(&pose, 1);
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(mesh, bytes);
    // Name (4 + 0), sub-meshes (4 + 44), four empty shape vectors (16), then the pose count.
    const size_t poseAt = 4 + 4 + 44 + 16;
    ASSERT_EQ(1u, ReadWord(bytes, poseAt));
    // Memory holds the matrix column by column, so a row is every fourth element: the first row in
    // the file is 0, 4, 8, 12.
    const float expected[16] = {0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15};
    for (int i = 0; i < 16; ++i)
    {
        float value;
        std::memcpy(&value, bytes.data() + poseAt + 4 + 4 * i, 4);
        EXPECT_EQ(expected[i], value) << i;
    }

    // The type tree describes the same layout by name.
    TypeTree tree;
    GenerateTypeTree(mesh, tree);
    EXPECT_EQ("Mesh", tree.type);
    EXPECT_EQ(8, tree.version);
    std::vector<std::string> names;
    for (const TypeTree* child : tree.children)
        names.push_back(child->name);
    // The order is part of the check, because it is the order of the bytes in the file. The
    // offsets worked out by hand in these tests rest on it, so a field added or moved here shifts
    // them too.
    const std::vector<std::string> expectedNames = {
        "m_Name",          "m_SubMeshes",       "m_Shapes",        "m_BindPose",       "m_BoneNameHashes",
        "m_RootBoneNameHash", "m_MeshCompression", "m_StreamCompression", "m_IsReadable", "m_KeepVertices",
        "m_KeepIndices",   "m_IndexBuffer",     "m_Skin",          "m_VertexData",     "m_CompressedMesh",
        "m_LocalAABB",     "m_MeshUsageFlags"};
    EXPECT_EQ(expectedNames, names);
}

TEST_F(MeshTest, CompressedLevelsDecodeWithinTheirPrecision)
{
    for (int level = 1; level <= 3; ++level)
    {
        // Capture and meshes are new for each level, so a message or value of one level can't pass
        // for another's.
        LogCapture log;
        Mesh& mesh = NewGridMesh(kShaderChannelAllMask, 5, true);
        mesh.SetMeshCompression(uint8_t(level));
        dynamic_array<uint8_t> bytes;
        WriteObjectToVector(mesh, bytes);
        Mesh& read = NewMesh();
        ReadObjectFromVector(read, bytes);
        EXPECT_EQ(0u, log.Count()) << level;

        // The plain geometry fields hold zero counts. Before them: name, two sub-meshes, empty
        // shapes, three bind poses, empty bone hashes, root hash and the five flag bytes aligned.
        const size_t indexBufferAt = 8 + (4 + 2 * 44) + 16 + (4 + 3 * 64) + 4 + 4 + 8;
        // An empty index buffer is just its count, and so is an empty skin, so the next two words
        // are the skin's count and the first word of the vertex data.
        EXPECT_EQ(0u, ReadWord(bytes, indexBufferAt)) << level;
        EXPECT_EQ(0u, ReadWord(bytes, indexBufferAt + 4)) << level;
        EXPECT_EQ(0u, ReadWord(bytes, indexBufferAt + 8)) << level;

        // The tolerances come from the level's own bit counts, so they follow when those change.
        const MeshCompressionBits bits = GetMeshCompressionBits(level);
        // The counts must match before the loop below indexes both meshes with the same number.
        // The same goes for the index count and the byte comparison after it.
        ASSERT_EQ(mesh.GetVertexCount(), read.GetVertexCount()) << level;
        EXPECT_EQ(mesh.GetAvailableChannels(), read.GetAvailableChannels()) << level;
        ASSERT_EQ(mesh.GetTotalIndexCount(), read.GetTotalIndexCount());
        EXPECT_EQ(0, std::memcmp(mesh.GetIndexBuffer().data(), read.GetIndexBuffer().data(),
                                 mesh.GetIndexBuffer().size()));
        // One stream holds every coordinate: its range spans all three axes.
        const Vector3f low = mesh.GetBounds().GetMin(), high = mesh.GetBounds().GetMax();
        // For this grid x runs from -1 to 1, y from 0 to 1 and z from 0 to 2.4, so the range is
        // 2.4 - (-1) = 3.4.
        const float range = std::max(high.x, std::max(high.y, high.z)) - std::min(low.x, std::min(low.y, low.z));
        // One quantisation step, plus the rounding of the single-precision decode.
        const float positionStep = range / float((1u << bits.positions) - 1) + 1e-6f * range;
        // Components of unit vectors lie between -1 and 1, hence the range of two.
        const float directionStep = 2.0f / float((1u << bits.directions) - 1);
        for (uint32_t v = 0; v < mesh.GetVertexCount(); ++v)
        {
            const Vector3f p = mesh.GetVertexBegin()[v], q = read.GetVertexBegin()[v];
            EXPECT_NEAR(p.x, q.x, positionStep * 1.01f) << level;
            EXPECT_NEAR(p.y, q.y, positionStep * 1.01f) << level;
            EXPECT_NEAR(p.z, q.z, positionStep * 1.01f) << level;
            const Vector3f n = mesh.GetNormalBegin()[v], m = read.GetNormalBegin()[v];
            EXPECT_NEAR(n.x, m.x, directionStep * 1.01f);
            EXPECT_NEAR(n.y, m.y, directionStep * 1.01f);
            // Only the sign of z is compared. The grid never makes a normal with z = 0, so the
            // sign is well defined for each vertex.
            EXPECT_EQ(n.z > 0.0f, m.z > 0.0f);
            // The w of a tangent is 1 or -1, and colours survive unchanged at each level, so both
            // are compared exactly.
            EXPECT_EQ(mesh.GetTangentBegin()[v].w, read.GetTangentBegin()[v].w);
            EXPECT_EQ(mesh.GetColorBegin()[v], read.GetColorBegin()[v]);
            for (int set = 0; set < 2; ++set)
            {
                // The bound for UVs is fixed and does not follow the level's bits, unlike those
                // for positions and directions.
                EXPECT_NEAR(mesh.GetUvBegin(set)[v].x, read.GetUvBegin(set)[v].x, 0.05f) << level;
                EXPECT_NEAR(mesh.GetUvBegin(set)[v].y, read.GetUvBegin(set)[v].y, 0.05f) << level;
            }
            float total = 0.0f;
            for (int k = 0; k < 4; ++k)
            {
                // The fourth weight is implied: it takes the truncation of the other three.
                const float steps = k == 3 ? 3.0f : 1.0f;
                // Weights are stored in steps of 1/31. Four weights of 0.25 are 7.75 steps each:
                // three become 7 and the fourth becomes 31 - 21 = 10, which is 2.25 steps off and
                // within the three allowed.
                EXPECT_NEAR(mesh.GetSkin()[v].weight[k], read.GetSkin()[v].weight[k], steps / 31.0f);
                // The bone of a weight that came back as zero has no effect, so its index is not
                // required to survive.
                if (read.GetSkin()[v].weight[k] > 0.0f)
                {
                    EXPECT_EQ(mesh.GetSkin()[v].boneIndex[k], read.GetSkin()[v].boneIndex[k]);
                }
                total += read.GetSkin()[v].weight[k];
            }
            // Giving the remainder to the last weight keeps the sum at one in spite of the
            // truncation.
            EXPECT_NEAR(1.0f, total, 1e-5f);
        }
    }
}

TEST_F(MeshTest, CopyingALiveObjectCarriesThePlainGeometry)
{
    Mesh& mesh = NewGridMesh(kShaderChannelVertexMask | kShaderChannelNormalMask, 3);
    // The highest level used in these tests is set on purpose: a live copy must ignore it and
    // carry the vertex bytes exactly, where a file would carry the lossy streams.
    mesh.SetMeshCompression(3);
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(mesh, bytes, kTransferCopyLiveObject);
    Mesh& read = NewMesh();
    ReadObjectFromVector(read, bytes, kTransferCopyLiveObject);
    ASSERT_EQ(mesh.GetVertexData().GetDataSize(), read.GetVertexData().GetDataSize());
    EXPECT_EQ(0, std::memcmp(mesh.GetVertexData().GetDataPtr(), read.GetVertexData().GetDataPtr(),
                             mesh.GetVertexData().GetDataSize()));
}

TEST_F(MeshTest, SkinWeightsQuantiseAsStored)
{
    Mesh& mesh = NewMesh();
    mesh.ResizeVertices(3, kShaderChannelVertexMask);
    // The test sets only some of the slots and counts on the rest starting at zero, such as the
    // first bone index of the second vertex.
    BoneInfluence skin[3];
    skin[0].weight[0] = 1.0f;
    skin[0].boneIndex[0] = 4;
    // 0.5 × 31 = 15.5 is truncated to 15, and the second weight takes the remaining 16.
    skin[1].weight[0] = skin[1].weight[1] = 0.5f;
    skin[1].boneIndex[1] = 1;
    for (int k = 0; k < 4; ++k)
    {
        skin[2].weight[k] = 0.25f;
        skin[2].boneIndex[k] = k;
    }
    mesh.SetBoneWeights(skin, 3);
    CompressedMesh compressed;
    compressed.Compress(mesh, 1);
    std::vector<uint32_t> weights, indices;
    ASSERT_TRUE(compressed.m_Weights.UnpackInts(weights));
    ASSERT_TRUE(compressed.m_BoneIndices.UnpackInts(indices));
    // A vertex's weights end as soon as they add up to 31, so the first needs one entry and the
    // second two. The third has 7 + 7 + 7 = 21 and stops at three, leaving its fourth weight
    // implied.
    EXPECT_EQ((std::vector<uint32_t>{31, 15, 16, 7, 7, 7}), weights);
    // Bone indices are not implied: the third vertex stores four of them beside its three weights,
    // which makes 1 + 2 + 4 = 7.
    EXPECT_EQ((std::vector<uint32_t>{4, 0, 1, 0, 1, 2, 3}), indices);

    Mesh& read = NewMesh();
    ASSERT_TRUE(compressed.Decompress(read));
    EXPECT_FLOAT_EQ(1.0f, read.GetSkin()[0].weight[0]);
    EXPECT_FLOAT_EQ(16.0f / 31.0f, read.GetSkin()[1].weight[1]);
    // The implied weight is what is missing to 31: 31 - 21 = 10.
    EXPECT_FLOAT_EQ(10.0f / 31.0f, read.GetSkin()[2].weight[3]);
    EXPECT_EQ(3, read.GetSkin()[2].boneIndex[3]);
}

TEST_F(MeshTest, DamagedCompressedStreamsLeaveAnEmptyMesh)
{
    typedef PackedBitVectorTestAccess Access;
    // The lambdas capture nothing, so they convert to the plain function pointer.
    struct Damage {
        const char* name;
        void (*apply)(CompressedMesh&);
    };
    // Each entry upsets one relation in streams that were valid: between a count and its data, a
    // bit size and its limit, or one stream and another. The name is printed on failure to tell
    // the cases apart.
    const Damage damages[] = {
        {"float data shorter than its items", [](CompressedMesh& c) { Access::Data(c.m_Vertices).resize(3); }},
        {"float bit size above 32", [](CompressedMesh& c) { Access::BitSize(c.m_UV) = 40; }},
        {"int data shorter than its items", [](CompressedMesh& c) { Access::NumItems(c.m_Triangles) += 100; }},
        {"int bit size above 32", [](CompressedMesh& c) { Access::BitSize(c.m_Colors) = 33; }},
        {"vertex items not a multiple of three",
         [](CompressedMesh& c) { Access::NumItems(c.m_Vertices) -= 1; }},
        {"normal signs for fewer vertices", [](CompressedMesh& c) { Access::NumItems(c.m_NormalSigns) -= 1; }},
        {"weights run past the bone indices",
         [](CompressedMesh& c) { Access::NumItems(c.m_BoneIndices) -= 2; }},
        {"weights for more vertices than exist",
         [](CompressedMesh& c) {
             std::vector<uint32_t> weights;
             c.m_Weights.UnpackInts(weights);
             // Each added weight of 31 is a complete vertex by itself and gets its own bone index
             // below. Weights and indices therefore still agree, and only the nine vertices of the
             // mesh are exceeded.
             weights.insert(weights.end(), {31, 31});
             std::vector<uint32_t> indices;
             c.m_BoneIndices.UnpackInts(indices);
             indices.insert(indices.end(), {0, 0});
             // Packing again rewrites count, bit size and data together, so neither stream is
             // damaged in itself.
             c.m_Weights.PackInts(weights.data(), uint32_t(weights.size()));
             c.m_BoneIndices.PackInts(indices.data(), uint32_t(indices.size()));
         }},
        {"bind poses not whole matrices", [](CompressedMesh& c) {
             // Five values can't make a matrix of sixteen.
             float values[5] = {1, 2, 3, 4, 5};
             c.m_BindPoses.PackFloats(values, 1, 4, 5, 16, false);
         }}};
    for (const Damage& damage : damages)
    {
        LogCapture log;
        Mesh& source = NewGridMesh(kShaderChannelAllMask, 3, true);
        CompressedMesh compressed;
        compressed.Compress(source, 2);
        damage.apply(compressed);
        // The target already holds a 2 × 2 grid, which shows that failed decompression leaves the
        // existing vertex count alone.
        Mesh& direct = NewGridMesh(kShaderChannelVertexMask, 2);
        const uint32_t before = direct.GetVertexCount();
        EXPECT_FALSE(compressed.Decompress(direct)) << damage.name;
        EXPECT_EQ(before, direct.GetVertexCount()) << damage.name;

        // The same streams inside a file: an error and an empty mesh.
        source.SetMeshCompression(2);
        dynamic_array<uint8_t> bytes;
        WriteObjectToVector(source, bytes);
        dynamic_array<uint8_t> streamBytes = WriteValue(compressed);
        // The undamaged streams, compressed at the same level, have the same bytes as those inside
        // the file, so their size tells where that section starts.
        CompressedMesh intact;
        intact.Compress(source, 2);
        dynamic_array<uint8_t> intactBytes = WriteValue(intact);
        const size_t streamsAt = bytes.size() - kMeshTailBytes - intactBytes.size();
        // Confirms the computed offset before the file is cut there; otherwise the damage could
        // land in another field.
        ASSERT_EQ(0, std::memcmp(bytes.data() + streamsAt, intactBytes.data(), intactBytes.size()));
        // The new file is the old start, the damaged streams and the old 28-byte tail. The damaged
        // section may differ in length from the intact one, so it is spliced in and not written
        // over it.
        dynamic_array<uint8_t> damaged;
        damaged.assign(bytes.begin(), bytes.begin() + streamsAt);
        for (uint8_t b : streamBytes)
            damaged.push_back(b);
        for (size_t i = bytes.size() - kMeshTailBytes; i < bytes.size(); ++i)
            damaged.push_back(bytes[i]);

        // The direct attempt above may have logged, and only the messages of reading count from
        // here.
        log.Clear();
        Mesh& read = NewMesh();
        ReadObjectFromVector(read, damaged);
        // Further messages are allowed, but the first has to be the one about the compressed data.
        ASSERT_GE(log.Count(), 1u) << damage.name;
        EXPECT_EQ("Mesh has damaged compressed data; it is left empty", log.GetMessages()[0]) << damage.name;
        EXPECT_EQ(0u, read.GetVertexCount()) << damage.name;
        EXPECT_EQ(0u, read.GetTotalIndexCount()) << damage.name;
        EXPECT_TRUE(read.GetSkin().empty()) << damage.name;
    }
}

TEST_F(MeshTest, IndicesPastTheVerticesFromAFileEmptyTheirSubMesh)
{
    LogCapture log;
    Mesh& mesh = NewGridMesh(kShaderChannelVertexMask, 3);
    // A grid of side 3 has two cells in its second row, so this is 2 × 6 = 12 indices.
    const uint32_t secondCount = mesh.GetSubMesh(1).indexCount;
    // The nine vertices are numbered 0 to 8, which makes 9 the first index out of range.
    const uint16_t bad[] = {0, 1, 9};
    // The index goes in without a message; the one message expected below comes from reading the
    // file.
    mesh.ReplaceSubMeshIndices(0, 3, bad, nullptr, kPrimitiveTriangles);
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(mesh, bytes);

    Mesh& read = NewMesh();
    ReadObjectFromVector(read, bytes);
    ASSERT_EQ(1u, log.Count());
    EXPECT_NE(std::string::npos, log.GetMessages()[0].find("sub-mesh 0"));
    EXPECT_EQ(0u, read.GetSubMesh(0).indexCount);
    // The refused indices are taken out of the buffer and not just skipped, so the second sub-mesh
    // moves to the front and the total shrinks to its count alone.
    EXPECT_EQ(0u, read.GetSubMesh(1).firstByte);
    EXPECT_EQ(secondCount, read.GetSubMesh(1).indexCount);
    EXPECT_EQ(secondCount, read.GetTotalIndexCount());
    // Each index takes two bytes.
    EXPECT_EQ(0, std::memcmp(mesh.GetSubMeshBuffer16(1), read.GetSubMeshBuffer16(1), secondCount * 2));

    // A sub-mesh reaching past the index buffer, skin of the wrong length and blend-shape
    // vertices past the vertex count are refused the same way.
    log.Clear();
    Mesh& other = NewGridMesh(kShaderChannelVertexMask, 2, true);
    BlendShapeVertex far;
    far.index = 99;
    // The grid has four vertices, so index 99 is out of range, and the three influences set below
    // don't match the count either.
    other.GetBlendShapeData().vertices.push_back(far);
    BoneInfluence skin[3];
    other.SetBoneWeights(skin, 3);
    dynamic_array<uint8_t> otherBytes;
    WriteObjectToVector(other, otherBytes);
    Mesh& otherRead = NewMesh();
    ReadObjectFromVector(otherRead, otherBytes);
    // One message for the skin and one for the blend shapes. Each is dropped by itself, and the
    // indices stay complete.
    EXPECT_EQ(2u, log.Count());
    EXPECT_TRUE(otherRead.GetSkin().empty());
    EXPECT_TRUE(otherRead.GetBlendShapeData().vertices.empty());
    EXPECT_EQ(other.GetTotalIndexCount(), otherRead.GetTotalIndexCount());
}

TEST_F(MeshTest, OnlyASecondUvSetIsDroppedWithAMessage)
{
    LogCapture log;
    // Only the second UV set is present, the one combination this message is about.
    Mesh& mesh = NewGridMesh(kShaderChannelVertexMask | kShaderChannelTexCoord1Mask, 2);
    CompressedMesh compressed;
    compressed.Compress(mesh, 1);
    // The message comes from compressing, before anything is written or read.
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("Mesh compression doesn't work on Meshes wich only have a UV1 channel but no UV0 channel. UVs will be "
              "dropped.",
              log.GetMessages()[0]);
    EXPECT_TRUE(compressed.m_UV.IsEmpty());
}
