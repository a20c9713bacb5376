// The space partition a tree renderer sorts one terrain's trees into: a tree on the horizontal
// plane whose inner nodes split their trees in two along x or z and whose leaves hold at most a
// given number of trees (more only when they cannot be separated). The renderer culls leaf by
// leaf with it, and every leaf far enough away is drawn as one batch of billboards. Built whole,
// never updated in place. Main thread only.
#pragma once

#include <vector>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Vector3f.h"

class Mesh;
class TreeStore;

/// The most trees one billboard batch holds: four vertices each, below a mesh's limit of 65536
/// vertices (so that 16-bit indices address them).
constexpr size_t kMaxTreesPerBillboardBatch = 16383;

struct TreePartitionNode {
    TreePartitionNode() = default;
    /// Destroys the batch mesh, then both children.
    ~TreePartitionNode();
    TreePartitionNode(const TreePartitionNode&) = delete;
    TreePartitionNode& operator=(const TreePartitionNode&) = delete;

    bool IsLeaf() const { return left == nullptr; }
    /// Destroys every billboard batch of the node.
    void DestroyBatches();

    const TreeStore* store = nullptr;
    /// Into the store's instances; empty for an inner node.
    std::vector<int> instances;
    /// World box of the scaled tree boxes the node held when built.
    AABB bounds;
    /// The leaf's billboard batch, owned; null until built. It holds the first
    /// kMaxTreesPerBillboardBatch trees; a leaf of more (trees that cannot be separated) keeps
    /// the rest in further batches of as many.
    Mesh* batchMesh = nullptr;
    std::vector<Mesh*> moreBatchMeshes;
    /// The camera cell the batch's triangle order was built for; -1 when none.
    int lastSortCell = -1;
    /// The camera cell this frame's culling found (0..8).
    int sortCell = 0;
    /// 0 no batch, 1 drawn this frame, -1 drawn last frame and not seen yet this frame.
    int batchState = 0;
    /// (1, 0, 0) or (0, 0, 1); distance = -(normal . split point).
    Vector3f splitNormal = Vector3f(1.0f, 0.0f, 0.0f);
    float splitDistance = 0.0f;
    /// The trees on the positive side of the plane (left) and the others (right); owned.
    TreePartitionNode* left = nullptr;
    TreePartitionNode* right = nullptr;
};

namespace TreePartition {
/// The world position of an instance: terrainPosition + terrainSize * position, by component.
Vector3f WorldPosition(const Vector3f& normalised, const Vector3f& terrainPosition, const Vector3f& terrainSize);
/// Sorts every instance of the store into a new tree (owned by the caller). Instances whose
/// prototype index is out of range are left out; null when no instance is left.
TreePartitionNode* Build(const TreeStore& store, const Vector3f& terrainPosition, const Vector3f& terrainSize,
                         int maxTreesPerLeaf);
}  // namespace TreePartition
