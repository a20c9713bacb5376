// Instantiation: the copied island, the block-stream copy of each object and the remap of the
// references inside the island, then naming, placing and waking the copies.
#include "Runtime/Objects/Instantiate.h"

#include <algorithm>
#include <vector>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Transfer/BlockMemoryCacheWriter.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/ScriptComponentSupport.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformWalk.h"
#include "Runtime/Objects/AwakeQueue.h"
#include "Runtime/Transfer/BinaryReadTransfer.h"
#include "Runtime/Transfer/BinaryWriteTransfer.h"
#include "Runtime/Transfer/MemoryCacherReadBlocks.h"
#include "Runtime/Transfer/PPtrRemapTransfer.h"

namespace {

/// The label of the short-lived buffers of one instantiation.
const MemoryLabel kInstantiateLabel = kMemTempAlloc;
enum { kInitialWriterBlocks = 256 };

// Compares a pair with a bare ID, so a bisection needs no dummy pair, and the copy's ID has no
// part in the order.
bool LessBySource(const TempRemapTable::Pair& pair, int32_t source)
{
    return pair.first < source;
}

// "Rock" becomes "Rock(Clone)", and cloning that copy gives "Rock(Clone)(Clone)", since an
// existing suffix is not looked for.
void AppendCloneSuffix(Object& copy)
{
    EngineString name(copy.GetName());
    name += "(Clone)";
    copy.SetName(name.c_str());
}

} // namespace

TempRemapTable::TempRemapTable() : m_Pairs(kInstantiateLabel)
{
}

// The bisection lands on the first pair whose source is not less than the new one. With sources
// 10, 14 and 20, adding 14 lands on its own pair and is refused, while 16 lands on 20 and goes in
// before it. An insertion may move the array, so pointers from begin() do not survive a successful
// Add.
bool TempRemapTable::Add(int32_t source, int32_t copy)
{
    Pair* position = std::lower_bound(m_Pairs.begin(), m_Pairs.end(), source, LessBySource);
    if (position != m_Pairs.end() && position->first == source)
        return false;
    m_Pairs.insert(position, Pair(source, copy));
    return true;
}

int32_t TempRemapTable::Find(int32_t source) const
{
    const Pair* position = std::lower_bound(m_Pairs.begin(), m_Pairs.end(), source, LessBySource);
    if (position != m_Pairs.end() && position->first == source)
        return position->second;
    // 0 can stand for a miss because no registered object has that ID.
    return 0;
}

// With the single pair (100, -20), 100 becomes -20 while 104 stays 104, so a reference to
// something outside the island keeps pointing at the shared original. A null reference stays 0.
int32_t RemapFunctorTempRemapTable::GenerateInstanceID(int32_t oldInstanceID, uint32_t)
{
    const int32_t copy = m_Table.Find(oldInstanceID);
    return copy != 0 ? copy : oldInstanceID;
}

Object* ProduceCloneOf(Object& source)
{
    const int classID = source.GetClassID();
    Object* copy = Object::Produce(classID, 0, source.GetMemoryLabel(), kCreateObjectDefault);
    if (copy == nullptr)
    {
        const EngineString message = "Instantiate failed: the class " + Object::ClassIDToString(classID) + " cannot be produced.";
        ErrorString(message.c_str());
        return nullptr;
    }
    // The script is bound while the copy is still empty, before CloneObjectImpl runs any transfer
    // over it. Without script support or a script class the copy is returned unbound.
    if (Object::IsDerivedFromClassID(classID, kMonoBehaviourClassID))
    {
        if (ScriptComponentSupport* support = GetScriptComponentSupport())
        {
            Component& sourceComponent = static_cast<Component&>(source);
            if (ScriptClassHandle klass = support->GetScriptClass(sourceComponent))
                support->BindScript(static_cast<Component&>(*copy), klass);
        }
    }
    return copy;
}

