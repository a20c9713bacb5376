// SSE and scalar forms of the strided vertex transforms and the sprite transforms. Positions sum
// as ((column3 + column0·x) + column1·y) + column2·z, sprite positions as
// (column3 + column0·x) + (column1·y + column2·z), directions as (column0·x + column1·y) + column2·z.
#include "Runtime/Core/Math/VertexTransformKernels.h"

#include <cstring>

#include "Runtime/Core/Math/SimdHelpers.h"

using namespace simd;

namespace {
// Builds tightly packed output vertices from a byte stream, transforming positions and directions
// by one matrix and copying the remaining bytes through. In the strided kernels the inputs advance
// by a common stride, while the output advances by just the bytes written. The sprite kernels read
// fixed-size vertices and derive normal and tangent from the matrix alone, so those are the same
// for a whole call. Each kernel exists in an SSE and a scalar form; two tables expose the strided
// instances and named functions expose the sprite ones.
const int kReadAheadBytes = 512;
// 12 bytes of position followed by 8 bytes that are passed through untouched.
const int kSpriteSourceSize = 20;

// Goes through memcpy because a byte address inside a vertex need not be aligned for float.
inline float LoadFloat(const uint8_t* p)
{
    float value;
    std::memcpy(&value, p, sizeof(value));
    return value;
}

inline void StoreFloat(uint8_t* p, float value) { std::memcpy(p, &value, sizeof(value)); }

// Loads the 16 floats once per call, so the loops do not go back to the matrix in memory.
struct MatrixColumns {
    __m128 c0, c1, c2, c3;
    explicit MatrixColumns(const Matrix4x4f* m)
        : c0(Load4(m->GetPtr())), c1(Load4(m->GetPtr() + 4)), c2(Load4(m->GetPtr() + 8)),
          c3(Load4(m->GetPtr() + 12)) {}
};

// Starts from the translation instead of adding it last. ScalarPoint follows the same order, and a
// change in one needs the same change in the other to keep their rounding alike.
inline __m128 TransformPoint(const MatrixColumns& m, const uint8_t* p)
{
    __m128 sum = MulAdd(m.c3, m.c0, LoadBroadcast(p));
    sum = MulAdd(sum, m.c1, LoadBroadcast(p + 4));
    return MulAdd(sum, m.c2, LoadBroadcast(p + 8));
}

// Touches exactly 12 bytes, so a direction may be the last thing in its buffer. No translation and
// no renormalisation: a scaling matrix changes the length.
inline __m128 TransformDirection(const MatrixColumns& m, const uint8_t* p)
{
    __m128 sum = _mm_mul_ps(m.c0, LoadBroadcast(p));
    sum = MulAdd(sum, m.c1, LoadBroadcast(p + 4));
    return MulAdd(sum, m.c2, LoadBroadcast(p + 8));
}

// Group 0 writes a position, 1 adds a normal, 2 adds a normal and a tangent; CopySize is the
// number of bytes copied per vertex. An output vertex for <2, 8> takes 12 + 12 + 8 + 16 = 48
// bytes. The copy source is not read when CopySize is 0, nor the tangent source below group 2.
template <int Group, int CopySize>
void TransformVerticesStridedSSE(const void* positionSource, const void* positionEnd, const void* copySource,
                                 const Matrix4x4f* matrix, void* destination, int stride, const void* tangentSource)
{
    const uint8_t* position = static_cast<const uint8_t*>(positionSource);
    const uint8_t* end = static_cast<const uint8_t*>(positionEnd);
    const uint8_t* copy = static_cast<const uint8_t*>(copySource);
    const uint8_t* tangent = static_cast<const uint8_t*>(tangentSource);
    uint8_t* out = static_cast<uint8_t*>(destination);
    MatrixColumns m(matrix);

    // Only the start of each vertex is compared with the end, and the stride must be positive for
    // the loop to finish.
    while (position < end) {
        _mm_prefetch(reinterpret_cast<const char*>(position) + kReadAheadBytes, _MM_HINT_T0);
        Store3(out, TransformPoint(m, position));
        out += 12;
        // The normal has no pointer of its own: it must directly follow the position in the
        // source.
        if constexpr (Group >= 1) {
            Store3(out, TransformDirection(m, position + 12));
            out += 12;
        }
        // Copied bytes land between normal and tangent, so this block must stay ahead of the
        // tangent block.
        if constexpr (CopySize > 0) {
            std::memcpy(out, copy, CopySize);
            out += CopySize;
            copy += stride;
        }
        // The fourth tangent float is copied as raw bytes, not transformed.
        if constexpr (Group == 2) {
            Store3(out, TransformDirection(m, tangent));
            std::memcpy(out + 12, tangent + 12, 4);
            out += 16;
            tangent += stride;
        }
        position += stride;
    }
}

// m is indexed by column, so m[12 + row] is the translation. All three inputs are read before the
// first store.
void ScalarPoint(const float* m, const uint8_t* p, uint8_t* out)
{
    float x = LoadFloat(p), y = LoadFloat(p + 4), z = LoadFloat(p + 8);
    for (int row = 0; row < 3; ++row)
        StoreFloat(out + row * 4, ((m[12 + row] + m[row] * x) + m[4 + row] * y) + m[8 + row] * z);
}

void ScalarDirection(const float* m, const uint8_t* p, uint8_t* out)
{
    float x = LoadFloat(p), y = LoadFloat(p + 4), z = LoadFloat(p + 8);
    for (int row = 0; row < 3; ++row)
        StoreFloat(out + row * 4, (m[row] * x + m[4 + row] * y) + m[8 + row] * z);
}

// Produces the same output layout as the SSE form, but addresses all inputs through one running
// offset, which works because they share the stride.
template <int Group, int CopySize>
void TransformVerticesStridedScalar(const void* positionSource, const void* positionEnd, const void* copySource,
                                    const Matrix4x4f* matrix, void* destination, int stride,
                                    const void* tangentSource)
{
    const float* m = matrix->GetPtr();
    const uint8_t* end = static_cast<const uint8_t*>(positionEnd);
    uint8_t* out = static_cast<uint8_t*>(destination);
    for (long offset = 0; static_cast<const uint8_t*>(positionSource) + offset < end; offset += stride) {
        const uint8_t* position = static_cast<const uint8_t*>(positionSource) + offset;
        ScalarPoint(m, position, out);
        out += 12;
        if (Group >= 1) {
            ScalarDirection(m, position + 12, out);
            out += 12;
        }
        // An ordinary if on a template constant: for CopySize 0 the body still compiles but never
        // runs.
        if (CopySize > 0) {
            std::memcpy(out, static_cast<const uint8_t*>(copySource) + offset, CopySize);
            out += CopySize;
        }
        if (Group == 2) {
            const uint8_t* tangent = static_cast<const uint8_t*>(tangentSource) + offset;
            ScalarDirection(m, tangent, out);
            std::memcpy(out + 12, tangent + 12, 4);
            out += 16;
        }
    }
}

// Used as template arguments; the kernels write a normal for anything other than kSpriteColor, so
// a new value would get one too.
enum SpriteChannels { kSpriteColor = 0, kSpriteNormal = 1, kSpriteNormalTangent = 2 };

// Output order is position, optional normal, colour, the 8 passed-through bytes, optional tangent.
// That makes 24, 36 or 52 bytes per vertex for the three channel sets.
template <int Channels>
void TransformSpriteSSE(const void* source, const void* sourceEnd, const Matrix4x4f* matrix, void* destination,
                        uint32_t color)
{
    const uint8_t* vertex = static_cast<const uint8_t*>(source);
    const uint8_t* end = static_cast<const uint8_t*>(sourceEnd);
    uint8_t* out = static_cast<uint8_t*>(destination);
    MatrixColumns m(matrix);
    // XOR with -0.0 flips just the sign bit of each lane, matching the scalar form's unary minus
    // even for zero, where 0 - x would give +0 instead of -0. The column is not normalised, so any
    // scale in it carries into the normal.
    const __m128 normal = _mm_xor_ps(m.c2, _mm_set1_ps(-0.0f));
    const __m128 tangent = _mm_sub_ps(m.c0, m.c3);

    while (vertex < end) {
        _mm_prefetch(reinterpret_cast<const char*>(vertex) + kReadAheadBytes, _MM_HINT_T0);
        // Position is summed as two independent halves, unlike TransformPoint, and the scalar form
        // uses the same parentheses; regrouping either could change the last bits.
        __m128 firstHalf = MulAdd(m.c3, m.c0, LoadBroadcast(vertex));
        __m128 secondHalf = MulAdd(_mm_mul_ps(m.c1, LoadBroadcast(vertex + 4)), m.c2, LoadBroadcast(vertex + 8));
        Store3(out, _mm_add_ps(firstHalf, secondHalf));
        out += 12;
        if constexpr (Channels != kSpriteColor) {
            Store3(out, normal);
            out += 12;
        }
        // The one colour argument is written to every vertex ahead of the source's trailing 8
        // bytes, at offset 12, or 24 when a normal precedes it.
        std::memcpy(out, &color, 4);
        std::memcpy(out + 4, vertex + 12, 8);
        out += 12;
        if constexpr (Channels == kSpriteNormalTangent) {
            Store4(reinterpret_cast<float*>(out), tangent);
            out += 16;
        }
        vertex += kSpriteSourceSize;
    }
}

// Works out the normal and tangent again for each vertex, where the SSE form prepares them before
// its loop; they depend only on the matrix, so the values do not vary.
template <int Channels>
void TransformSpriteScalar(const void* source, const void* sourceEnd, const Matrix4x4f* matrix, void* destination,
                           uint32_t color)
{
    const float* m = matrix->GetPtr();
    const uint8_t* end = static_cast<const uint8_t*>(sourceEnd);
    uint8_t* out = static_cast<uint8_t*>(destination);
    for (const uint8_t* vertex = static_cast<const uint8_t*>(source); vertex < end; vertex += kSpriteSourceSize) {
        float x = LoadFloat(vertex), y = LoadFloat(vertex + 4), z = LoadFloat(vertex + 8);
        for (int row = 0; row < 3; ++row)
            StoreFloat(out + row * 4, (m[12 + row] + m[row] * x) + (m[4 + row] * y + m[8 + row] * z));
        out += 12;
        if (Channels != kSpriteColor) {
            for (int row = 0; row < 3; ++row)
                StoreFloat(out + row * 4, -m[8 + row]);
            out += 12;
        }
        std::memcpy(out, &color, 4);
        std::memcpy(out + 4, vertex + 12, 8);
        out += 12;
        if (Channels == kSpriteNormalTangent) {
            // Four rows here, not three, since the tangent fills 16 bytes.
            for (int row = 0; row < 4; ++row)
                StoreFloat(out + row * 4, m[row] - m[12 + row]);
            out += 16;
        }
    }
}
}

