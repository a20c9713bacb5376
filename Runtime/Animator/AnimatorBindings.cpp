/*
 * Connects an animator's evaluated values to the scene: it hashes the hierarchy's paths, matches
 * them to the clips' binding keys and the avatar's skeleton, and fills records with the transforms
 * and components found. BuildAnimatorGenericBindings does the main work, from collecting paths
 * through choosing keys and allocating to watching targets and reading defaults. The avatar's own
 * transforms are bound separately, by skeleton node or as the root's direct children. Numbering
 * rests on one shared rule: a transform key takes the next slot of its kind whether or not a
 * target was found. Records watch their targets for deletion, so they must be destroyed through
 * the matching Destroy function, with the allocator that made them.
 */
#include "Runtime/Animator/AnimatorBindings.h"

#include "Runtime/Animation/ClipSampling.h"
#include "Runtime/Animator/AnimationSetBindings.h"
#include "Runtime/Animator/AvatarConstant.h"
#include "Runtime/Animator/ControllerConstant.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using plenwick::memory::Allocator;
using plenwick::memory::NewRecordArray;

namespace {
// A path register before any name has been added. Path hashes are the register's complement, so
// the root itself hashes to ~0xFFFFFFFF = 0.
const uint32_t kRootRegister = 0xFFFFFFFFu;
/// Change flags of a bound position or rotation, and of a bound scale.
const uint32_t kPositionRotationChanged = ChangePosition | ChangeRotation;
// A bound scale also reports position and rotation as changed, so one scale key is enough to raise
// all three flags.
const uint32_t kScaleChanged = ChangePosition | ChangeRotation | ChangeScale;
/// A constant transform value differs from the scene's from this much on.
const float kConstantPoseTolerance = 1e-5f;

// Returns the memory without running a destructor, so anything a record points to has to be freed
// before it.
template <class T>
void Free(T* record, Allocator& allocator)
{
    if (record != nullptr)
        allocator.Deallocate(record);
}

const Skeleton* AvatarSkeleton(const AvatarConstant& avatar)
{
    return avatar.m_AvatarSkeleton.Get();
}

// Gives the node with the path's hash, or its place in the avatar's name array, depending on the
// mode. The array is searched from the front, so the first of equal hashes wins; -1 means that the
// avatar does not know the path.
int32_t SkeletonIndexOf(uint32_t pathHash, const AvatarConstant& avatar, HierarchySkeletonMode mode)
{
    if (mode == kSkeletonIndexByNode)
    {
        const Skeleton* skeleton = AvatarSkeleton(avatar);
        return skeleton != nullptr ? FindNodeById(*skeleton, pathHash) : -1;
    }
    const BlobArray<uint32_t>& names = avatar.m_SkeletonNameIDArray;
    for (uint32_t i = 0; i < names.count; ++i)
        if (names[i] == pathHash)
            return int32_t(i);
    return -1;
}

// One object can be the target of many bindings, such as several float curves on one component.
// The check keeps it to one callback per record, and two records watching the same object each
// keep their own.
void Watch(Object* target, ObjectEventCallback callback, void* record)
{
    if (target != nullptr && !target->HasEventCallback(callback, record))
        target->AddEventCallback(callback, record);
}

void Unwatch(Object* target, ObjectEventCallback callback, void* record)
{
    if (target != nullptr)
        target->RemoveEventCallback(callback, record);
}

// Clears the pointers to a dying transform and leaves the counts alone, since the entries are
// addressed by node index. The whole array is searched because one callback stands for every use
// of the object in this record.
void OnAvatarTargetEvent(void* userData, Object* object, int eventCode)
{
    if (eventCode != kObjectWillBeDeletedEvent)
        return;
    AvatarTransformBindings& bindings = *static_cast<AvatarTransformBindings*>(userData);
    for (uint32_t i = 0; i < bindings.nodeCount; ++i)
        if (static_cast<Object*>(bindings.nodeTransforms[i]) == object)
            bindings.nodeTransforms[i] = nullptr;
    for (uint32_t i = 0; i < bindings.exposedCount; ++i)
        if (static_cast<Object*>(bindings.exposedTransforms[i].transform) == object)
            bindings.exposedTransforms[i].transform = nullptr;
}

void OnGenericTargetEvent(void* userData, Object* object, int eventCode)
{
    if (eventCode != kObjectWillBeDeletedEvent)
        return;
    AnimatorGenericBindings& bindings = *static_cast<AnimatorGenericBindings*>(userData);
    // A transform binding keeps its kind: the value slots of the bindings after it stay where they are.
    for (uint32_t i = 0; i < bindings.transformCount; ++i)
        if (bindings.transformBindings[i].target == object)
            bindings.transformBindings[i].target = nullptr;
    // A float or int binding's index is also its value slot, so the entry is reset in place rather
    // than removed. The fresh record drops the kind along with the target.
    for (uint32_t i = 0; i < bindings.floatCount; ++i)
        if (bindings.floatBindings[i].target == object)
            bindings.floatBindings[i] = GenericBoundValue();
    for (uint32_t i = 0; i < bindings.intCount; ++i)
        if (bindings.intBindings[i].target == object)
            bindings.intBindings[i] = GenericBoundValue();
}

void WatchAvatarTargets(AvatarTransformBindings& bindings)
{
    for (uint32_t i = 0; i < bindings.nodeCount; ++i)
        Watch(bindings.nodeTransforms[i], OnAvatarTargetEvent, &bindings);
    for (uint32_t i = 0; i < bindings.exposedCount; ++i)
        Watch(bindings.exposedTransforms[i].transform, OnAvatarTargetEvent, &bindings);
}

/// The hierarchy's entries by path hash; the first entry of a hash is found first.
class PathIndex {
public:
    // Keeps a reference to the entries, and Find returns pointers into them, so the list must
    // outlive the index and must not grow while it is in use.
    explicit PathIndex(const HierarchyPaths& entries) : m_Entries(entries)
    {
        m_Sorted.reserve(entries.size());
        for (size_t i = 0; i < entries.size(); ++i)
            m_Sorted.push_back(std::make_pair(entries[i].pathHash, i));
        // Stability keeps equal hashes in hierarchy order. Entries hashing to 7, 3, 7 sort to
        // (3,1), (7,0), (7,2), and Find(7) lands on (7,0), the first of them.
        std::stable_sort(m_Sorted.begin(), m_Sorted.end(),
                         [](const std::pair<uint32_t, size_t>& a, const std::pair<uint32_t, size_t>& b) {
                             return a.first < b.first;
                         });
    }
    /// Null when no transform has the path.
    const HierarchyPathEntry* Find(uint32_t pathHash) const
    {
        auto found = std::lower_bound(
            m_Sorted.begin(), m_Sorted.end(), pathHash,
            [](const std::pair<uint32_t, size_t>& entry, uint32_t hash) { return entry.first < hash; });
        return found != m_Sorted.end() && found->first == pathHash ? &m_Entries[found->second] : nullptr;
    }
    /// The first entry with the skeleton index; null for -1 or none.
    const HierarchyPathEntry* FindBySkeletonIndex(int32_t index) const
    {
        // Transforms outside the skeleton carry -1 themselves. Without this test a failed node
        // lookup would match the first of them and bind to an unrelated transform.
        if (index < 0)
            return nullptr;
        for (const HierarchyPathEntry& entry : m_Entries)
            if (entry.skeletonIndex == index)
                return &entry;
        return nullptr;
    }

private:
    const HierarchyPaths& m_Entries;
    std::vector<std::pair<uint32_t, size_t>> m_Sorted;
};

// The number of floats a key takes up in the packed constant values: four for a quaternion, three
// for a vector.
uint32_t ComponentsOf(uint32_t kind)
{
    return kind == kBindRotation ? 4 : 3;
}

/// The scene's current value of a transform key: the transform's local channel, or the node's
/// default pose without a hierarchy. False when the key has neither.
bool CurrentTransformValue(const TransformBindingKey& key, Transform* transform, const AvatarConstant& avatar,
                           bool hasTransformHierarchy, float out[4])
{
    if (hasTransformHierarchy)
    {
        // The key's path was not found in the hierarchy, so there is nothing to compare with.
        if (transform == nullptr)
            return false;
        if (key.kind == kBindRotation)
        {
            const Quaternionf& q = transform->GetLocalRotation();
            out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
            return true;
        }
        const Vector3f& v = key.kind == kBindPosition ? transform->GetLocalPosition() : transform->GetLocalScale();
        // The fourth float is left untouched for vectors; the caller compares only as many
        // components as the kind has.
        out[0] = v.x, out[1] = v.y, out[2] = v.z;
        return true;
    }
    const Skeleton* skeleton = AvatarSkeleton(avatar);
    const SkeletonPose* pose = avatar.m_AvatarSkeletonPose.Get();
    const int32_t node = skeleton != nullptr ? FindNodeById(*skeleton, key.path) : -1;
    // The pose may hold fewer nodes than the skeleton, so the index is checked against the pose's
    // own count as well.
    if (node < 0 || pose == nullptr || uint32_t(node) >= pose->m_Count)
        return false;
    const xform& x = pose->m_X.Get()[node];
    const Float4& v = key.kind == kBindPosition ? x.t : key.kind == kBindRotation ? x.q : x.s;
    out[0] = v.x, out[1] = v.y, out[2] = v.z, out[3] = v.w;
    return true;
}

/// The number of transform keys to bind: the varying ones, and the constant ones up to the last
/// whose constant differs from what the scene holds.
uint32_t CountBoundTransformKeys(const AnimationSetBindings& clipBindings, Transform* const* keyTransforms,
                                 const AvatarConstant& avatar, bool hasTransformHierarchy)
{
    // Varying keys come first and are always bound. With 2 varying keys followed by a constant
    // position, rotation and scale, the constants start at offsets 0, 3 and 7. If only the
    // rotation, key 3, differs from the scene, the count becomes 4: the equal position before it
    // is bound too and the scale is dropped. If none differs it stays 2.
    uint32_t count = clipBindings.varyingTransformCount;
    uint32_t offset = 0;
    for (uint32_t i = clipBindings.varyingTransformCount; i < clipBindings.transformCount; ++i)
    {
        const TransformBindingKey& key = clipBindings.transformKeys[i];
        const uint32_t components = ComponentsOf(key.kind);
        float current[4] = {0, 0, 0, 0};
        // A key whose constants would run past the array, or whose current value cannot be read,
        // does not raise the count.
        if (offset + components <= clipBindings.constantValueCount &&
            CurrentTransformValue(key, keyTransforms[i], avatar, hasTransformHierarchy, current))
            for (uint32_t c = 0; c < components; ++c)
                if (std::fabs(current[c] - clipBindings.constantValues[offset + c]) >= kConstantPoseTolerance)
                    count = i + 1;
        // Advances for skipped keys as well; otherwise each later key would be compared with the
        // wrong constants.
        offset += components;
    }
    return count;
}

/// 1 when the first entry of the layer's skeleton mask on the root-motion node's path lets it
/// through; 0 for an empty mask.
uint8_t LayerRootBoneFlag(const LayerConstant* layer, uint32_t rootMotionPath)
{
    const SkeletonMask* mask = layer != nullptr ? layer->m_SkeletonMask.Get() : nullptr;
    if (mask == nullptr)
        return 0;
    // Only the first entry with the path decides. A weight of 0 there gives 0 even if a later
    // entry with the same hash has a positive weight.
    for (uint32_t i = 0; i < mask->m_Data.count; ++i)
        if (mask->m_Data[i].m_PathHash == rootMotionPath)
            return mask->m_Data[i].m_Weight > 0.0f ? 1 : 0;
    return 0;
}

// Turns the avatar's root-motion bone index into the path hash that the layer masks are keyed by.
// An index outside the skeleton gives 0.
uint32_t RootMotionPath(const AvatarConstant& avatar)
{
    const Skeleton* skeleton = AvatarSkeleton(avatar);
    const int32_t bone = avatar.m_RootMotionBoneIndex;
    if (skeleton == nullptr || bone < 0 || uint32_t(bone) >= skeleton->m_NodeCount)
        return 0;
    return skeleton->m_ID.Get()[bone];
}

void DestroyBindingSet(AnimatorBindingSet* set, Allocator& allocator)
{
    if (set == nullptr)
        return;
    // Takes a set that was only partly filled, which is why the inner map is tested before its
    // nodes are reached. The nodes go before the map that holds their pointer. The avatar and
    // controller are only referenced and are not freed here.
    Free(set->layerRootBoneFlags, allocator);
    if (set->skeletonValueMap != nullptr)
        Free(set->skeletonValueMap->nodes, allocator);
    Free(set->skeletonValueMap, allocator);
    DestroyValueArray(set->defaultValues, allocator);
    DestroyValueArrayConstant(set->valueConstant, allocator);
    allocator.Deallocate(set);
}

/// The binding set for the first `valueCount` values of the clip bindings' layout; false when an
/// allocation failed (what was made stays in the set for its destroy).
bool FillBindingSet(AnimatorBindingSet& set, const AnimationSetBindings& clipBindings, uint32_t valueCount,
                    const AvatarConstant& avatar, const ControllerConstant& controller, Allocator& allocator)
{
    // Plain pointers to records owned elsewhere: the avatar and controller constants have to
    // outlive this set.
    set.avatar = &avatar;
    set.controller = &controller;
    set.animationSet = clipBindings.animationSet;
    const ValueArrayConstant* layout = clipBindings.animationSet->valueConstant;
    // Clips without a value layout get an empty one, so the default values can be created the same
    // way in both cases; valueCount plays no part then.
    set.valueConstant = layout != nullptr ? CloneValueArrayConstant(*layout, valueCount, allocator)
                                          : CreateValueArrayConstant(kFloatValueType, 0, allocator);
    if (set.valueConstant == nullptr)
        return false;
    if ((set.defaultValues = CreateValueArray(*set.valueConstant, allocator)) == nullptr)
        return false;
    // The map exists only when the avatar has a skeleton. ReadDefaultValues relies on this when it
    // takes a non-null map as proof of one.
    if (const Skeleton* skeleton = AvatarSkeleton(avatar))
    {
        if ((set.skeletonValueMap = NewRecordArray<SkeletonNodeValueMap>(allocator, 1)) == nullptr)
            return false;
        set.skeletonValueMap->nodeCount = skeleton->m_NodeCount;
        if (!NewRecordArray(allocator, skeleton->m_NodeCount, set.skeletonValueMap->nodes))
            return false;
    }
    const uint32_t layers = controller.m_LayerArray.count;
    if (!NewRecordArray(allocator, layers, set.layerRootBoneFlags))
        return false;
    const uint32_t rootMotionPath = RootMotionPath(avatar);
    for (uint32_t l = 0; l < layers; ++l)
        set.layerRootBoneFlags[l] = LayerRootBoneFlag(controller.m_LayerArray[l].Get(), rootMotionPath);
    return true;
}

/// Numbers the bound transform keys per kind and gives each key's skeleton node its slot.
void AssignNodeValueIndices(const AnimationSetBindings& clipBindings, uint32_t boundKeys,
                            const HierarchyPathEntry* const* keyEntries, const AvatarConstant& avatar,
                            bool hasTransformHierarchy, SkeletonNodeValueMap& map)
{
    const Skeleton* skeleton = AvatarSkeleton(avatar);
    int32_t ordinals[4] = {0, 0, 0, 0};
    for (uint32_t i = 0; i < boundKeys; ++i)
    {
        const TransformBindingKey& key = clipBindings.transformKeys[i];
        if (key.kind < kBindPosition || key.kind > kBindScale)
            continue;
        // The slot is taken before the node is looked up. For position A, rotation A, position B
        // the ordinals are 0, 0, 1, and B keeps position slot 1 even if A is not in the skeleton.
        // Counting only the found nodes would shift every later value.
        const int32_t ordinal = ordinals[key.kind]++;
        int32_t node = -1;
        if (hasTransformHierarchy)
            node = keyEntries[i] != nullptr ? keyEntries[i]->skeletonIndex : -1;
        else if (skeleton != nullptr)
            node = FindNodeById(*skeleton, key.path);
        // The key keeps its slot in the value array, but no skeleton node refers to it.
        if (node < 0 || uint32_t(node) >= map.nodeCount)
            continue;
        SkeletonNodeValueIndices& slots = map.nodes[node];
        (key.kind == kBindPosition ? slots.position : key.kind == kBindRotation ? slots.rotation : slots.scale) = ordinal;
    }
}

// Fills the values that stand in where no clip writes: first the transforms or the avatar's pose,
// then the bound floats and ints, and last the controller's parameters, which win wherever they
// share a slot with a bound value.
void ReadDefaultValues(AnimatorGenericBindings& bindings, const AnimationSetBindings& clipBindings,
                       const AvatarConstant& avatar, const ControllerConstant& controller, bool hasTransformHierarchy)
{
    AnimatorBindingSet& set = *bindings.bindingSet;
    ValueArray& values = *set.defaultValues;
    if (hasTransformHierarchy)
    {
        uint32_t ordinals[4] = {0, 0, 0, 0};
        for (uint32_t i = 0; i < bindings.transformCount; ++i)
        {
            const GenericBoundValue& bound = bindings.transformBindings[i];
            const uint32_t kind = uint32_t(bound.kind);
            if (kind < kBindPosition || kind > kBindScale)
                continue;
            // Counted before the target is tested, so the slots agree with those given by
            // AssignNodeValueIndices and by the root indices.
            const uint32_t ordinal = ordinals[kind]++;
            const Transform* transform = static_cast<const Transform*>(bound.target);
            if (transform == nullptr)
                continue;
            // The count checks keep a key that has no room in the value array from writing past
            // its end.
            if (kind == kBindPosition && ordinal < values.m_PositionCount)
            {
                const Vector3f& p = transform->GetLocalPosition();
                values.m_PositionValues.Get()[ordinal] = Float4{p.x, p.y, p.z, 0.0f};
            }
            else if (kind == kBindRotation && ordinal < values.m_QuaternionCount)
            {
                const Quaternionf& q = transform->GetLocalRotation();
                values.m_QuaternionValues.Get()[ordinal] = Float4{q.x, q.y, q.z, q.w};
            }
            else if (kind == kBindScale && ordinal < values.m_ScaleCount)
            {
                const Vector3f& s = transform->GetLocalScale();
                values.m_ScaleValues.Get()[ordinal] = Float4{s.x, s.y, s.z, 0.0f};
            }
        }
    }
    else if (set.skeletonValueMap != nullptr && avatar.m_AvatarSkeletonPose.Get() != nullptr)
    {
        // Without a hierarchy there are no transforms to read, so the avatar's default pose is
        // spread over the slots through the node map. The map must already be filled at this
        // point.
        CopyPoseToValueArray(*AvatarSkeleton(avatar), *avatar.m_AvatarSkeletonPose, *set.skeletonValueMap, values);
    }
    // Unbound entries are skipped, so their slots keep what the value array was created with.
    for (uint32_t i = 0; i < bindings.floatCount && i < values.m_FloatCount; ++i)
        if (bindings.floatBindings[i].kind != kGenericUnbound)
            values.m_FloatValues.Get()[i] = bindings.floatBindings[i].GetFloat();
    // Int bindings are read as object references, and the reference is stored in the int slot.
    for (uint32_t i = 0; i < bindings.intCount && i < values.m_IntCount; ++i)
        if (bindings.intBindings[i].kind != kGenericUnbound)
            values.m_IntValues.Get()[i] = bindings.intBindings[i].GetObjectReference();
    const ValueArrayConstant* parameters = controller.m_Values.Get();
    const ValueArray* parameterDefaults = controller.m_DefaultValues.Get();
    const int32_t* parameterMap = clipBindings.animationSet->parameterValueIndices;
    // Runs last so that a parameter's default replaces the scene value read into the same slot
    // above.
    if (parameters != nullptr && parameterDefaults != nullptr && parameterMap != nullptr)
        CopyValuesByReverseBinding(*parameters, *parameterDefaults, *set.valueConstant, values, parameterMap);
}
} // namespace