namespace {
/// Copies the game object and its components; returns the copied Transform (null without one).
Transform* CloneGameObjectAndComponents(GameObject& gameObject, Transform* transform, TempRemapTable& table)
{
    GameObject* newGameObject = static_cast<GameObject*>(ProduceCloneOf(gameObject));
    if (newGameObject == nullptr)
        return nullptr;
    // Recording the pair is what lets references to the source game object be redirected later; an
    // object missing from the table is neither filled nor woken.
    table.Add(gameObject.GetInstanceID(), newGameObject->GetInstanceID());

    const int count = gameObject.GetComponentCount();
    for (int i = 0; i < count; ++i)
    {
        Component* component = gameObject.GetComponentPtrAtIndex(i);
        if (component == nullptr)
            continue;
        Component* copy = static_cast<Component*>(ProduceCloneOf(*component));
        if (copy == nullptr)
            continue;
        // The copy only joins the component list here; waking waits until the whole island is
        // filled and remapped. A component that could not be produced is left out, so later copies
        // may sit at a lower index than their sources.
        newGameObject->AppendComponentNoAwake(copy);
        table.Add(component->GetInstanceID(), copy->GetInstanceID());
    }

    // Null here does not mean failure: the game object and its components have been copied and are
    // in the table.
    if (transform == nullptr)
        return nullptr;
    return static_cast<Transform*>(newGameObject->QueryComponentExactClass(Transform::kClassID));
}
} // namespace

Transform* CloneGameObjectHierarchy(GameObject& gameObject, Transform* transform, TempRemapTable& table)
{
    Transform* rootCopy = CloneGameObjectAndComponents(gameObject, transform, table);
    if (rootCopy == nullptr || transform == nullptr)
        return rootCopy;
    // Depth first in child order, each copy attached as soon as it exists: attaching a leaf
    // walks nothing, so the copy costs the size of the hierarchy, not its depth squared.
    std::vector<Transform*> copyAtDepth(1, rootCopy);
    // copyAtDepth holds the copies on the path from the root to the current node. For A with
    // children B and D, and C below B, the path grows to A, B, C; at D, depth 1, the parent is
    // entry 0, and the resize to 2 drops C before D replaces B.
    WalkTransformHierarchy(
        *transform,
        [&table, &copyAtDepth](Transform& node, int depth) {
            if (depth == 0)
                return true;
            GameObject* childGameObject = node.GetGameObject();
            Transform* childCopy =
                childGameObject != nullptr ? CloneGameObjectAndComponents(*childGameObject, &node, table) : nullptr;
            // This depth has no copy to which the node's children could be attached.
            if (childCopy == nullptr)
                return false;
            childCopy->SetParent(copyAtDepth[size_t(depth) - 1], Transform::kDisableTransformMessage);
            copyAtDepth.resize(size_t(depth) + 1);
            copyAtDepth[size_t(depth)] = childCopy;
            return true;
        },
        [](Transform&, int) {});
    return rootCopy;
}

// A component brings its entire game object and subtree along, because a copy of it alone would
// have no game object to belong to. A component without a game object is copied alone. If nothing
// can be produced the table stays empty, which CloneObjectImpl turns into a null result.
void CollectAndProduceClonedIsland(Object& source, TempRemapTable& table)
{
    table.Reserve(TempRemapTable::kInitialCapacity);
    GameObject* gameObject = nullptr;
    if (source.IsDerivedFrom(GameObject::kClassID))
        gameObject = static_cast<GameObject*>(&source);
    else if (source.IsDerivedFrom(Component::kClassID))
        gameObject = static_cast<Component&>(source).GetGameObject();

    if (gameObject != nullptr)
    {
        CloneGameObjectHierarchy(*gameObject, gameObject->QueryTransform(), table);
        return;
    }
    if (Object* copy = ProduceCloneOf(source))
        table.Add(source.GetInstanceID(), copy->GetInstanceID());
}

