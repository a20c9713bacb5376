// The animator core's transform: translation, rotation quaternion (x, y, z, w) and scale, with the
// products that place a child under its parent and that read a transform from its parent's
// space. The w lanes of t and s are carried through every operation.
#pragma once

#include "Runtime/AnimatorCore/Float4.h"
#include "Runtime/AnimatorCore/Float4Math.h"
#include "Runtime/Transfer/RecordAllocator.h"

#include <cstdint>

/// Identity by default.
struct xform {
    Float4 t;
    Float4 q{0.0f, 0.0f, 0.0f, 1.0f};
    Float4 s{1.0f, 1.0f, 1.0f, 1.0f};

    static const char* GetTypeString() { return "xform"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(t, "t");
        transfer.Transfer(q, "q");
        transfer.Transfer(s, "s");
    }
};

static_assert(sizeof(xform) == 48, "an xform is three float4");

/// Child b placed under parent a.
inline xform XformMul(const xform& a, const xform& b)
{
    using namespace float4math;
    const __m128 aq = Load(a.q), as = Load(a.s);
    xform r;
    Store(r.t, _mm_add_ps(Load(a.t), Rotate(aq, _mm_mul_ps(as, Load(b.t)))));
    Store(r.q, Normalize(QuaternionMul(aq, Load(b.q))));
    Store(r.s, _mm_mul_ps(as, Load(b.s)));
    return r;
}

/// b seen from a (the inverse of a, then b); a zero scale lane of a gives an infinite reciprocal
/// there, the rotation stays finite.
inline xform XformInvMul(const xform& a, const xform& b)
{
    using namespace float4math;
    const __m128 inverseScale = Reciprocal(Load(a.s));
    const __m128 inverseQ = Conjugate(Load(a.q));
    xform r;
    Store(r.t, _mm_mul_ps(inverseScale, Rotate(inverseQ, _mm_sub_ps(Load(b.t), Load(a.t)))));
    Store(r.q, Normalize(QuaternionMul(inverseQ, Load(b.q))));
    Store(r.s, _mm_mul_ps(inverseScale, Load(b.s)));
    return r;
}

/// a with the inverse of b after it (a · b⁻¹); a zero scale lane of b gives an infinite
/// reciprocal there.
inline xform XformMulInv(const xform& a, const xform& b)
{
    using namespace float4math;
    const __m128 inverseScale = Reciprocal(Load(b.s));
    const __m128 inverseQ = Conjugate(Load(b.q));
    const __m128 inverseT = _mm_mul_ps(Rotate(inverseQ, Negate(Load(b.t))), inverseScale);
    const __m128 aq = Load(a.q), as = Load(a.s);
    xform r;
    Store(r.t, _mm_add_ps(Load(a.t), Rotate(aq, _mm_mul_ps(as, inverseT))));
    r.t.w = 0.0f;
    Store(r.q, Normalize(QuaternionMul(aq, inverseQ)));
    Store(r.s, _mm_mul_ps(as, inverseScale));
    return r;
}

/// `count` identity transforms; null without allocating for 0, and null when the allocation fails.
xform* AllocateXformArray(plenwick::memory::Allocator& allocator, uint32_t count, uint32_t alignment = 16);
