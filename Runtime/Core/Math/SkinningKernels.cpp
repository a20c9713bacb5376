// SSE and scalar forms of the nine skinning kernels, generated from one template per form over
// the bone count (1, 2, 4) and the vertex layout (3, 6 or 10 floats). Blend matrices sum as
// ((b0·w0 + b1·w1) + b2·w2) + b3·w3, positions as ((M0·x + M1·y) + M2·z) + M3.
#include "Runtime/Core/Math/SkinningKernels.h"

#include <cstring>

#include "Runtime/Core/Math/SimdHelpers.h"

using namespace simd;

namespace {
// Deforms a vertex stream in one pass: each influence record picks palette matrices, these are
// blended into one matrix, and that matrix is applied to the position and to whatever directions
// the layout carries. Source, influences and destination advance in lockstep, one record per
// vertex, until the source reaches its end. InfluenceOf ties the bone count to its record type, so
// the blend and loop templates agree at compile time. The macro at the end turns each pairing of
// bone count and layout into an SSE and a scalar function. No state survives a call.
const int kSourceReadAheadBytes = 256;
// Distance in bytes: with 32-byte BoneInfluence records this is eight vertices ahead. A prefetch
// is a hint and does not fault, so pointing past the end of the array near the last vertices does
// not affect the results.
const int kInfluenceReadAheadBytes = 256;

// Declared but not defined, so a bone count other than 1, 2 or 4 fails to compile.
template <int Bones>
struct InfluenceOf;
template <>
struct InfluenceOf<1> {
    // The record is a bare palette index with no weight; the bone applies in full.
    typedef int32_t Type;
};
template <>
struct InfluenceOf<2> {
    typedef BoneInfluence2 Type;
};
template <>
struct InfluenceOf<4> {
    typedef BoneInfluence Type;
};

// Columns of the blended matrix; c[3] holds the translation.
struct Blend {
    __m128 c[4];
};

// Weights scale the translation column too. Weights 0.75 and 0.25 on bones whose translation x is
// 4 and 8 give 3 + 2 = 5; weights that total 0.5 would shrink the whole result by half.
template <int Bones>
inline Blend BlendSSE(const Matrix4x4f* palette, const typename InfluenceOf<Bones>::Type& influence)
{
    Blend m;
    if constexpr (Bones == 1) {
        const float* bone = palette[influence].GetPtr();
        for (int k = 0; k < 4; ++k)
            m.c[k] = Load4(bone + k * 4);
    } else if constexpr (Bones == 2) {
        const float* b0 = palette[influence.boneIndex[0]].GetPtr();
        const float* b1 = palette[influence.boneIndex[1]].GetPtr();
        __m128 w0 = LoadBroadcast(&influence.weight[0]);
        __m128 w1 = LoadBroadcast(&influence.weight[1]);
        for (int k = 0; k < 4; ++k)
            m.c[k] = MulAdd(_mm_mul_ps(Load4(b0 + k * 4), w0), Load4(b1 + k * 4), w1);
    } else {
        const float* b0 = palette[influence.boneIndex[0]].GetPtr();
        const float* b1 = palette[influence.boneIndex[1]].GetPtr();
        const float* b2 = palette[influence.boneIndex[2]].GetPtr();
        const float* b3 = palette[influence.boneIndex[3]].GetPtr();
        // One load fetches all four weights, which relies on them being contiguous floats in the
        // record.
        __m128 weights = Load4(influence.weight);
        __m128 w0 = Splat<0>(weights), w1 = Splat<1>(weights), w2 = Splat<2>(weights), w3 = Splat<3>(weights);
        for (int k = 0; k < 4; ++k) {
            // The grouping must stay the same as in BlendScalar, since float addition in another
            // order can round differently and the two forms would no longer match bit for bit.
            __m128 sum = MulAdd(_mm_mul_ps(Load4(b0 + k * 4), w0), Load4(b1 + k * 4), w1);
            sum = MulAdd(sum, Load4(b2 + k * 4), w2);
            m.c[k] = MulAdd(sum, Load4(b3 + k * 4), w3);
        }
    }
    return m;
}

// Reads exactly three floats, one at a time. A four-float load would run past the end of the
// source on the last vertex of the 3-float layout.
inline __m128 BlendDirection(const Blend& m, const float* v)
{
    __m128 sum = _mm_mul_ps(m.c[0], LoadBroadcast(v));
    sum = MulAdd(sum, m.c[1], LoadBroadcast(v + 1));
    return MulAdd(sum, m.c[2], LoadBroadcast(v + 2));
}

// The range must hold a whole number of records, because the loop tests only where each record
// starts. The destination needs the same number of floats as the source.
template <int Bones, int Floats>
void SkinSSE(const Matrix4x4f* palette, const float* source, const float* sourceEnd,
             const typename InfluenceOf<Bones>::Type* influences, float* destination)
{
    while (source < sourceEnd) {
        _mm_prefetch(reinterpret_cast<const char*>(source) + kSourceReadAheadBytes, _MM_HINT_T0);
        if constexpr (Bones == 1) {
            // The next index is really read here, not just hinted at, so the last vertex must skip
            // it. With two 3-float vertices, source + 3 < source + 6 holds for the first and 6 < 6
            // fails for the second.
            if (source + Floats < sourceEnd)
                _mm_prefetch(reinterpret_cast<const char*>(palette + influences[1]), _MM_HINT_T0);
        }
        if constexpr (Bones == 4)
            _mm_prefetch(reinterpret_cast<const char*>(influences) + kInfluenceReadAheadBytes, _MM_HINT_T0);

        Blend m = BlendSSE<Bones>(palette, *influences);
        // Translation is added for the position alone; the directions below use the same three
        // columns without c[3].
        Store3(destination, _mm_add_ps(BlendDirection(m, source), m.c[3]));
        if constexpr (Floats >= 6)
            Store3(destination + 3, BlendDirection(m, source + 3));
        // The tangent's xyz sits at floats 6 to 8 and turns like the normal. Its w at float 9 is
        // not part of the direction, so its bits are copied.
        if constexpr (Floats == 10) {
            Store3(destination + 6, BlendDirection(m, source + 6));
            std::memcpy(destination + 9, source + 9, sizeof(float));
        }
        source += Floats;
        destination += Floats;
        ++influences;
    }
}

// Fills m column by column: the element at a given row and column is m[column * 4 + row].
template <int Bones>
void BlendScalar(const Matrix4x4f* palette, const typename InfluenceOf<Bones>::Type& influence, float* m)
{
    if constexpr (Bones == 1) {
        std::memcpy(m, palette[influence].GetPtr(), 16 * sizeof(float));
    } else if constexpr (Bones == 2) {
        const float* a = palette[influence.boneIndex[0]].GetPtr();
        const float* b = palette[influence.boneIndex[1]].GetPtr();
        for (int e = 0; e < 16; ++e)
            m[e] = a[e] * influence.weight[0] + b[e] * influence.weight[1];
    } else {
        const float* a = palette[influence.boneIndex[0]].GetPtr();
        const float* b = palette[influence.boneIndex[1]].GetPtr();
        const float* c = palette[influence.boneIndex[2]].GetPtr();
        const float* d = palette[influence.boneIndex[3]].GetPtr();
        for (int e = 0; e < 16; ++e)
            m[e] = ((a[e] * influence.weight[0] + b[e] * influence.weight[1]) + c[e] * influence.weight[2]) +
                   d[e] * influence.weight[3];
    }
}

template <int Bones, int Floats>
void SkinScalar(const Matrix4x4f* palette, const float* source, const float* sourceEnd,
                const typename InfluenceOf<Bones>::Type* influences, float* destination)
{
    for (; source < sourceEnd; source += Floats, destination += Floats, ++influences) {
        float m[16];
        BlendScalar<Bones>(palette, *influences, m);
        float position[3];
        // Results collect in a local first, so all three inputs are read before the destination
        // changes.
        for (int row = 0; row < 3; ++row)
            position[row] = ((m[row] * source[0] + m[4 + row] * source[1]) + m[8 + row] * source[2]) + m[12 + row];
        std::memcpy(destination, position, sizeof(position));
        // Runs zero times for 3 floats, once for 6 (at 3) and twice for 10 (at 3 and 6); at 9 the
        // test 12 <= 10 fails, leaving w to the copy below.
        for (int direction = 3; direction + 3 <= Floats; direction += 3) {
            const float* v = source + direction;
            float turned[3];
            for (int row = 0; row < 3; ++row)
                turned[row] = (m[row] * v[0] + m[4 + row] * v[1]) + m[8 + row] * v[2];
            std::memcpy(destination + direction, turned, sizeof(turned));
        }
        if (Floats == 10)
            std::memcpy(destination + 9, source + 9, sizeof(float));
    }
}
}

