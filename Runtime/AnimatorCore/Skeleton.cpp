/*
 * Builds, copies and frees poses, and matches nodes between two skeletons that number them
 * differently. MapNodeIndices pairs nodes by identifier through FindNodeById, InvertNodeIndexMap
 * reverses such a map, and ScatterPose moves transforms through a map of the same form.
 * ValidateSkeleton checks the array and index rules that code walking a skeleton depends on.
 */
#include "Runtime/AnimatorCore/Skeleton.h"

#include "Runtime/Core/Log/LogAssert.h"

#include <cstdio>
#include <cstring>
#include <new>

SkeletonPose* AllocatePose(const Skeleton& skeleton, plenwick::memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(SkeletonPose), 16);
    if (!memory)
        return nullptr;
    SkeletonPose* pose = new (memory) SkeletonPose();
    pose->m_Count = skeleton.m_NodeCount;
    // An empty skeleton skips the array allocation, so a null array here always means failure and
    // the header has to be given back.
    if (pose->m_Count != 0) {
        xform* array = AllocateXformArray(allocator, pose->m_Count, 16);
        if (!array) {
            allocator.Deallocate(pose);
            return nullptr;
        }
        pose->m_X.Set(array);
    }
    return pose;
}

void ReleasePose(SkeletonPose* pose, plenwick::memory::Allocator& allocator)
{
    if (!pose)
        return;
    // The array goes first, because its pointer is stored in the header released below.
    if (!pose->m_X.IsNull())
        allocator.Deallocate(pose->m_X.Get());
    allocator.Deallocate(pose);
}

void CopyPose(const SkeletonPose& source, SkeletonPose& destination)
{
    const uint32_t count = source.m_Count < destination.m_Count ? source.m_Count : destination.m_Count;
    if (count != 0)
        std::memcpy(destination.m_X.Get(), source.m_X.Get(), count * sizeof(xform));
}

void ScatterPose(const SkeletonPose& source, SkeletonPose& destination, uint32_t n, const int32_t* map)
{
    const xform* from = source.m_X.Get();
    xform* to = destination.m_X.Get();
    for (uint32_t i = 0; i < n; ++i) {
        const int32_t target = map[i];
        // With a destination of 2 nodes and map {2, -1, 0}, source 0 and 1 are dropped and source
        // 2 lands in element 0. The source is not bounded here, so n must not exceed its count.
        if (target >= 0 && uint32_t(target) < destination.m_Count)
            to[target] = from[i];
    }
}

int32_t FindNodeById(const Skeleton& skeleton, uint32_t id)
{
    const uint32_t* ids = skeleton.m_ID.Get();
    for (uint32_t i = 0; i < skeleton.m_NodeCount; ++i)
        if (ids[i] == id)
            return int32_t(i);
    return -1;
}

void MapNodeIndices(int32_t* map, const Skeleton& a, const Skeleton& b)
{
    // Each node of a costs a linear search of b, and map needs room for a's node count.
    const uint32_t* ids = a.m_ID.Get();
    for (uint32_t i = 0; i < a.m_NodeCount; ++i)
        map[i] = FindNodeById(b, ids[i]);
}

void InvertNodeIndexMap(int32_t* reverse, const int32_t* map, const Skeleton& a, const Skeleton& b)
{
    for (uint32_t i = 0; i < b.m_NodeCount; ++i)
        reverse[i] = -1;
    for (uint32_t i = 0; i < a.m_NodeCount; ++i)
        if (map[i] != -1)
            reverse[map[i]] = int32_t(i);
}

namespace {

template <class... Args>
void Refuse(const char* format, Args... args)
{
    // snprintf cuts longer messages to 159 characters plus the terminator.
    char message[160];
    std::snprintf(message, sizeof(message), format, args...);
    ErrorString(message);
}

} // namespace

bool ValidateSkeleton(const Skeleton& skeleton)
{
    if (skeleton.m_NodeCount != 0 && (skeleton.m_Node.IsNull() || skeleton.m_ID.IsNull())) {
        Refuse("Skeleton has %u nodes but no node or identifier array", skeleton.m_NodeCount);
        return false;
    }
    if (skeleton.m_AxesCount != 0 && skeleton.m_AxesArray.IsNull()) {
        Refuse("Skeleton has %u joint axes but no axes array", skeleton.m_AxesCount);
        return false;
    }
    const Node* nodes = skeleton.m_Node.Get();
    for (uint32_t i = 0; i < skeleton.m_NodeCount; ++i) {
        const int32_t parent = nodes[i].m_ParentId;
        // Requiring parent < i also rules out cycles: node 3 may name 0, 1 or 2, but not itself or
        // node 4. A single pass in index order therefore meets each parent before its children.
        const bool parentValid = i == 0 ? parent == -1 : parent >= 0 && uint32_t(parent) < i;
        if (!parentValid) {
            Refuse("Skeleton node %u has parent %d, which is not a node before it", i, parent);
            return false;
        }
        const int32_t axes = nodes[i].m_AxesId;
        if (axes < -1 || (axes >= 0 && uint32_t(axes) >= skeleton.m_AxesCount)) {
            Refuse("Skeleton node %u has axes %d of %u", i, axes, skeleton.m_AxesCount);
            return false;
        }
    }
    return true;
}