void CollectHierarchyPaths(Transform& transform, uint32_t runningRegister, HierarchyPaths& entries,
                           const AvatarConstant& avatar, HierarchySkeletonMode mode)
{
    // Depth first without recursion: the stack holds the transforms still to visit, each with its
    // register, the next child on top.
    dynamic_array<std::pair<Transform*, uint32_t>> pending(kMemTempAlloc);
    pending.push_back(std::make_pair(&transform, runningRegister));
    while (!pending.empty())
    {
        const std::pair<Transform*, uint32_t> visit = pending.back();
        pending.pop_back();
        HierarchyPathEntry entry;
        // The stack carries the raw register, because a child's name can only be appended to that;
        // the complement is taken just for the stored hash. The starting register 0xFFFFFFFF gives
        // the first entry the hash 0.
        entry.pathHash = ~visit.second;
        entry.transform = visit.first;
        entry.skeletonIndex = SkeletonIndexOf(entry.pathHash, avatar, mode);
        entries.push_back(entry);
        // Children are pushed last to first, so the first child is popped next and entries come
        // out parent first, in sibling order. That order decides which of two siblings with the
        // same name is found by path.
        for (int i = visit.first->GetChildCount() - 1; i >= 0; --i)
            if (Transform* child = visit.first->GetChild(i))
                pending.push_back(std::make_pair(child, AppendPathHash(visit.second, child->GetName())));
    }
}