// An entry's index is group * 6 + copy size / 4, so <1, 8> sits at 6 + 2 = 8. Reordering entries
// would silently change which kernel an index selects.
const TransformVerticesStridedFunc TransformVerticesStridedTable[kTransformVerticesStridedCount] = {
    TransformVerticesStridedSSE<0, 0>, TransformVerticesStridedSSE<0, 4>, TransformVerticesStridedSSE<0, 8>,
    TransformVerticesStridedSSE<0, 12>, TransformVerticesStridedSSE<0, 16>, TransformVerticesStridedSSE<0, 20>,
    TransformVerticesStridedSSE<1, 0>, TransformVerticesStridedSSE<1, 4>, TransformVerticesStridedSSE<1, 8>,
    TransformVerticesStridedSSE<1, 12>, TransformVerticesStridedSSE<1, 16>, TransformVerticesStridedSSE<1, 20>,
    TransformVerticesStridedSSE<2, 0>, TransformVerticesStridedSSE<2, 4>, TransformVerticesStridedSSE<2, 8>,
    TransformVerticesStridedSSE<2, 12>, TransformVerticesStridedSSE<2, 16>, TransformVerticesStridedSSE<2, 20>,
};

// Keeps the order of the SSE table, so one index picks the matching pair.
const TransformVerticesStridedFunc TransformVerticesStridedScalarTable[kTransformVerticesStridedCount] = {
    TransformVerticesStridedScalar<0, 0>, TransformVerticesStridedScalar<0, 4>, TransformVerticesStridedScalar<0, 8>,
    TransformVerticesStridedScalar<0, 12>, TransformVerticesStridedScalar<0, 16>, TransformVerticesStridedScalar<0, 20>,
    TransformVerticesStridedScalar<1, 0>, TransformVerticesStridedScalar<1, 4>, TransformVerticesStridedScalar<1, 8>,
    TransformVerticesStridedScalar<1, 12>, TransformVerticesStridedScalar<1, 16>, TransformVerticesStridedScalar<1, 20>,
    TransformVerticesStridedScalar<2, 0>, TransformVerticesStridedScalar<2, 4>, TransformVerticesStridedScalar<2, 8>,
    TransformVerticesStridedScalar<2, 12>, TransformVerticesStridedScalar<2, 16>, TransformVerticesStridedScalar<2, 20>,
};

