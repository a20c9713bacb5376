// Bit-packed streams and vertex baking: edge values of the three stream forms, and the vector
// kernels against the generic loop.
#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Meshes/PackedBitVector.h"
#include "Runtime/Meshes/TransformVertices.h"
#include "Runtime/Meshes/tests/MeshTestSupport.h"

// Each packed form is driven to its edges: a range of zero, a width of zero bits, the full 32
// bits, a bit count that ends inside a byte, and requests for more items than were stored, which
// must return false.
TEST(PackedStreams, FloatsIntsAndQuaternionsRoundTrip)
{
    const float equal[4] = {2.5f, 2.5f, 2.5f, 2.5f};
    PackedFloatVector flat;
    // With equal inputs the range is 0, so the scale carries no information and every item has to
    // decode to the start value, exactly 2.5.
    flat.PackFloats(equal, 1, 4, 4, 12, false);
    EXPECT_EQ(0.0f, flat.GetRange());
    float out[4] = {};
    // A count of -1 asks for all items.
    ASSERT_TRUE(flat.UnpackFloats(out, 1, 4, 0, -1));
    for (float v : out)
        EXPECT_EQ(2.5f, v);

    const float values[6] = {-1.0f, 0.0f, 0.25f, 0.5f, 0.75f, 3.0f};
    PackedFloatVector wide;
    wide.PackFloats(values, 2, 8, 3, 32, false);
    EXPECT_EQ(32, wide.GetBitSize());
    // The start is counted in floats and the count in items of two floats: starting at 2 and
    // taking 2 items gives values[2] to values[5], so out[0] is 0.25 and out[3] is 3.
    ASSERT_TRUE(wide.UnpackFloats(out, 2, 8, 2, 2));
    EXPECT_NEAR(0.25f, out[0], 1e-6f);
    EXPECT_NEAR(3.0f, out[3], 1e-6f);
    // Starting at float 4, two items would need floats 4 to 7, but six are stored.
    EXPECT_FALSE(wide.UnpackFloats(out, 2, 8, 4, 2));  // past the items

    // The width comes from the largest value. For zeros that is 0 bits and no bytes, so the stored
    // item count alone must bring back five zeros.
    const uint32_t zeros[5] = {};
    PackedIntVector none;
    none.PackInts(zeros, 5);
    EXPECT_EQ(0, none.GetBitSize());
    EXPECT_TRUE(none.GetData().empty());
    std::vector<uint32_t> unpacked;
    ASSERT_TRUE(none.UnpackInts(unpacked));
    EXPECT_EQ(std::vector<uint32_t>(5, 0), unpacked);

    // The first value needs all 32 bits, the width at which a mask built by shifting a 32-bit one
    // would go wrong.
    const uint32_t ints[4] = {0xFFFFFFFFu, 1, 0x12345678u, 7};
    PackedIntVector full;
    full.PackInts(ints, 4);
    EXPECT_EQ(32, full.GetBitSize());
    ASSERT_TRUE(full.UnpackInts(unpacked));
    EXPECT_EQ(std::vector<uint32_t>(ints, ints + 4), unpacked);
    // The largest value, 5, is 101 in binary and takes 3 bits. Three items make 9 bits, which
    // round up to 2 bytes.
    const uint16_t shorts[3] = {5, 4, 3};
    PackedIntVector small;
    small.PackInts(shorts, 3);
    EXPECT_EQ(3, small.GetBitSize());
    EXPECT_EQ(2u, small.GetData().size());

    // Quaternions whose quantised components sum above 1 still decode to finite unit values.
    std::vector<Quaternionf> quats = {Quaternionf(0.0f, 0.0f, 0.0f, 1.0f), Quaternionf(0.5f, 0.5f, 0.5f, 0.5f),
                                      Quaternionf(-0.7071f, 0.0f, 0.7071f, 0.0f),
                                      Quaternionf(0.57735f, -0.57735f, 0.57735f, 0.0f)};
    PackedQuatVector packed;
    packed.PackQuats(quats.data(), uint32_t(quats.size()));
    // Four quaternions at 32 bits each take 16 bytes.
    EXPECT_EQ(16u, packed.GetData().size());
    std::vector<Quaternionf> decoded;
    ASSERT_TRUE(packed.UnpackQuats(decoded));
    for (size_t i = 0; i < quats.size(); ++i)
    {
        const Quaternionf& q = decoded[i];
        ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w)) << i;
        // The length is checked as well as the components, because the component rebuilt from the
        // others could otherwise become the root of a negative number.
        EXPECT_NEAR(1.0f, std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w), 0.01f) << i;
        EXPECT_NEAR(quats[i].x, q.x, 0.01f) << i;
        EXPECT_NEAR(quats[i].w, q.w, 0.01f) << i;
    }
    // The count is raised to 5 while the data still holds four. Five would need 20 bytes and there
    // are 16, so the unpacking must refuse instead of reading past the end.
    PackedBitVectorTestAccess::NumItems(packed) = 5;
    EXPECT_FALSE(packed.UnpackQuats(decoded));
}