// All copies exist before the first transfer, so one pass can redirect references in either
// direction, whatever the order of the pairs. The table should come in empty: pairs already in it
// would be transferred again. Nothing may be added to it during the loop, which walks the array by
// pointer.
Object* CloneObjectImpl(Object& source, TempRemapTable& table)
{
    CollectAndProduceClonedIsland(source, table);

    BlockMemoryCacheWriter writer(kInstantiateLabel);
    writer.ReserveBlocks(kInitialWriterBlocks);
    RemapFunctorTempRemapTable functor(table);
    PPtrRemapTransfer remap(kTransferCopyLiveObject, true);
    remap.SetGenerateIDFunctor(&functor);

    for (const TempRemapTable::Pair& pair : table)
    {
        Object* original = ResolveInstanceID(pair.first);
        Object* copy = ResolveInstanceID(pair.second);
        if (original == nullptr || copy == nullptr)
            continue;

        size_t length = 0;
        {
            BinaryWriteTransfer write(kTransferCopyLiveObject, kTargetPlatformRunning);
            write.SetCacheWriter(writer);
            original->TransferWrite(write);
            CacheStreamWriter& stream = write.GetCachedWriter();
            // This object's byte count becomes the limit for the reader below.
            length = stream.GetPosition();
            if (!stream.FinishWriting())
                ErrorString("Error while writing serialized data.");
        }
        {
            MemoryCacherReadBlocks reader(writer.GetBlocks(), length, BlockMemoryCacheWriter::kBlockSize);
            BinaryReadTransfer read(kTransferCopyLiveObject);
            CacheStreamReader& stream = read.GetCachedReader();
            stream.Init(reader, 0, length);
            copy->TransferRead(read);
            // A read ending at 124 when 120 bytes were written is logged, but the copy stays in
            // the table and is still remapped and woken.
            if (stream.End() > length || stream.IsOutOfBounds())
                ErrorString("Error while reading serialized data.");
        }
        // Must follow the read, which would otherwise overwrite redirected references with the
        // source's own.
        copy->TransferRemapPPtrs(remap);
    }

    // For a component source this is the component's copy, not the game object's. It is null if
    // that component failed, even when the rest of the island was copied.
    const int32_t copyID = table.Find(source.GetInstanceID());
    return copyID != 0 ? ResolveInstanceID(copyID) : nullptr;
}

// Everything is queued before anything wakes, so no wake-up code runs while the table is being
// walked.
void AwakeAndActivateClonedObjects(const TempRemapTable& table)
{
    AwakeQueue queue;
    queue.Init(kInstantiateLabel);
    queue.Reserve(table.size());
    for (const TempRemapTable::Pair& pair : table)
    {
        Object* copy = ResolveInstanceID(pair.second);
        if (copy == nullptr)
            continue;
        copy->SetHideFlags(0);
        queue.Add(*copy);
    }
    // Clones wake in table order, their script components by script execution order.
    queue.AwakeAllInExecutionOrder(kInstantiateOrCreateFromCodeAwakeFromLoad);
}

Object* Instantiate(Object& source)
{
    TempRemapTable table;
    Object* copy = CloneObjectImpl(source, table);
    if (copy != nullptr)
        AppendCloneSuffix(*copy);
    // Runs even when the result is null, since other objects of the island may have been copied
    // and still need waking.
    AwakeAndActivateClonedObjects(table);
    return copy;
}

// The caller keeps the table and must pass it to AwakeAndActivateClonedObjects, as
// InstantiateAtAndAwake does after the pose is set. An object with no Transform to place ignores
// the pose.
Object* InstantiateAt(Object& source, const Vector3f& position, const Quaternionf& rotation, TempRemapTable& table)
{
    Object* copy = CloneObjectImpl(source, table);
    if (copy == nullptr)
        return nullptr;
    Transform* root = nullptr;
    if (copy->IsDerivedFrom(Component::kClassID))
    {
        if (GameObject* gameObject = static_cast<Component*>(copy)->GetGameObject())
            root = gameObject->QueryTransform();
    }
    else if (copy->IsDerivedFrom(GameObject::kClassID))
        root = static_cast<GameObject*>(copy)->QueryTransform();

    AppendCloneSuffix(*copy);
    if (root != nullptr)
    {
        root->SetPosition(position);
        root->SetRotation(rotation);
    }
    return copy;
}

Object* InstantiateAtAndAwake(Object& source, const Vector3f& position, const Quaternionf& rotation)
{
    TempRemapTable table;
    Object* copy = InstantiateAt(source, position, rotation, table);
    AwakeAndActivateClonedObjects(table);
    return copy;
}