AvatarTransformBindings* BuildAvatarTransformBindings(Transform& root, const AvatarConstant& avatar,
                                                      Allocator& allocator)
{
    AvatarTransformBindings* bindings = NewRecordArray<AvatarTransformBindings>(allocator, 1);
    if (bindings == nullptr)
        return nullptr;
    const Skeleton* skeleton = AvatarSkeleton(avatar);
    bindings->nodeCount = skeleton != nullptr ? skeleton->m_NodeCount : 0;
    if (!NewRecordArray(allocator, bindings->nodeCount, bindings->nodeTransforms))
    {
        allocator.Deallocate(bindings);
        return nullptr;
    }
    // Only human avatars bind nodes here. For others the record keeps its node count, but no
    // hierarchy is walked and nothing is watched.
    if (bindings->nodeCount == 0 || !AvatarConstantIsHuman(avatar))
        return bindings;

    HierarchyPaths entries(kMemTempAlloc);
    CollectHierarchyPaths(root, kRootRegister, entries, avatar, kSkeletonIndexByNode);
    // The human bones are needed, and the ancestors of the first one up to the avatar's root.
    std::vector<uint8_t> needed(bindings->nodeCount, 0);
    const BlobArray<int32_t>& humanNodes = avatar.m_HumanSkeletonIndexArray;
    const Node* nodes = skeleton->m_Node.Get();
    for (uint32_t k = 0; k < humanNodes.count; ++k)
    {
        int32_t node = humanNodes[k];
        if (node < 0 || uint32_t(node) >= bindings->nodeCount)
            continue;
        needed[size_t(node)] = 1;
        // With nodes 0 root, 1 armature, 2 hips, 3 spine, each the child of the one before, and
        // human bones {2, 3}, the first pass marks 2 and then climbs to 1 and 0; the second marks
        // only 3. `node` is reused for the climb, so its own mark has to be set first.
        if (k == 0)
            for (node = nodes[node].m_ParentId; node >= 0 && uint32_t(node) < bindings->nodeCount;
                 node = nodes[node].m_ParentId)
                needed[size_t(node)] = 1;
    }
    for (const HierarchyPathEntry& entry : entries)
    {
        const int32_t node = entry.skeletonIndex;
        // The first transform found for a node keeps it; a later one with the same path is
        // ignored. Both arrays can be indexed by `node` because they are sized by the skeleton
        // that the index was looked up in.
        if (node < 0 || needed[size_t(node)] == 0 || bindings->nodeTransforms[node] != nullptr)
            continue;
        bindings->nodeTransforms[node] = entry.transform;
        // Set only when a transform is bound, so a human avatar whose bones are absent from the
        // hierarchy does not gain these flags here.
        bindings->changedFlags = kPositionRotationChanged;
    }
    WatchAvatarTargets(*bindings);
    return bindings;
}

