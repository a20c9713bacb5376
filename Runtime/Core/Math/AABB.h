// Axis-aligned boxes: AABB (centre and half extents, shared with scripts and stored as "AABB" with
// "m_Center" and "m_Extent") and MinMaxAABB (corners; empty when min or max is infinite), with the
// box operations that corner enumeration, containment, unions and transforms need.
#pragma once

#include <type_traits>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"

struct AABB {
    Vector3f m_Center;
    /// Half sizes, never negative.
    Vector3f m_Extent;

    constexpr AABB() = default;
    constexpr AABB(const Vector3f& center, const Vector3f& extent) : m_Center(center), m_Extent(extent) {}

    const Vector3f& GetCenter() const { return m_Center; }
    const Vector3f& GetExtent() const { return m_Extent; }
    Vector3f GetMin() const { return m_Center - m_Extent; }
    Vector3f GetMax() const { return m_Center + m_Extent; }
    void SetCenterAndExtent(const Vector3f& center, const Vector3f& extent)
    {
        m_Center = center;
        m_Extent = extent;
    }
};

static_assert(sizeof(AABB) == 24 && std::is_standard_layout<AABB>::value && std::is_trivially_copyable<AABB>::value,
              "AABB is shared with scripts as two packed Vector3f");

/// Centre and extents zero.
inline constexpr AABB AABBZero{};

struct MinMaxAABB {
    Vector3f m_Min = Vector3f::infinityVec;
    Vector3f m_Max = -Vector3f::infinityVec;

    /// An empty box.
    MinMaxAABB() = default;
    MinMaxAABB(const Vector3f& min, const Vector3f& max) : m_Min(min), m_Max(max) {}
    explicit MinMaxAABB(const AABB& box) : m_Min(box.GetMin()), m_Max(box.GetMax()) {}

    /// Makes the box empty.
    void Init()
    {
        m_Min = Vector3f::infinityVec;
        m_Max = -Vector3f::infinityVec;
    }
    /// Empty when min is +infinity in all three components or max is -infinity in all three.
    bool IsEmpty() const { return m_Min == Vector3f::infinityVec || m_Max == -Vector3f::infinityVec; }
    void Encapsulate(const Vector3f& p)
    {
        m_Min = Min(m_Min, p);
        m_Max = Max(m_Max, p);
    }
    const Vector3f& GetMin() const { return m_Min; }
    const Vector3f& GetMax() const { return m_Max; }
    Vector3f GetCenter() const { return (m_Min + m_Max) * 0.5f; }
    Vector3f GetExtent() const { return (m_Max - m_Min) * 0.5f; }
};

/// Sum over the axes of the squared distance by which p lies outside the box; 0 inside or on it.
float SqrDistancePointAABB(const Vector3f& p, const AABB& box);
/// Corner i takes +extent on x, y, z when bit 0, 1, 2 of i is set (corner 0 is the minimum).
void GetAABBCorners(const AABB& box, Vector3f corners[8]);
/// Ring order: the four min.z corners (min,min), (max,min), (max,max), (min,max) in x, y, then the
/// same four at max.z.
void GetMinMaxAABBCorners(const MinMaxAABB& box, Vector3f corners[8]);
/// Both bounds included.
bool AABBContainsPoint(const AABB& box, const Vector3f& p);
void AABBEncapsulate(AABB& box, const Vector3f& p);
MinMaxAABB MinMaxAABBUnion(const MinMaxAABB& a, const MinMaxAABB& b);

/// Affine transform (row 3 ignored); the extents grow to cover the turned box.
AABB TransformAABB(const AABB& box, const Matrix4x4f& m);
AABB TransformAABB(const AABB& box, const Vector3f& position, const Quaternionf& rotation);
AABB InverseTransformAABB(const AABB& box, const Vector3f& position, const Quaternionf& rotation);
/// Transforms the eight corners one by one and boxes the results.
AABB TransformAABBSlow(const AABB& box, const Matrix4x4f& m);
