// Building the tree partition: node bounds from the scaled prototype boxes, and splits across the
// longer horizontal side of the trees' positions.
#include "Runtime/Terrain/TreePartition.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Terrain/TreeStore.h"

namespace {
/// Positions closer than this on both horizontal axes count as one spot.
const float kSameSpotExtent = 1e-6f;

// Sorts a store's trees into a binary tree of nodes that hold indices into the store's instance
// list. Build collects the instances that have a prototype, gives them to the root and starts
// Split, which sets a node's bounds and then passes its trees to two children until the leaf limit
// is met or they cannot be separated. The settings travel through that recursion in one struct.
// The result fits the store only while its instances keep their order.
struct BuildContext {
    const TreeStore& store;
    Vector3f terrainPosition;
    Vector3f terrainSize;
    size_t maxTreesPerLeaf;
};

Vector3f PositionOf(const BuildContext& context, int index)
{
    return TreePartition::WorldPosition(context.store.GetInstances()[size_t(index)].position,
                                        context.terrainPosition, context.terrainSize);
}

// Needs at least one tree in the node and a prototype for every tree, since front() and the
// prototype pointer are used unchecked.
void Split(TreePartitionNode& node, const BuildContext& context)
{
    const dynamic_array<TreeInstance>& instances = context.store.GetInstances();
    MinMaxAABB box;
    box.Encapsulate(PositionOf(context, node.instances.front()));
    for (int index : node.instances)
    {
        const TreeInstance& instance = instances[size_t(index)];
        const TreeRuntimePrototype& prototype = *context.store.GetPrototypeOf(instance);
        const Vector3f w = PositionOf(context, index);
        const Vector3f& c = prototype.bounds.GetCenter();
        const Vector3f& e = prototype.bounds.GetExtent();
        const float ws = instance.widthScale, hs = instance.heightScale;
        // A tree at (100, 0, 50) with box centre (0, 5, 0), extent (2, 5, 2), width scale 1.5 and
        // height scale 2 adds the corners (97, 0, 47) and (103, 20, 53).
        box.Encapsulate(w + Vector3f(ws * (c.x - e.x), hs * (c.y - e.y), ws * (c.z - e.z)));
        box.Encapsulate(w + Vector3f(ws * (c.x + e.x), hs * (c.y + e.y), ws * (c.z + e.z)));
    }
    node.bounds.SetCenterAndExtent(box.GetCenter(), box.GetExtent());
    if (node.instances.size() <= context.maxTreesPerLeaf)
        return;

    // Positions alone decide the split. Tree boxes may cross the plane, so the children's bounds
    // can overlap.
    MinMaxAABB positions;
    for (int index : node.instances)
        positions.Encapsulate(PositionOf(context, index));
    const Vector3f extent = positions.GetExtent();
    if (std::fabs(extent.x) < kSameSpotExtent && std::fabs(extent.z) < kSameSpotExtent)
        return;
    const Vector3f normal = extent.x > extent.z ? Vector3f(1.0f, 0.0f, 0.0f) : Vector3f(0.0f, 0.0f, 1.0f);
    // With x from 10 to 50 the distance is -30: a tree at 42 gives 12 and goes left, one at
    // exactly 30 gives 0 and goes right.
    const float distance = -Dot(normal, positions.GetCenter());

    std::vector<int> positive, rest;
    for (int index : node.instances)
        (Dot(normal, PositionOf(context, index)) + distance > 0.0f ? positive : rest).push_back(index);
    // Rounding can put the centre on an end position and leave one side empty. Going on would hand
    // Split an empty node and the same trees again without end.
    if (positive.empty() || rest.empty())
        return;

    node.splitNormal = normal;
    node.splitDistance = distance;
    node.instances.clear();
    node.instances.shrink_to_fit();
    node.left = ORVEL_NEW(TreePartitionNode, kMemTerrain)();
    node.right = ORVEL_NEW(TreePartitionNode, kMemTerrain)();
    node.left->store = node.right->store = &context.store;
    node.left->instances.swap(positive);
    node.right->instances.swap(rest);
    Split(*node.left, context);
    Split(*node.right, context);
}
}  // namespace

TreePartitionNode::~TreePartitionNode()
{
    DestroyBatches();
    ORVEL_DELETE(left, kMemTerrain);
    ORVEL_DELETE(right, kMemTerrain);
}

// Resetting the pointers lets the node outlive its meshes and take new ones. The sort cell and
// batch state are left as they are.
void TreePartitionNode::DestroyBatches()
{
    if (batchMesh != nullptr)
        DestroySingleObject(batchMesh);
    batchMesh = nullptr;
    for (Mesh* mesh : moreBatchMeshes)
        if (mesh != nullptr)
            DestroySingleObject(mesh);
    moreBatchMeshes.clear();
}

Vector3f TreePartition::WorldPosition(const Vector3f& normalised, const Vector3f& terrainPosition,
                                      const Vector3f& terrainSize)
{
    return terrainPosition + Scale(terrainSize, normalised);
}

TreePartitionNode* TreePartition::Build(const TreeStore& store, const Vector3f& terrainPosition,
                                        const Vector3f& terrainSize, int maxTreesPerLeaf)
{
    // An instance whose prototype index is out of range has no box and is never drawn.
    std::vector<int> usable;
    const dynamic_array<TreeInstance>& instances = store.GetInstances();
    usable.reserve(instances.size());
    for (size_t i = 0; i < instances.size(); ++i)
        if (store.GetPrototypeOf(instances[i]) != nullptr)
            usable.push_back(int(i));
    if (usable.empty())
        return nullptr;
    TreePartitionNode* root = ORVEL_NEW(TreePartitionNode, kMemTerrain)();
    root->store = &store;
    root->instances.swap(usable);
    // A negative limit would become a huge size_t and stop all splitting, so the limit is at least
    // 1.
    Split(*root, BuildContext{store, terrainPosition, terrainSize, size_t(std::max(maxTreesPerLeaf, 1))});
    return root;
}
