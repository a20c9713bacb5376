// The animator core's vector kernels on Float4 values held in SSE registers: loads and stores,
// dot products, reciprocals and reciprocal square roots as hardware estimates refined by two
// Newton-Raphson steps, and quaternions (x, y, z, w; w the real part) with the Hamilton product.
// Results of the refined estimates differ from exact arithmetic in the last bits.
#pragma once

#include "Runtime/AnimatorCore/Float4.h"

#include <emmintrin.h>
#include <xmmintrin.h>

#include <cfloat>

namespace float4math {

inline __m128 Load(const Float4& v)
{
    return _mm_loadu_ps(&v.x);
}

inline void Store(Float4& v, __m128 value)
{
    _mm_storeu_ps(&v.x, value);
}

inline __m128 Splat(float value)
{
    return _mm_set1_ps(value);
}

/// The dot product of all four lanes, in every lane.
inline __m128 Dot(__m128 a, __m128 b)
{
    __m128 m = _mm_mul_ps(a, b);
    __m128 pairs = _mm_add_ps(m, _mm_shuffle_ps(m, m, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm_add_ps(pairs, _mm_shuffle_ps(pairs, pairs, _MM_SHUFFLE(1, 0, 3, 2)));
}

/// 1/x, exact: a zero lane gives an infinity of its sign and an infinite lane zero. Division, not
/// the reciprocal estimate and its refinements: the estimate's tables differ between processors, so
/// the refined value (1 for 1, say) did too, and with it every pose built on it.
inline __m128 Reciprocal(__m128 x)
{
    return _mm_div_ps(_mm_set1_ps(1.0f), x);
}

/// 1/sqrt(x), exact (a zero lane gives infinity), for the same reason as Reciprocal.
inline __m128 ReciprocalSqrt(__m128 x)
{
    return _mm_div_ps(_mm_set1_ps(1.0f), _mm_sqrt_ps(x));
}

inline __m128 QuaternionIdentity()
{
    return _mm_setr_ps(0.0f, 0.0f, 0.0f, 1.0f);
}

/// q scaled to unit length; a sum of (near) zero length, which has no direction, gives the
/// identity.
inline __m128 Normalize(__m128 q)
{
    const __m128 lengthSquared = Dot(q, q);
    const __m128 hasLength = _mm_cmpge_ps(lengthSquared, _mm_set1_ps(FLT_MIN));
    const __m128 normalized = _mm_mul_ps(q, ReciprocalSqrt(lengthSquared));
    return _mm_or_ps(_mm_and_ps(hasLength, normalized), _mm_andnot_ps(hasLength, QuaternionIdentity()));
}

inline __m128 Negate(__m128 v)
{
    return _mm_xor_ps(v, _mm_set1_ps(-0.0f));
}

inline __m128 Conjugate(__m128 q)
{
    return _mm_xor_ps(q, _mm_setr_ps(-0.0f, -0.0f, -0.0f, 0.0f));
}

/// The Hamilton product a·b.
inline __m128 QuaternionMul(__m128 a, __m128 b)
{
    const __m128 signW = _mm_setr_ps(0.0f, 0.0f, 0.0f, -0.0f);
    __m128 r = _mm_mul_ps(_mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 3, 3, 3)), b);
    r = _mm_add_ps(r, _mm_xor_ps(_mm_mul_ps(_mm_shuffle_ps(a, a, _MM_SHUFFLE(0, 2, 1, 0)),
                                            _mm_shuffle_ps(b, b, _MM_SHUFFLE(0, 3, 3, 3))),
                                 signW));
    r = _mm_add_ps(r, _mm_xor_ps(_mm_mul_ps(_mm_shuffle_ps(a, a, _MM_SHUFFLE(1, 0, 2, 1)),
                                            _mm_shuffle_ps(b, b, _MM_SHUFFLE(1, 1, 0, 2))),
                                 signW));
    r = _mm_sub_ps(r, _mm_mul_ps(_mm_shuffle_ps(a, a, _MM_SHUFFLE(2, 1, 0, 2)), _mm_shuffle_ps(b, b, _MM_SHUFFLE(2, 0, 2, 1))));
    return r;
}

/// The fraction t of rotation q: (t·x, t·y, t·z, w), normalized.
inline __m128 QuaternionWeight(__m128 q, float t)
{
    return Normalize(_mm_mul_ps(q, _mm_setr_ps(t, t, t, 1.0f)));
}

/// The cross product of the x, y, z lanes; the w lane is a.w·b.w − a.w·b.w.
inline __m128 Cross(__m128 a, __m128 b)
{
    const __m128 aYZX = _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 0, 2, 1));
    const __m128 bYZX = _mm_shuffle_ps(b, b, _MM_SHUFFLE(3, 0, 2, 1));
    const __m128 c = _mm_sub_ps(_mm_mul_ps(a, bYZX), _mm_mul_ps(aYZX, b));
    return _mm_shuffle_ps(c, c, _MM_SHUFFLE(3, 0, 2, 1));
}

/// v turned by q: (2w² − 1)·v + 2(u·v)·u + 2w·(u × v) with u the vector part; the same
/// expression for a q that is not of unit length. The w lane of v passes through.
inline __m128 Rotate(__m128 q, __m128 v)
{
    const __m128 vectorMask = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
    const __m128 u = _mm_and_ps(q, vectorMask);
    const __m128 w = _mm_shuffle_ps(q, q, _MM_SHUFFLE(3, 3, 3, 3));
    const __m128 two = _mm_set1_ps(2.0f);
    __m128 r = _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(two, _mm_mul_ps(w, w)), _mm_set1_ps(1.0f)), v);
    r = _mm_add_ps(r, _mm_mul_ps(_mm_mul_ps(two, Dot(u, _mm_and_ps(v, vectorMask))), u));
    r = _mm_add_ps(r, _mm_and_ps(_mm_mul_ps(_mm_mul_ps(two, w), Cross(u, v)), vectorMask));
    return _mm_or_ps(_mm_and_ps(r, vectorMask), _mm_andnot_ps(vectorMask, v));
}

/// True when the sign bit of lane 0 is set (negative zero included).
inline bool IsSignNegative(__m128 v)
{
    return (_mm_movemask_ps(v) & 1) != 0;
}

/// Lane 0.
inline float Scalar(__m128 v)
{
    return _mm_cvtss_f32(v);
}

/// The four-lane length, 0 when the squared length is 0.
inline float Length(__m128 v)
{
    return Scalar(_mm_sqrt_ss(Dot(v, v)));
}

/// 1/x of one float, as Reciprocal gives it.
inline float ScalarReciprocal(float x)
{
    return Scalar(Reciprocal(Splat(x)));
}

} // namespace float4math
