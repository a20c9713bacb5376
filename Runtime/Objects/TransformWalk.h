// Depth-first walks of a Transform hierarchy on an explicit stack, so that no walk's stack use
// grows with the depth of the hierarchy. Main thread only, unless `childAt` resolves nothing.
#pragma once

#include <vector>

#include "Runtime/Objects/Transform.h"

/// A transform's child, resolved (and loaded) on first use.
struct ResolveChild {
    Transform* operator()(const Transform& parent, int index) const { return parent.GetChild(index); }
};

/// Visits `root` and its descendants depth first in child order. `enter(transform, depth)` runs
/// before a transform's children (depth 0 is the root) and returns false to skip them and
/// `leave`; `leave(transform, depth)` runs after them. Child counts are read again at every step, so a
/// visit may change children the walk has not reached yet; children that `childAt` gives as null
/// (those that cannot be resolved) are skipped. A visit must not destroy a transform that is still on the walk.
template <class Enter, class Leave, class ChildAt = ResolveChild>
void WalkTransformHierarchy(Transform& root, Enter enter, Leave leave, ChildAt childAt = ChildAt())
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
    // Frames up to kInlineDepth live on the call's own stack, so walks of ordinary hierarchies
    // allocate nothing; deeper ones spill into a vector.
    constexpr int kInlineDepth = 32;
    Frame inlineFrames[kInlineDepth];
    std::vector<Frame> deepFrames;
    int depth = 0;
    auto frameAt = [&](int index) -> Frame& {
        return index < kInlineDepth ? inlineFrames[index] : deepFrames[size_t(index - kInlineDepth)];
    };
    auto pushFrame = [&](Frame frame) {
        if (depth < kInlineDepth)
            inlineFrames[depth] = frame;
        else
            deepFrames.push_back(frame);
        ++depth;
    };
    pushFrame(Frame{&root, 0});
    while (depth > 0)
    {
        Frame& top = frameAt(depth - 1);
        if (top.nextChild < top.transform->GetChildCount())
        {
            Transform* child = childAt(*top.transform, top.nextChild++);
            if (child != nullptr && enter(*child, depth))
                pushFrame(Frame{child, 0});
            continue;
        }
        Transform* finished = top.transform;
        --depth;
        if (depth >= kInlineDepth)
            deepFrames.pop_back();
        leave(*finished, depth);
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
