// The 2D physics manager: steps the world once per fixed step, writes the awake bodies back to
// their transforms parents first (64 depth lists), interpolates or extrapolates the bodies that
// ask for it once per frame, and mutes the components' transform messages while it writes them.
// Main thread only.
#pragma once

#include <vector>

#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Physics2D/IPhysics2D.h"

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

    const List<Rigidbody2D>& GetDepthList(int depth) const { return m_DepthLists[depth]; }
    const List<Rigidbody2D>& GetInterpolationList() const { return m_InterpolationList; }

private:
    List<Rigidbody2D> m_DepthLists[kPhysics2DDepthLists];
    List<Rigidbody2D> m_InterpolationList;
    std::vector<int> m_ColliderClasses;
    bool m_TransformMessagesEnabled;
    bool m_InterpolationListDirty;
};
