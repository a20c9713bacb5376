// The 4x4 matrix kernels and vertex-stream transforms: every SSE form against its scalar
// reference, bit for bit, including in-place calls and single-element ranges with guard bytes.
#include "Runtime/Core/Math/MatrixKernels.h"
#include "Runtime/Core/Math/VertexTransformKernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Core/tests/MathTestData.h"

namespace {
// Filler for the bytes behind an output range. A kernel that stores past its last element changes
// it.
const uint8_t kGuard = 0xCD;

TEST(MathMatrixKernels, MultiplyEqualsScalarReferenceAndIsSafeInPlace)
{
    MathTestRandom random(7);
    for (int i = 0; i < 200; ++i) {
        Matrix4x4f lhs = random.NextMatrix();
        Matrix4x4f rhs = random.NextMatrix();
        Matrix4x4f expected, separate;
        MultiplyMatrices4x4Scalar(&lhs, &rhs, &expected);
        MultiplyMatrices4x4(&lhs, &rhs, &separate);
        // The bits are compared, not the values with a tolerance, so the vector form must round
        // exactly as the scalar one does. That rules out reordering its additions or fusing steps
        // in one form alone.
        ASSERT_TRUE(SameBits(&expected, &separate, sizeof(Matrix4x4f))) << "pair " << i;

        // The output now overlaps the left operand, then the right, then both. A kernel that
        // stores part of the result before loading all the input it still needs would pass the
        // separate case above and fail here.
        Matrix4x4f intoLhs = lhs;
        MultiplyMatrices4x4(&intoLhs, &rhs, &intoLhs);
        ASSERT_TRUE(SameBits(&expected, &intoLhs, sizeof(Matrix4x4f)));
        Matrix4x4f intoRhs = rhs;
        MultiplyMatrices4x4(&lhs, &intoRhs, &intoRhs);
        ASSERT_TRUE(SameBits(&expected, &intoRhs, sizeof(Matrix4x4f)));
        Matrix4x4f square = lhs, squareExpected;
        // The reference writes to a separate matrix, so its result does not depend on how the
        // scalar form treats overlapping arguments.
        MultiplyMatrices4x4Scalar(&lhs, &lhs, &squareExpected);
        MultiplyMatrices4x4(&square, &square, &square);
        ASSERT_TRUE(SameBits(&squareExpected, &square, sizeof(Matrix4x4f)));
    }
}

TEST(MathMatrixKernels, MultiplyAppliesTheRightHandSideFirst)
{
    Matrix4x4f translate, scale, product;
    translate.SetTranslate(Vector3f(10.0f, 20.0f, 30.0f));
    scale.SetScale(Vector3f(2.0f, 3.0f, 4.0f));
    MultiplyMatrices4x4(&translate, &scale, &product);
    // The scale turns (1, 1, 1) into (2, 3, 4), and the translation then gives (12, 23, 34). In
    // the opposite order the result would be (22, 63, 124).
    EXPECT_EQ(product.MultiplyPoint3(Vector3f(1.0f, 1.0f, 1.0f)), Vector3f(12.0f, 23.0f, 34.0f));
}

TEST(MathMatrixKernels, TransposeInPlaceAndCopy)
{
    MathTestRandom random(11);
    Matrix4x4f source = random.NextMatrix();
    Matrix4x4f expected, separate;
    TransposeMatrix4x4Scalar(&source, &expected);
    TransposeMatrix4x4(&source, &separate);
    EXPECT_TRUE(SameBits(&expected, &separate, sizeof(Matrix4x4f)));
    // Checks the elements against the source directly, so a mistake shared by both transpose forms
    // would still be found.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(separate.Get(r, c), source.Get(c, r));

    Matrix4x4f inPlace = source;
    TransposeMatrix4x4(&inPlace, &inPlace);
    EXPECT_TRUE(SameBits(&expected, &inPlace, sizeof(Matrix4x4f)));

    Matrix4x4f copy;
    CopyMatrix4x4(&source, &copy);
    EXPECT_TRUE(SameBits(&source, &copy, sizeof(Matrix4x4f)));
}

TEST(MathMatrixKernels, PaletteBuiltInPlaceOverTheBoneArray)
{
    MathTestRandom random(3);
    const int kBones = 9;
    Matrix4x4f base = random.NextMatrix();
    // One matrix more than the palette needs; the spare at index kBones holds the guard pattern.
    std::vector<Matrix4x4f> bones(kBones + 1), bindPoses(kBones);
    for (int i = 0; i < kBones; ++i) {
        bones[i] = random.NextMatrix();
        bindPoses[i] = random.NextMatrix();
    }
    Matrix4x4f guard;
    FillWithPattern(guard, 0xCDCDCDCDu);
    bones[kBones] = guard;

    std::vector<Matrix4x4f> expected(kBones);
    // Has to be computed before the in-place call further down, which overwrites the bones it
    // reads.
    MultiplyMatrixArrayPairWithBaseScalar(&base, bones.data(), bindPoses.data(), expected.data(), kBones);
    for (int i = 0; i < kBones; ++i) {
        Matrix4x4f t, manual;
        // The grouping matters: floating-point products are not associative, so (base × a) × b
        // could differ in the last bits and fail the bitwise comparison. Any rewrite of the
        // kernels must keep base × (a × b).
        MultiplyMatrices4x4(&bones[i], &bindPoses[i], &t);
        MultiplyMatrices4x4(&base, &t, &manual);
        ASSERT_TRUE(SameBits(&manual, &expected[i], sizeof(Matrix4x4f))) << "base × (a × b), bone " << i;
    }

    // The output is the bone array itself, so bone i must be read before result i is stored, and
    // no store may reach a later bone that is still to be read.
    MultiplyMatrixArrayPairWithBase(&base, bones.data(), bindPoses.data(), bones.data(), kBones);
    EXPECT_TRUE(SameBits(expected.data(), bones.data(), kBones * sizeof(Matrix4x4f)));
    EXPECT_TRUE(SameBits(&guard, &bones[kBones], sizeof(Matrix4x4f)));

    // A single bone followed by a guard: a kernel that works ahead or stores in larger blocks
    // would damage the second matrix.
    std::vector<Matrix4x4f> one = {random.NextMatrix(), guard};
    Matrix4x4f oneExpected;
    MultiplyMatrixArrayPairWithBaseScalar(&base, one.data(), bindPoses.data(), &oneExpected, 1);
    MultiplyMatrixArrayPairWithBase(&base, one.data(), bindPoses.data(), one.data(), 1);
    EXPECT_TRUE(SameBits(&oneExpected, &one[0], sizeof(Matrix4x4f)));
    EXPECT_TRUE(SameBits(&guard, &one[1], sizeof(Matrix4x4f)));
}

TEST(MathMatrixKernels, MatrixArrayProductInPlaceAndEmptyCount)
{
    MathTestRandom random(5);
    std::vector<Matrix4x4f> a(6), b(6), expected(6);
    for (int i = 0; i < 6; ++i) {
        a[i] = random.NextMatrix();
        b[i] = random.NextMatrix();
    }
    MultiplyMatrixArray4x4Scalar(a.data(), b.data(), expected.data(), 6);
    // The product goes into a copy of a, because a is still needed as input for the empty calls
    // below.
    std::vector<Matrix4x4f> inPlace = a;
    MultiplyMatrixArray4x4(inPlace.data(), b.data(), inPlace.data(), 6);
    EXPECT_TRUE(SameBits(expected.data(), inPlace.data(), 6 * sizeof(Matrix4x4f)));

    Matrix4x4f untouched;
    FillWithPattern(untouched, 0xCDCDCDCDu);
    Matrix4x4f out = untouched;
    // A count of zero must return before the first store. Both array kernels get the same output,
    // which has to keep its fill pattern through the two calls.
    MultiplyMatrixArray4x4(a.data(), b.data(), &out, 0);
    MultiplyMatrixArrayPairWithBase(&a[0], a.data(), b.data(), &out, 0);
    EXPECT_TRUE(SameBits(&untouched, &out, sizeof(Matrix4x4f)));
}

// Source vertex with every channel, in the fixed channel order.
struct FullVertex {
    float position[3];
    float normal[3];
    uint8_t color[4];
    float uv0[2];
    float uv1[2];
    float tangent[4];
};
// 12 + 12 + 4 + 8 + 8 + 16 bytes with no padding. The offsets below are written out by hand, so a
// change to the fields must be carried over to them and to the size.
static_assert(sizeof(FullVertex) == 60, "packed source record");

// Position and normal take 12 bytes each, so colour starts at 24. Its 4 bytes put uv0 at 28, and
// two floats per uv set give 36 and 44.
const int kColorOffset = 24;
const int kUV0Offset = 28;
const int kUV1Offset = 36;
const int kTangentOffset = 44;

std::vector<FullVertex> MakeVertices(int count, uint32_t seed)
{
    MathTestRandom random(seed);
    std::vector<FullVertex> vertices(count);
    for (FullVertex& v : vertices) {
        for (float& f : v.position)
            f = random.Range(-100.0f, 100.0f);
        for (float& f : v.normal)
            f = random.Range(-1.0f, 1.0f);
        // Raw bit patterns, NaNs included: the copied run must come through untouched.
        uint32_t bits[4] = {random.NextBits(), 0x7FC00001u, random.NextBits(), 0xFFFFFFFFu};
        // Copied as bytes, since assigning through floats might alter a NaN. The ranges overlap:
        // bits[1] and bits[2] form uv0, bits[2] and bits[3] form uv1, so each uv set contains at
        // least one NaN.
        std::memcpy(v.color, &bits[0], 4);
        std::memcpy(v.uv0, &bits[1], 8);
        std::memcpy(v.uv1, &bits[2], 8);
        for (int i = 0; i < 3; ++i)
            v.tangent[i] = random.Range(-1.0f, 1.0f);
        // The fourth tangent component is a sign, 1 or -1, which the kernels must pass through
        // without transforming it.
        v.tangent[3] = (random.NextBits() & 1) ? 1.0f : -1.0f;
    }
    return vertices;
}

// Gives the start of the source bytes that a kernel copies unchanged: odd indices begin at the
// colour, the others at uv0. Index 2 copies eight bytes from wherever it is pointed, so uv0 serves
// when comparing two kernels; the real uv1 offset has a test of its own.
int CopyOffsetFor(int copyIndex)
{
    switch (copyIndex) {
    case 1: case 3: case 5: return kColorOffset;
    default: return kUV0Offset;
    }
}

struct StridedRun {
    std::vector<uint8_t> output;
    // Length of the transformed data; whatever follows it in output is guard.
    int bytes;
};

// Runs one kernel over the first count vertices and returns its output with 64 guard bytes behind.
// Vector and scalar forms go through here with equal arguments, so any difference in the result
// comes from the kernel.
StridedRun RunStrided(TransformVerticesStridedFunc kernel, int group, int copyIndex,
                      const std::vector<FullVertex>& vertices, int count, const Matrix4x4f& m)
{
    const uint8_t* base = reinterpret_cast<const uint8_t*>(vertices.data());
    int bytes = TransformVerticesOutputSize(group, copyIndex) * count;
    StridedRun run{std::vector<uint8_t>(bytes + 64, kGuard), bytes};
    // The end pointer sets how many vertices are processed, so count may be smaller than the
    // vector: one vertex ends at base + 60. It must not exceed vertices.size().
    kernel(base, base + count * sizeof(FullVertex), base + CopyOffsetFor(copyIndex), &m, run.output.data(),
           sizeof(FullVertex), base + kTangentOffset);
    return run;
}

// For one 60-byte vertex this looks at bytes 60 to 123, which the kernel had no reason to touch.
bool GuardIntact(const StridedRun& run)
{
    for (size_t i = run.bytes; i < run.output.size(); ++i)
        if (run.output[i] != kGuard)
            return false;
    return true;
}

TEST(MathVertexTransform, EveryStridedEntryEqualsItsScalarReference)
{
    MathTestRandom random(17);
    Matrix4x4f m = random.NextMatrix(3.0f);
    std::vector<FullVertex> vertices = MakeVertices(37, 23);
    for (int group = 0; group < kTransformVerticesGroupCount; ++group) {
        for (int copyIndex = 0; copyIndex < kTransformVerticesCopyCount; ++copyIndex) {
            int entry = TransformVerticesStridedIndex(group, copyIndex);
            // A lone vertex, a pair and a longer odd run, so that the first and last vertices are
            // covered as well as the steady loop between them.
            for (int count : {1, 2, 37}) {
                StridedRun vector = RunStrided(TransformVerticesStridedTable[entry], group, copyIndex, vertices, count, m);
                StridedRun scalar =
                    RunStrided(TransformVerticesStridedScalarTable[entry], group, copyIndex, vertices, count, m);
                // Compares the whole buffer, guard included. Two kernels that overran in the same
                // way would still match, which is why the guard is also checked by itself.
                ASSERT_TRUE(SameBits(vector.output.data(), scalar.output.data(), vector.output.size()))
                    << "group " << group << " copy index " << copyIndex << " count " << count;
                ASSERT_TRUE(GuardIntact(vector)) << "group " << group << " copy index " << copyIndex;
            }
        }
    }
}

TEST(MathVertexTransform, OutputLayoutPositionNormalCopyTangent)
{
    Matrix4x4f m;
    // The quaternion turns by 45 degrees about z (sine and cosine of 22.5 degrees). Together with
    // the scale and the offset it makes a swapped axis or a forgotten translation visible.
    m.SetTRS(Vector3f(1.0f, -2.0f, 3.0f), Quaternionf(0.0f, 0.0f, 0.38268343f, 0.9238795f), Vector3f(2.0f, 2.0f, 2.0f));
    std::vector<FullVertex> vertices = MakeVertices(3, 41);
    StridedRun run = RunStrided(TransformVerticesStridedTable[TransformVerticesStridedIndex(2, 5)], 2, 5, vertices, 3, m);
    // Group 2 with copy index 5 emits all channels: 12 position, 12 normal, 20 copied and 16
    // tangent bytes. That equals the source record, so the tangent sits at 44 on both sides.
    const int kOutSize = 60;
    for (int i = 0; i < 3; ++i) {
        const uint8_t* out = run.output.data() + i * kOutSize;
        const FullVertex& v = vertices[i];
        Vector3f position, normal, tangent;
        std::memcpy(&position, out, 12);
        std::memcpy(&normal, out + 12, 12);
        std::memcpy(&tangent, out + 44, 12);
        EXPECT_EQ(position, m.MultiplyPoint3(Vector3f(v.position[0], v.position[1], v.position[2])));
        EXPECT_EQ(normal, m.MultiplyVector3(Vector3f(v.normal[0], v.normal[1], v.normal[2])));
        // Has to be a byte comparison: the uv data holds NaNs, which never compare equal as
        // floats.
        EXPECT_TRUE(SameBits(out + 24, v.color, 20)) << "colour, uv0, uv1 copied bit for bit";
        EXPECT_EQ(tangent, m.MultiplyVector3(Vector3f(v.tangent[0], v.tangent[1], v.tangent[2])));
        // Byte 56 is the tangent's start at 44 plus its three transformed floats.
        EXPECT_TRUE(SameBits(out + 56, &v.tangent[3], 4)) << "tangent sign copied";
    }
}

TEST(MathVertexTransform, NormalsAndTangentsAreNotRenormalised)
{
    Matrix4x4f scale;
    scale.SetScale(Vector3f(2.0f, 2.0f, 2.0f));
    std::vector<FullVertex> vertices = MakeVertices(1, 3);
    FullVertex& v = vertices[0];
    v.normal[0] = 0.0f; v.normal[1] = 0.0f; v.normal[2] = 1.0f;
    v.tangent[0] = 1.0f; v.tangent[1] = 0.0f; v.tangent[2] = 0.0f; v.tangent[3] = -1.0f;
    // Copy index 0 has no copied run, so the tangent directly follows the normal and the output is
    // ten floats: three for position, three for normal, four for tangent.
    StridedRun run = RunStrided(TransformVerticesStridedTable[TransformVerticesStridedIndex(2, 0)], 2, 0, vertices, 1, scale);
    float out[10];
    std::memcpy(out, run.output.data(), sizeof(out));
    // The unit normal comes back with length 2. Code that needs unit vectors after a scaling
    // matrix has to normalise them itself.
    EXPECT_EQ(Vector3f(out[3], out[4], out[5]), Vector3f(0.0f, 0.0f, 2.0f));
    // The scale doubles x of the tangent, but the sign stays -1 because it is copied.
    EXPECT_EQ(Vector4f(out[6], out[7], out[8], out[9]), Vector4f(2.0f, 0.0f, 0.0f, -1.0f));
}

TEST(MathVertexTransform, UV1AloneIsCopiedFromItsOwnOffset)
{
    Matrix4x4f m;
    m.SetIdentity();
    std::vector<FullVertex> vertices = MakeVertices(4, 9);
    const uint8_t* base = reinterpret_cast<const uint8_t*>(vertices.data());
    // Each output vertex takes 20 bytes, 12 for the position and 8 for uv1.
    std::vector<uint8_t> out(4 * 20, kGuard);
    // Called without RunStrided, whose offset for index 2 would be uv0. Group 0 writes no tangent,
    // so its pointer can be null.
    TransformVerticesStridedTable[TransformVerticesStridedIndex(0, 2)](base, base + 4 * sizeof(FullVertex),
                                                                       base + kUV1Offset, &m, out.data(),
                                                                       sizeof(FullVertex), nullptr);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(SameBits(out.data() + i * 20 + 12, vertices[i].uv1, 8));
}

TEST(MathVertexTransform, EmptyRangeWritesNothing)
{
    Matrix4x4f m;
    m.SetIdentity();
    std::vector<FullVertex> vertices = MakeVertices(1, 1);
    const uint8_t* base = reinterpret_cast<const uint8_t*>(vertices.data());
    uint8_t out[64];
    std::memset(out, kGuard, sizeof(out));
    // Begin equals end, so the kernel must compare them before its first vertex; a loop that tests
    // only at the bottom would write one record into the guard.
    TransformVerticesStridedTable[TransformVerticesStridedIndex(2, 5)](base, base, base + kColorOffset, &m, out,
                                                                       sizeof(FullVertex), base + kTangentOffset);
    TransformSpriteVerticesWithNormalTangent(base, base, &m, out, 0u);
    for (uint8_t b : out)
        ASSERT_EQ(b, kGuard);
}

// The arguments are source begin, source end, matrix, output and the colour given to all vertices
// of the call.
typedef void (*SpriteKernel)(const void*, const void*, const Matrix4x4f*, void*, uint32_t);

struct SpriteCase {
    const char* name;
    SpriteKernel vector;
    SpriteKernel scalar;
    // Bytes per output vertex: 12 position + 4 colour + 8 uv is 24, a normal adds 12 to make 36,
    // and a tangent adds 16 to make 52.
    int outputSize;
    // Comes after the position, and after the normal where there is one. The uv pair follows four
    // bytes later in all three layouts.
    int colorOffset;
};

const SpriteCase kSpriteCases[] = {
    {"colour", TransformSpriteVertices, TransformSpriteVerticesScalar, 24, 12},
    {"normal", TransformSpriteVerticesWithNormal, TransformSpriteVerticesWithNormalScalar, 36, 24},
    {"normal and tangent", TransformSpriteVerticesWithNormalTangent, TransformSpriteVerticesWithNormalTangentScalar,
     52, 24},
};

std::vector<float> MakeSpriteVertices(int count)
{
    MathTestRandom random(29);
    // Five floats per vertex: x, y, z, u, v. Colour, normal and tangent are not in the source.
    std::vector<float> source(count * 5);
    for (float& f : source)
        f = random.Range(-50.0f, 50.0f);
    return source;
}

TEST(MathVertexTransform, SpriteVariantsEqualScalarReference)
{
    MathTestRandom random(31);
    Matrix4x4f m = random.NextMatrix();
    const uint32_t kColor = 0x80FF2010u;
    for (const SpriteCase& c : kSpriteCases) {
        for (int count : {1, 13}) {
            std::vector<float> source = MakeSpriteVertices(count);
            int bytes = c.outputSize * count;
            std::vector<uint8_t> vector(bytes + 32, kGuard), scalar(bytes + 32, kGuard);
            c.vector(source.data(), source.data() + source.size(), &m, vector.data(), kColor);
            c.scalar(source.data(), source.data() + source.size(), &m, scalar.data(), kColor);
            ASSERT_TRUE(SameBits(vector.data(), scalar.data(), vector.size())) << c.name << " count " << count;
            // Scans the 32 bytes behind the last vertex, since the comparison above would also
            // accept an overrun made by both forms.
            for (int i = bytes; i < bytes + 32; ++i)
                ASSERT_EQ(vector[i], kGuard) << c.name;
            for (int i = 0; i < count; ++i) {
                const uint8_t* out = vector.data() + i * c.outputSize;
                // These two checks do not rely on the scalar form: the colour must be the
                // argument's own four bytes, and the uv pair the fourth and fifth source floats.
                EXPECT_TRUE(SameBits(out + c.colorOffset, &kColor, 4));
                EXPECT_TRUE(SameBits(out + c.colorOffset + 4, &source[i * 5 + 3], 8)) << "uv copied";
            }
        }
    }
}

TEST(MathVertexTransform, SpriteNormalAndTangentUnderIdentity)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    std::vector<float> source = MakeSpriteVertices(3);
    std::vector<uint8_t> out(3 * 52);
    TransformSpriteVerticesWithNormalTangent(source.data(), source.data() + source.size(), &identity, out.data(), 7u);
    for (int i = 0; i < 3; ++i) {
        float position[3], normal[3], tangent[4];
        std::memcpy(position, out.data() + i * 52, 12);
        std::memcpy(normal, out.data() + i * 52 + 12, 12);
        // The tangent comes last, at 12 + 12 + 4 + 8 = 36.
        std::memcpy(tangent, out.data() + i * 52 + 36, 16);
        EXPECT_EQ(Vector3f(position[0], position[1], position[2]),
                  Vector3f(source[i * 5], source[i * 5 + 1], source[i * 5 + 2]));
        // The source has no normal or tangent, so the kernel supplies constants and transforms
        // them. Identity leaves them as they are, which shows the constants themselves: a normal
        // along -z and a tangent along +x with sign -1.
        EXPECT_EQ(Vector3f(normal[0], normal[1], normal[2]), Vector3f(0.0f, 0.0f, -1.0f));
        EXPECT_EQ(Vector4f(tangent[0], tangent[1], tangent[2], tangent[3]), Vector4f(1.0f, 0.0f, 0.0f, -1.0f));
    }
}
}