AvatarTransformBindings* BuildExposedTransformBindings(Transform& root, const AvatarConstant& avatar,
                                                       Allocator& allocator)
{
    HierarchyPaths entries(kMemTempAlloc);
    CollectHierarchyPaths(root, kRootRegister, entries, avatar, kSkeletonIndexByName);
    const Skeleton* skeleton = AvatarSkeleton(avatar);
    std::vector<ExposedTransform> exposed;
    for (const HierarchyPathEntry& entry : entries)
    {
        // The walk covers the whole hierarchy, but only direct children of the root are kept,
        // which also leaves out the root's own entry.
        if (entry.transform->GetParent() != &root)
            continue;
        ExposedTransform record;
        record.transform = entry.transform;
        record.skeletonIndex = entry.skeletonIndex;
        // Both indices start out equal. skeletonIndex goes on naming the transform's own entry,
        // while poseIndex, the node it is posed from, may be moved below.
        record.poseIndex = entry.skeletonIndex;
        // A skinned mesh below an exposed transform is posed by its root bone's node.
        GameObject* gameObject = entry.transform->GetGameObject();
        SkinnedMeshRenderer* skin = gameObject != nullptr ? gameObject->QueryComponent<SkinnedMeshRenderer>() : nullptr;
        Mesh* mesh = skin != nullptr ? static_cast<Mesh*>(skin->GetMesh()) : nullptr;
        if (mesh != nullptr && mesh->GetRootBoneNameHash() != 0 && skeleton != nullptr)
        {
            const int32_t bone = FindNodeById(*skeleton, mesh->GetRootBoneNameHash());
            // A root bone the skeleton does not know leaves poseIndex at the transform's own
            // entry.
            if (bone != -1)
                record.poseIndex = bone;
        }
        // Decided after the skin lookup on purpose: a transform whose name the avatar does not
        // know has skeletonIndex -1, yet it is kept when its mesh's root bone resolves to a node.
        // It is dropped only when both lookups fail.
        if (record.poseIndex != -1)
            exposed.push_back(record);
    }
    AvatarTransformBindings* bindings = NewRecordArray<AvatarTransformBindings>(allocator, 1);
    if (bindings == nullptr)
        return nullptr;
    bindings->exposedCount = uint32_t(exposed.size());
    if (!NewRecordArray(allocator, bindings->exposedCount, bindings->exposedTransforms))
    {
        allocator.Deallocate(bindings);
        return nullptr;
    }
    std::copy(exposed.begin(), exposed.end(), bindings->exposedTransforms);
    WatchAvatarTargets(*bindings);
    return bindings;
}

