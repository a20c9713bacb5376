// The nine skinning kernels: SSE against the scalar reference bit for bit for every bone count and
// layout, and the blend rules (weights as stored, no renormalisation, tangent sign kept).
#include "Runtime/Core/Math/SkinningKernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Core/tests/MathTestData.h"

namespace {
// Palette size and also the limit for the random bone indices, so that each index drawn names an
// existing matrix.
const int kBones = 8;
// Exactly representable as a float, so an untouched guard element compares equal without a
// tolerance.
const float kGuardValue = -12345.5f;

// The three signatures differ only in the bone data per vertex: a bare index, two weighted
// influences or four. Vertices come as a begin and end pointer, so no count is passed.
typedef void (*Skin1)(const Matrix4x4f*, const float*, const float*, const int32_t*, float*);
typedef void (*Skin2)(const Matrix4x4f*, const float*, const float*, const BoneInfluence2*, float*);
typedef void (*Skin4)(const Matrix4x4f*, const float*, const float*, const BoneInfluence*, float*);

// One vertex layout with its six functions. floats is the distance from one vertex to the next;
// each kernel stands beside a scalar twin of the same signature, so both can be given the same
// arguments.
struct LayoutKernels {
    int floats;
    Skin1 one, oneScalar;
    Skin2 two, twoScalar;
    Skin4 four, fourScalar;
};

// 3 floats are a position, 6 add a normal, and 10 add a tangent of four components: 3 + 3 + 4. The
// initialisers are positional, so each row must list the kernel before its scalar twin, for one,
// two and four bones in turn.
const LayoutKernels kLayouts[] = {
    {3, SkinVertices1BonePos, SkinVertices1BonePosScalar, SkinVertices2BonesPos, SkinVertices2BonesPosScalar,
     SkinVertices4BonesPos, SkinVertices4BonesPosScalar},
    {6, SkinVertices1BonePosNormal, SkinVertices1BonePosNormalScalar, SkinVertices2BonesPosNormal,
     SkinVertices2BonesPosNormalScalar, SkinVertices4BonesPosNormal, SkinVertices4BonesPosNormalScalar},
    {10, SkinVertices1BonePosNormalTangent, SkinVertices1BonePosNormalTangentScalar,
     SkinVertices2BonesPosNormalTangent, SkinVertices2BonesPosNormalTangentScalar,
     SkinVertices4BonesPosNormalTangent, SkinVertices4BonesPosNormalTangentScalar},
};

struct Mesh {
    std::vector<float> vertices;
    std::vector<int32_t> indices;
    std::vector<BoneInfluence2> influences2;
    std::vector<BoneInfluence> influences4;
};

// Fills index, two-bone and four-bone data for each vertex, so one mesh can feed the kernels of
// all bone counts. Values are drawn from the caller's generator in a fixed order; an extra draw
// would change everything generated after it from the same seed.
Mesh MakeMesh(int count, int floats, MathTestRandom& random)
{
    Mesh mesh;
    mesh.vertices.resize(count * floats);
    for (int v = 0; v < count; ++v) {
        float* vertex = &mesh.vertices[v * floats];
        for (int i = 0; i < floats; ++i)
            vertex[i] = random.Range(-10.0f, 10.0f);
        // The last tangent component is a sign, not a random number: -1 for even vertices and +1
        // for odd ones, so two vertices already cover both.
        if (floats == 10)
            vertex[9] = (v & 1) ? 1.0f : -1.0f;
        mesh.indices.push_back(random.Index(kBones));
        BoneInfluence2 two;
        BoneInfluence four;
        for (int b = 0; b < 2; ++b) {
            // Weights are drawn independently and not scaled to a sum of 1, so the kernels also
            // get sums below and above it.
            two.weight[b] = random.Range(0.0f, 1.0f);
            two.boneIndex[b] = random.Index(kBones);
        }
        for (int b = 0; b < 4; ++b) {
            four.weight[b] = random.Range(0.0f, 1.0f);
            four.boneIndex[b] = random.Index(kBones);
        }
        mesh.influences2.push_back(two);
        mesh.influences4.push_back(four);
    }
    return mesh;
}

// Eight floats beyond the vertices are added, and the whole buffer starts at the guard value.
// Output that was never written and writes past the end both become visible.
std::vector<float> Destination(int count, int floats)
{
    return std::vector<float>(count * floats + 8, kGuardValue);
}

// Looks only at the elements from used onwards; what lies before them is the kernel's output.
bool GuardIntact(const std::vector<float>& destination, int used)
{
    for (size_t i = used; i < destination.size(); ++i)
        if (destination[i] != kGuardValue)
            return false;
    return true;
}

std::vector<Matrix4x4f> MakePalette(MathTestRandom& random)
{
    std::vector<Matrix4x4f> palette(kBones);
    for (Matrix4x4f& m : palette)
        m = random.NextMatrix(2.0f);
    return palette;
}

TEST(SkinningKernels, EveryKernelEqualsItsScalarReference)
{
    // A fixed seed makes a failure repeat with the same matrices and vertices.
    MathTestRandom random(101);
    std::vector<Matrix4x4f> palette = MakePalette(random);
    for (const LayoutKernels& layout : kLayouts) {
        // A single vertex, a pair and a longer odd run. A kernel that stores four floats for a
        // 3-float position would spill past the last vertex, where the guard catches it.
        for (int count : {1, 2, 33}) {
            Mesh mesh = MakeMesh(count, layout.floats, random);
            const float* begin = mesh.vertices.data();
            const float* end = begin + mesh.vertices.size();
            int used = count * layout.floats;
            // Each bone count gets its own pair of fresh buffers, so results left by one kernel
            // cannot stand in for values that another failed to write.
            struct Run {
                int bones;
                std::vector<float> vector, scalar;
            } runs[3] = {{1, Destination(count, layout.floats), Destination(count, layout.floats)},
                         {2, Destination(count, layout.floats), Destination(count, layout.floats)},
                         {4, Destination(count, layout.floats), Destination(count, layout.floats)}};
            layout.one(palette.data(), begin, end, mesh.indices.data(), runs[0].vector.data());
            layout.oneScalar(palette.data(), begin, end, mesh.indices.data(), runs[0].scalar.data());
            layout.two(palette.data(), begin, end, mesh.influences2.data(), runs[1].vector.data());
            layout.twoScalar(palette.data(), begin, end, mesh.influences2.data(), runs[1].scalar.data());
            layout.four(palette.data(), begin, end, mesh.influences4.data(), runs[2].vector.data());
            layout.fourScalar(palette.data(), begin, end, mesh.influences4.data(), runs[2].scalar.data());
            for (const Run& run : runs) {
                // The comparison spans the guard area too. Once it holds, checking the guard of
                // the vector buffer alone covers the scalar buffer as well.
                ASSERT_TRUE(SameBits(run.vector.data(), run.scalar.data(), run.vector.size() * sizeof(float)))
                    << run.bones << " bones, " << layout.floats << " floats, count " << count;
                ASSERT_TRUE(GuardIntact(run.vector, used)) << run.bones << " bones, count " << count;
            }
        }
    }
}

TEST(SkinningKernels, ScalarReferenceFollowsTheBlendFormula)
{
    MathTestRandom random(103);
    std::vector<Matrix4x4f> palette = MakePalette(random);
    Mesh mesh = MakeMesh(1, 10, random);
    const BoneInfluence& influence = mesh.influences4[0];
    Matrix4x4f blend;
    // The sum runs from the first influence to the fourth. Float addition depends on its order,
    // and the results below are compared exactly, so other brackets could fail in the last bit.
    for (int e = 0; e < 16; ++e)
        blend.m_Data[e] = ((palette[influence.boneIndex[0]].m_Data[e] * influence.weight[0] +
                            palette[influence.boneIndex[1]].m_Data[e] * influence.weight[1]) +
                           palette[influence.boneIndex[2]].m_Data[e] * influence.weight[2]) +
                          palette[influence.boneIndex[3]].m_Data[e] * influence.weight[3];
    const float* v = mesh.vertices.data();
    float out[10];
    // Calls the kernel itself; the test above ties it to the scalar function bit for bit.
    SkinVertices4BonesPosNormalTangent(palette.data(), v, v + 10, &influence, out);
    for (int row = 0; row < 3; ++row) {
        // The matrix is stored by columns: element (row, column) is at 4 * column + row. m[12 +
        // row] is thus the translation, which is added to the position only.
        const float* m = blend.m_Data;
        EXPECT_EQ(out[row], ((m[row] * v[0] + m[4 + row] * v[1]) + m[8 + row] * v[2]) + m[12 + row]);
        // Normal and tangent go through the same blended matrix as the position, without
        // translation, inverse transpose or normalising.
        EXPECT_EQ(out[3 + row], (m[row] * v[3] + m[4 + row] * v[4]) + m[8 + row] * v[5]);
        EXPECT_EQ(out[6 + row], (m[row] * v[6] + m[4 + row] * v[7]) + m[8 + row] * v[8]);
    }
    // The tangent sign is copied from the source and takes no part in the blend.
    EXPECT_EQ(out[9], v[9]);
}

TEST(SkinningKernels, WeightsAreUsedAsStored)
{
    std::vector<Matrix4x4f> palette(2);
    palette[0].SetIdentity();
    // 0.6 and 0.8 give a quaternion of length 1. Bone 1 moves, rotates and scales unevenly, so
    // mistaking it for the identity in bone 0 would show.
    palette[1].SetTRS(Vector3f(1.0f, 2.0f, 3.0f), Quaternionf(0.0f, 0.6f, 0.0f, 0.8f), Vector3f(1.0f, 2.0f, 1.0f));
    const float source[6] = {4.0f, -8.0f, 2.0f, 0.0f, 1.0f, 0.0f};

    // Only the weights are set. The expected values need both indices to start at 0, the identity
    // bone.
    BoneInfluence2 scaled;
    scaled.weight[0] = 0.5f;
    scaled.weight[1] = 0.25f;
    float out[6];
    SkinVertices2BonesPosNormal(palette.data(), source, source + 6, &scaled, out);
    EXPECT_EQ(Vector3f(out[0], out[1], out[2]), Vector3f(3.0f, -6.0f, 1.5f)) << "weights 0.5 + 0.25 scale by 0.75";
    // The normal shrinks from length 1 to 0.75; dividing by the sum of weights or normalising
    // would give 1 again.
    EXPECT_EQ(Vector3f(out[3], out[4], out[5]), Vector3f(0.0f, 0.75f, 0.0f));

    BoneInfluence2 halves;
    halves.weight[0] = 0.5f;
    halves.weight[1] = 0.5f;
    // Both influences name bone 1. Halving a matrix element and adding the two halves is exact in
    // binary floating point, which permits a comparison of bits.
    halves.boneIndex[0] = 1;
    halves.boneIndex[1] = 1;
    const int32_t one = 1;
    float blended[6], single[6];
    SkinVertices2BonesPosNormal(palette.data(), source, source + 6, &halves, blended);
    SkinVertices1BonePosNormal(palette.data(), source, source + 6, &one, single);
    EXPECT_TRUE(SameBits(blended, single, sizeof(single))) << "two halves of one bone give that bone";
}

TEST(SkinningKernels, OneBoneEqualsFourBonesWithUnitFirstWeight)
{
    MathTestRandom random(107);
    std::vector<Matrix4x4f> palette = MakePalette(random);
    Mesh mesh = MakeMesh(21, 10, random);
    for (size_t v = 0; v < mesh.indices.size(); ++v) {
        BoneInfluence& influence = mesh.influences4[v];
        // Makes the first influence repeat the one-bone index with weight 1. The other three keep
        // their random bones, but at weight 0 these finite matrices must not change the result.
        influence.boneIndex[0] = mesh.indices[v];
        influence.weight[0] = 1.0f;
        influence.weight[1] = influence.weight[2] = influence.weight[3] = 0.0f;
    }
    std::vector<float> one(mesh.vertices.size()), four(mesh.vertices.size());
    const float* begin = mesh.vertices.data();
    const float* end = begin + mesh.vertices.size();
    SkinVertices1BonePosNormalTangent(palette.data(), begin, end, mesh.indices.data(), one.data());
    SkinVertices4BonesPosNormalTangent(palette.data(), begin, end, mesh.influences4.data(), four.data());
    EXPECT_TRUE(SameBits(one.data(), four.data(), one.size() * sizeof(float)));
}

TEST(SkinningKernels, IdentityKeepsVerticesAndScaleLengthensDirections)
{
    std::vector<Matrix4x4f> identity(1);
    identity[0].SetIdentity();
    // Position, then the unit normal (0, 0.6, 0.8), then a tangent along x with sign -1.
    const float source[10] = {1.5f, -2.5f, 3.0f, 0.0f, 0.6f, 0.8f, 1.0f, 0.0f, 0.0f, -1.0f};
    BoneInfluence influence;
    // The other weights and all indices stay as constructed. The palette holds a single matrix, so
    // index 0 is the only valid one.
    influence.weight[0] = 1.0f;
    float out[10];
    SkinVertices4BonesPosNormalTangent(identity.data(), source, source + 10, &influence, out);
    EXPECT_TRUE(SameBits(out, source, sizeof(source)));

    std::vector<Matrix4x4f> doubled(1);
    doubled[0].SetScale(Vector3f(2.0f, 2.0f, 2.0f));
    const int32_t bone = 0;
    SkinVertices1BonePosNormalTangent(doubled.data(), source, source + 10, &bone, out);
    // A unit normal under a scale of 2 comes out with length 2, which shows that directions are
    // not normalised afterwards.
    EXPECT_FLOAT_EQ(Magnitude(Vector3f(out[3], out[4], out[5])), 2.0f);
    EXPECT_FLOAT_EQ(Magnitude(Vector3f(out[6], out[7], out[8])), 2.0f);
    // The sign stays -1; passing it through the matrix scale would have made it -2.
    EXPECT_EQ(out[9], -1.0f);
}
}
