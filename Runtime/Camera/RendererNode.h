// What culling reads of one renderer without touching it: a node of the renderer scene or of an
// intermediate-renderer list, addressed by a SceneHandle.
#pragma once

#include <cstdint>

class BaseRenderer;

/// Index of a node in the renderer scene; -1 for none.
typedef int32_t SceneHandle;
enum { kInvalidSceneHandle = -1 };

struct RendererNode {
    /// Null for an empty node.
    BaseRenderer* renderer = nullptr;
    int32_t layer = 0;
    /// Position in the occlusion data; -1 when not part of it.
    int32_t occlusionIndex = -1;
    int32_t lodGroup = 0;
    uint32_t lodMask = 0;
    uint8_t needsWillRender = 0;
    uint8_t boundsDirty = 0;
    uint8_t pendingRemoval = 0;
};