void DestroyAvatarTransformBindings(AvatarTransformBindings* bindings, Allocator& allocator)
{
    if (bindings == nullptr)
        return;
    // Callbacks are removed before the memory goes, because they carry this record as user data.
    // Targets deleted earlier were already set to null by OnAvatarTargetEvent and are passed over.
    for (uint32_t i = 0; i < bindings->nodeCount; ++i)
        Unwatch(bindings->nodeTransforms[i], OnAvatarTargetEvent, bindings);
    for (uint32_t i = 0; i < bindings->exposedCount; ++i)
        Unwatch(bindings->exposedTransforms[i].transform, OnAvatarTargetEvent, bindings);
    Free(bindings->exposedTransforms, allocator);
    Free(bindings->nodeTransforms, allocator);
    allocator.Deallocate(bindings);
}

AnimatorGenericBindings* BuildAnimatorGenericBindings(const AnimationSetBindings& clipBindings, Transform& root,
                                                      const AvatarConstant& avatar,
                                                      const ControllerConstant& controller,
                                                      bool allowConstantOptimization, Allocator& allocator,
                                                      bool hasTransformHierarchy)
{
    // Without an animation set there is neither a value layout nor a parameter map to bind to.
    if (clipBindings.animationSet == nullptr)
        return nullptr;
    HierarchyPaths entries(kMemTempAlloc);
    CollectHierarchyPaths(root, kRootRegister, entries, avatar,
                          hasTransformHierarchy ? kSkeletonIndexByNode : kSkeletonIndexByName);
    // Holds on to `entries`, as do the keyEntries pointers below, so the list is not touched again
    // after this line.
    const PathIndex paths(entries);

    const uint32_t keyCount = clipBindings.transformCount;
    std::vector<const HierarchyPathEntry*> keyEntries(keyCount, nullptr);
    std::vector<Transform*> keyTransforms(keyCount, nullptr);
    // Without a hierarchy the key entries and transforms stay null, and the later steps find their
    // nodes through the skeleton instead.
    if (hasTransformHierarchy)
        for (uint32_t i = 0; i < keyCount; ++i)
            if ((keyEntries[i] = paths.Find(clipBindings.transformKeys[i].path)) != nullptr)
                keyTransforms[i] = keyEntries[i]->transform;
    const uint32_t boundKeys = allowConstantOptimization
                                   ? CountBoundTransformKeys(clipBindings, keyTransforms.data(), avatar,
                                                             hasTransformHierarchy)
                                   : keyCount;

    AnimatorGenericBindings* bindings = NewRecordArray<AnimatorGenericBindings>(allocator, 1);
    if (bindings == nullptr)
        return nullptr;
    // Also true when the clips have no constant transform keys at all, as long as the optimisation
    // is allowed.
    bindings->allConstantsSkipped = allowConstantOptimization && boundKeys == clipBindings.varyingTransformCount;
    // Without a hierarchy no transform bindings are made, but boundKeys keeps its value: the size
    // of the value layout and the node map still depend on it.
    bindings->transformCount = hasTransformHierarchy ? boundKeys : 0;
    bindings->floatCount = clipBindings.floatCount;
    bindings->intCount = clipBindings.intCount;
    const uint32_t layoutCount = clipBindings.animationSet->valueConstant != nullptr
                                     ? clipBindings.animationSet->valueConstant->m_ValueArray.count
                                     : 0;
    // The chain stops at the first failed allocation. For the layout size, 10 values with 5
    // transform keys of which 4 are bound give 10 - (5 - 4) = 9, so dropped constant keys take up
    // no value slots.
    bool made = NewRecordArray(allocator, bindings->transformCount, bindings->transformBindings) &&
                NewRecordArray(allocator, bindings->floatCount, bindings->floatBindings) &&
                NewRecordArray(allocator, bindings->intCount, bindings->intBindings) &&
                (bindings->bindingSet = NewRecordArray<AnimatorBindingSet>(allocator, 1)) != nullptr &&
                FillBindingSet(*bindings->bindingSet, clipBindings, layoutCount - (keyCount - boundKeys), avatar,
                               controller, allocator);
    if (!made)
    {
        DestroyAnimatorGenericBindings(bindings, allocator);
        return nullptr;
    }

    int32_t ordinals[4] = {0, 0, 0, 0};
    // Indexed by the key's kind; element 0 is only a placeholder, which the range check below
    // keeps from being used.
    int32_t* rootIndices[4] = {nullptr, &bindings->rootPositionIndex, &bindings->rootRotationIndex,
                               &bindings->rootScaleIndex};
    for (uint32_t i = 0; i < bindings->transformCount; ++i)
    {
        const uint32_t kind = clipBindings.transformKeys[i].kind;
        GenericBoundValue& bound = bindings->transformBindings[i];
        // Kind and slot are recorded even when the path has no transform, so the slots of the
        // bindings after it do not depend on what the scene contains.
        bound.kind = int32_t(kind);
        bound.target = keyTransforms[i];
        if (kind < kBindPosition || kind > kBindScale)
            continue;
        const int32_t ordinal = ordinals[kind]++;
        if (bound.target == nullptr)
            continue;
        bindings->changedFlags |= kind == kBindScale ? kScaleChanged : kPositionRotationChanged;
        // Records which slot of each kind drives the root itself. A root that is not animated
        // leaves its index at the record's initial value.
        if (keyTransforms[i] == &root)
            *rootIndices[kind] = ordinal;
    }

    AnimationBindingCache& cache = GetAnimationBindingCache();
    const Skeleton* skeleton = AvatarSkeleton(avatar);
    // Resolves a curve's path to a transform. Without a hierarchy the path is first turned into a
    // skeleton node, then into the transform entry carrying that node's index, so only paths the
    // skeleton knows can be reached.
    auto transformOf = [&](uint32_t path) -> Transform* {
        const HierarchyPathEntry* entry = nullptr;
        if (hasTransformHierarchy)
            entry = paths.Find(path);
        else if (skeleton != nullptr)
            entry = paths.FindBySkeletonIndex(FindNodeById(*skeleton, path));
        return entry != nullptr ? entry->transform : nullptr;
    };
    // A path without a transform leaves its binding unbound, and the entry still takes up its
    // slot.
    for (uint32_t i = 0; i < bindings->floatCount; ++i)
        if (Transform* transform = transformOf(clipBindings.floatKeys[i].path))
            cache.BindGeneric(clipBindings.floatKeys[i], *transform, bindings->floatBindings[i]);
    for (uint32_t i = 0; i < bindings->intCount; ++i)
        if (Transform* transform = transformOf(clipBindings.intKeys[i].path))
            cache.BindCustom(clipBindings.intKeys[i], *transform, bindings->intBindings[i]);

    if (bindings->bindingSet->skeletonValueMap != nullptr)
    {
        SkeletonNodeValueMap& map = *bindings->bindingSet->skeletonValueMap;
        for (uint32_t n = 0; n < map.nodeCount; ++n)
            map.nodes[n] = SkeletonNodeValueIndices();
        // Takes boundKeys rather than transformCount, which is 0 without a hierarchy although the
        // values of the bound keys still need their nodes.
        AssignNodeValueIndices(clipBindings, boundKeys, keyEntries.data(), avatar, hasTransformHierarchy, map);
    }

    // Watching starts once all targets are filled in. From here on the record's address is
    // registered with them, so it must be neither moved nor freed directly.
    for (uint32_t i = 0; i < bindings->transformCount; ++i)
        Watch(bindings->transformBindings[i].target, OnGenericTargetEvent, bindings);
    for (uint32_t i = 0; i < bindings->floatCount; ++i)
        Watch(bindings->floatBindings[i].target, OnGenericTargetEvent, bindings);
    for (uint32_t i = 0; i < bindings->intCount; ++i)
        Watch(bindings->intBindings[i].target, OnGenericTargetEvent, bindings);

    // Needs the targets, the node map and the value arrays, so it comes after all of them.
    ReadDefaultValues(*bindings, clipBindings, avatar, controller, hasTransformHierarchy);
    return bindings;
}