// An 80-byte source is four vertices and fills 96 bytes of destination.
void TransformSpriteVertices(const void* source, const void* sourceEnd, const Matrix4x4f* matrix, void* destination,
                             uint32_t color)
{
    TransformSpriteSSE<kSpriteColor>(source, sourceEnd, matrix, destination, color);
}

// The same four vertices need 144 bytes here, 12 more per vertex for the normal.
void TransformSpriteVerticesWithNormal(const void* source, const void* sourceEnd, const Matrix4x4f* matrix,
                                       void* destination, uint32_t color)
{
    TransformSpriteSSE<kSpriteNormal>(source, sourceEnd, matrix, destination, color);
}

// Needs 52 bytes per vertex, so four vertices fill 208.
void TransformSpriteVerticesWithNormalTangent(const void* source, const void* sourceEnd, const Matrix4x4f* matrix,
                                              void* destination, uint32_t color)
{
    TransformSpriteSSE<kSpriteNormalTangent>(source, sourceEnd, matrix, destination, color);
}

// Takes the same arguments and writes the same layout as TransformSpriteVertices, so the two can
// be swapped or compared directly; the two functions below pair up likewise.
void TransformSpriteVerticesScalar(const void* source, const void* sourceEnd, const Matrix4x4f* matrix,
                                   void* destination, uint32_t color)
{
    TransformSpriteScalar<kSpriteColor>(source, sourceEnd, matrix, destination, color);
}

void TransformSpriteVerticesWithNormalScalar(const void* source, const void* sourceEnd, const Matrix4x4f* matrix,
                                             void* destination, uint32_t color)
{
    TransformSpriteScalar<kSpriteNormal>(source, sourceEnd, matrix, destination, color);
}

void TransformSpriteVerticesWithNormalTangentScalar(const void* source, const void* sourceEnd,
                                                    const Matrix4x4f* matrix, void* destination, uint32_t color)
{
    TransformSpriteScalar<kSpriteNormalTangent>(source, sourceEnd, matrix, destination, color);
}