// Defines both name and nameScalar. The expanded parameter types must equal the header's
// declarations; a mismatch would define a new overload and leave the declared function without a
// body.
#define ORVEL_SKINNING_KERNEL(name, bones, floats)                                                                \
    void name(const Matrix4x4f* palette, const float* source, const float* sourceEnd,                            \
              const InfluenceOf<bones>::Type* influences, float* destination)                                    \
    {                                                                                                             \
        SkinSSE<bones, floats>(palette, source, sourceEnd, influences, destination);                             \
    }                                                                                                             \
    void name##Scalar(const Matrix4x4f* palette, const float* source, const float* sourceEnd,                    \
                      const InfluenceOf<bones>::Type* influences, float* destination)                            \
    {                                                                                                             \
        SkinScalar<bones, floats>(palette, source, sourceEnd, influences, destination);                          \
    }

ORVEL_SKINNING_KERNEL(SkinVertices1BonePos, 1, 3)
ORVEL_SKINNING_KERNEL(SkinVertices1BonePosNormal, 1, 6)
ORVEL_SKINNING_KERNEL(SkinVertices1BonePosNormalTangent, 1, 10)
ORVEL_SKINNING_KERNEL(SkinVertices2BonesPos, 2, 3)
ORVEL_SKINNING_KERNEL(SkinVertices2BonesPosNormal, 2, 6)
ORVEL_SKINNING_KERNEL(SkinVertices2BonesPosNormalTangent, 2, 10)
ORVEL_SKINNING_KERNEL(SkinVertices4BonesPos, 4, 3)
ORVEL_SKINNING_KERNEL(SkinVertices4BonesPosNormal, 4, 6)
ORVEL_SKINNING_KERNEL(SkinVertices4BonesPosNormalTangent, 4, 10)
