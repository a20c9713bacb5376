// The 2D physics manager: steps the world once per fixed step, writes the awake bodies back to
// their transforms parents first (64 depth lists), interpolates or extrapolates the bodies that
// ask for it once per frame, and mutes the components' transform messages while it writes them.
// Main thread only.
#pragma once

#include <vector>

#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Physics2D/IPhysics2D.h"
#include "Runtime/Physics2D/RaycastHit2D.h"

class Collider2D;
class Rigidbody2D;

enum { kPhysics2DDepthLists = 64 };

class Physics2DManager : public IPhysics2D {
public:
    /// Collects the concrete collider classes, whose transform messages it mutes.
    Physics2DManager();

    /// Previous poses, the world step, the write-back by depth, then the contact messages with
    /// immediate destruction disabled.
    void FixedUpdate() override;
    /// Interpolated (mode 1) or extrapolated (mode 2) poses for the frame's time.
    void DynamicUpdate() override;

    /// Moves the body to the end of the list of its depth (ancestor count, at most 63).
    void AddRigidbody(Rigidbody2D& rigidbody);
    /// Takes the body out of both lists.
    void RemoveRigidbody(Rigidbody2D& rigidbody);
    /// The next fixed step rebuilds the interpolation list.
    void MarkInterpolationListDirty() { m_InterpolationListDirty = true; }

    /// Sets or clears the collider classes' "OnTransformChanged" support bits and stores the flag.
    void SetTransformMessagesEnabled(bool enabled);
    bool GetTransformMessagesEnabled() const { return m_TransformMessagesEnabled; }

    // Queries. A collider passes when it is not a trigger (or the settings let rays hit triggers),
    // its game object's layer bit is set in the mask and its depth (world z) lies in the range;
    // an infinite end of the range is the largest float and a reversed range is swapped.

    /// Appends one hit per collider along the segment, nearest (smallest fraction) first;
    /// colliders containing the start come first with fraction 0. Returns the hit count.
    int RaycastAll(const Vector2f& start, const Vector2f& end, int layerMask, float minDepth, float maxDepth,
                   dynamic_array<RaycastHit2D>& hits) const;
    /// Replaces the output by the colliders containing the point, smallest depth first.
    int OverlapPointAll(const Vector2f& point, int layerMask, float minDepth, float maxDepth,
                        dynamic_array<Collider2D*>& colliders) const;
    /// Replaces the output by the colliders a 3D ray meets, each taken in the plane z = its depth,
    /// nearest along the ray first; distance and fraction are both the ray parameter over the
    /// distance (the parameter itself for an infinite distance).
    int GetRayIntersection(const Vector3f& origin, const Vector3f& direction, float distance, int layerMask,
                           dynamic_array<RaycastHit2D>& hits) const;
    /// The first min(count, capacity) hits of GetRayIntersection; a capacity of 0 queries nothing.
    int GetRayIntersectionNonAlloc(const Vector3f& origin, const Vector3f& direction, float distance, int layerMask,
                                   RaycastHit2D* hits, int capacity) const;

    const List<Rigidbody2D>& GetDepthList(int depth) const { return m_DepthLists[depth]; }
    const List<Rigidbody2D>& GetInterpolationList() const { return m_InterpolationList; }

private:
    List<Rigidbody2D> m_DepthLists[kPhysics2DDepthLists];
    List<Rigidbody2D> m_InterpolationList;
    std::vector<int> m_ColliderClasses;
    bool m_TransformMessagesEnabled;
    bool m_InterpolationListDirty;
};