void DestroyAnimatorGenericBindings(AnimatorGenericBindings* bindings, Allocator& allocator)
{
    if (bindings == nullptr)
        return;
    // The counts are set before the arrays are allocated, so a half-built record can have a count
    // above 0 and a null array; the pointer test covers that case.
    for (uint32_t i = 0; i < bindings->transformCount && bindings->transformBindings != nullptr; ++i)
        Unwatch(bindings->transformBindings[i].target, OnGenericTargetEvent, bindings);
    for (uint32_t i = 0; i < bindings->floatCount && bindings->floatBindings != nullptr; ++i)
        Unwatch(bindings->floatBindings[i].target, OnGenericTargetEvent, bindings);
    for (uint32_t i = 0; i < bindings->intCount && bindings->intBindings != nullptr; ++i)
        Unwatch(bindings->intBindings[i].target, OnGenericTargetEvent, bindings);
    DestroyBindingSet(bindings->bindingSet, allocator);
    Free(bindings->intBindings, allocator);
    Free(bindings->floatBindings, allocator);
    Free(bindings->transformBindings, allocator);
    allocator.Deallocate(bindings);
}

void CopyPoseToValueArray(const Skeleton& skeleton, const SkeletonPose& pose, const SkeletonNodeValueMap& map,
                          ValueArray& values)
{
    // Bounded by the smallest of the three, so a pose or map shorter than the skeleton is not read
    // past its end.
    const uint32_t count = std::min(std::min(skeleton.m_NodeCount, pose.m_Count), map.nodeCount);
    const xform* x = pose.m_X.Get();
    for (uint32_t n = 0; n < count; ++n)
    {
        const SkeletonNodeValueIndices& slots = map.nodes[n];
        // A negative slot means that the channel has no bound value. If node 4 has position slot
        // 2, x[4].t goes to position value 2; values that no node refers to keep their content.
        if (slots.position >= 0 && uint32_t(slots.position) < values.m_PositionCount)
            values.m_PositionValues.Get()[slots.position] = x[n].t;
        if (slots.rotation >= 0 && uint32_t(slots.rotation) < values.m_QuaternionCount)
            values.m_QuaternionValues.Get()[slots.rotation] = x[n].q;
        if (slots.scale >= 0 && uint32_t(slots.scale) < values.m_ScaleCount)
            values.m_ScaleValues.Get()[slots.scale] = x[n].s;
    }
}
