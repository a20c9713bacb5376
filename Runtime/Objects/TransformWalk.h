// Depth-first walks of a Transform hierarchy on an explicit stack, so that no walk's stack use
// grows with the depth of the hierarchy. Main thread only.
#pragma once

#include <vector>

#include "Runtime/Objects/Transform.h"

/// Visits `root` and its descendants depth first in child order. `enter(transform, depth)` runs
/// before a transform's children (depth 0 is the root) and returns false to skip them and
/// `leave`; `leave(transform, depth)` runs after them. Child counts are read again at every step, so a
/// visit may change children the walk has not reached yet; children that cannot be resolved
/// are skipped. A visit must not destroy a transform that is still on the walk.
template <class Enter, class Leave>
void WalkTransformHierarchy(Transform& root, Enter enter, Leave leave)
{
    if (!enter(root, 0))
        return;
    // Most transforms are leaves: no stack for them.
    if (root.GetChildCount() == 0)
    {
        leave(root, 0);
        return;
    }
    struct Frame {
        Transform* transform;
        int nextChild;
    };
    std::vector<Frame> stack;
    stack.push_back(Frame{&root, 0});
    while (!stack.empty())
    {
        Frame& top = stack.back();
        if (top.nextChild < top.transform->GetChildCount())
        {
            Transform* child = top.transform->GetChild(top.nextChild++);
            if (child != nullptr && enter(*child, int(stack.size())))
                stack.push_back(Frame{child, 0});
            continue;
        }
        Transform* finished = top.transform;
        stack.pop_back();
        leave(*finished, int(stack.size()));
    }
}

/// As above with only the visit before the children; `visit(transform, depth)` returns nothing.
template <class Visit>
void WalkTransformHierarchy(Transform& root, Visit visit)
{
    WalkTransformHierarchy(
        root,
        [&visit](Transform& transform, int depth) {
            visit(transform, depth);
            return true;
        },
        [](Transform&, int) {});
}