// TransformVertices runs twice on the same mesh, with its last argument choosing the generic loop
// the second time. The outputs are compared byte for byte, so a kernel must match the loop's
// rounding and its packing of absent channels, not just come close.
TEST_F(MeshTest, KernelsAndTheGenericLoopBakeTheSameVertices)
{
    // The masks run from positions alone to the full vertex, and the last has uv1 without uv0, so
    // a kernel cannot assume that the channels before a present one are there too.
    const uint32_t channels[] = {kShaderChannelVertexMask,
                                 kShaderChannelVertexMask | kShaderChannelNormalMask | kShaderChannelTexCoord0Mask,
                                 kShaderChannelAllMask,
                                 kShaderChannelVertexMask | kShaderChannelColorMask | kShaderChannelTexCoord1Mask};
    Matrix4x4f rotate;
    // The quaternion is a turn of 45 degrees about y: 0.38268 and 0.92388 are the sine and cosine
    // of 22.5 degrees.
    rotate.SetTRS(Vector3f(1.0f, -2.0f, 3.0f), Quaternionf(0.0f, 0.38268f, 0.0f, 0.92388f), Vector3f::one);
    Matrix4x4f scale;
    scale.SetScale(Vector3f(2.0f, 2.0f, 2.0f));
    for (uint32_t mask : channels)
        for (const Matrix4x4f* matrix : {&rotate, &scale})
        {
            Mesh& mesh = NewGridMesh(mask, 3);
            const uint32_t n = mesh.GetVertexCount();
            // A vertex with all channels takes 60 bytes, so 64 per vertex plus 16 at the end
            // leaves room to spare.
            std::vector<uint8_t> kernel(n * 64 + 16), generic(n * 64 + 16);
            uint8_t* kernelEnd = TransformVertices(mesh.GetVertexBegin(), mesh.GetNormalBegin(), mesh.GetColorBegin(),
                                                   mesh.GetUvBegin(0), mesh.GetUvBegin(1), mesh.GetTangentBegin(),
                                                   kernel.data(), *matrix, n, false);
            uint8_t* genericEnd = TransformVertices(mesh.GetVertexBegin(), mesh.GetNormalBegin(), mesh.GetColorBegin(),
                                                    mesh.GetUvBegin(0), mesh.GetUvBegin(1), mesh.GetTangentBegin(),
                                                    generic.data(), *matrix, n, true);
            // The lengths must agree first, because the comparison below takes its size from the
            // generic output.
            ASSERT_EQ(genericEnd - generic.data(), kernelEnd - kernel.data()) << mask;
            EXPECT_EQ(0, std::memcmp(kernel.data(), generic.data(), size_t(genericEnd - generic.data()))) << mask;
            // Doubling would leave a normal of length 2 if it were not normalized again. The
            // normal starts at byte 12, behind the three floats of the position, while the
            // position itself must be exactly doubled.
            if (matrix == &scale && (mask & kShaderChannelNormalMask))
            {
                Vector3f normal;
                std::memcpy(&normal, generic.data() + 12, sizeof(normal));
                EXPECT_NEAR(1.0f, Magnitude(normal), 1e-5f);
                Vector3f position;
                std::memcpy(&position, generic.data(), sizeof(position));
                EXPECT_EQ(mesh.GetVertexBegin()[0] * 2.0f, position);
            }
        }
}
