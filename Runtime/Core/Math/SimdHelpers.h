// Small SSE helpers shared by the matrix, vertex and skinning kernels: unaligned column loads,
// lane broadcasts and three-float stores that never touch the float after them.
#pragma once

#include <cstring>
#include <xmmintrin.h>

namespace simd {

inline __m128 Load4(const float* p) { return _mm_loadu_ps(p); }
inline void Store4(float* p, __m128 v) { _mm_storeu_ps(p, v); }

/// One float read through memcpy (vertex data may be any byte buffer), broadcast to four lanes.
inline __m128 LoadBroadcast(const void* p)
{
    float value;
    std::memcpy(&value, p, sizeof(value));
    return _mm_set1_ps(value);
}

template <int Lane>
inline __m128 Splat(__m128 v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(Lane, Lane, Lane, Lane)); }

/// Writes lanes 0-2 (12 bytes) to p.
inline void Store3(void* p, __m128 v)
{
    float lanes[4];
    _mm_storeu_ps(lanes, v);
    std::memcpy(p, lanes, 12);
}

inline __m128 MulAdd(__m128 sum, __m128 a, __m128 b) { return _mm_add_ps(sum, _mm_mul_ps(a, b)); }

}
