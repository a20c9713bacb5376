// Transform's parent and child links: reparenting with its refusals and world-pose restore,
// sibling order, ancestry queries, path lookup below a transform and from the active game
// objects, and messages sent down a hierarchy.
#include "Runtime/Objects/Transform.h"

#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Objects/ActiveGameObjectLists.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TransformWalk.h"

namespace {
/// The canvas module's rectangle component.
/// Nested Find calls deeper than this give null.
const int kMaxFindDepth = 2000;

// Both hooks stay null until SetRectTransformReparentHooks installs them, and SetParent tests each
// one before calling it, so either may be missing.
RectTransformReparentHook s_BeforeReparent = nullptr;
RectTransformReparentHook s_AfterReparent = nullptr;
// Counts the Find calls now on the stack, including those reached through FindTransformByPath. It
// is shared by all transforms, so each increment needs its matching decrement.
int s_FindDepth = 0;

Component* FindRectTransform(GameObject* gameObject)
{
    return gameObject != nullptr ? gameObject->QueryComponentOfClass(kRectTransformClassID) : nullptr;
}

bool IsGameObjectDestroying(const Transform* transform)
{
    const GameObject* gameObject = transform != nullptr ? transform->GetGameObject() : nullptr;
    return gameObject != nullptr && gameObject->IsDestroying();
}

bool IsGameObjectActivating(const Transform* transform)
{
    const GameObject* gameObject = transform != nullptr ? transform->GetGameObject() : nullptr;
    return gameObject != nullptr && gameObject->IsActivating();
}

/// The length of the first segment of a path and the rest after its "/", or null.
size_t SplitFirstSegment(const char* path, const char*& rest)
{
    // "Arm/Hand" gives length 3 and rest "Hand". "Arm/" gives length 3 and an empty rest, which
    // Find answers with the transform it is called on, so a trailing slash changes nothing there.
    const char* slash = std::strchr(path, '/');
    rest = slash != nullptr ? slash + 1 : nullptr;
    return slash != nullptr ? size_t(slash - path) : std::strlen(path);
}

bool NameEqualsSegment(const char* name, const char* segment, size_t length)
{
    // The segment is not null-terminated at its end, so the lengths are compared first; "Arm" then
    // does not match the start of "Armor".
    return std::strlen(name) == length && std::memcmp(name, segment, length) == 0;
}

bool IsInActiveGameObject(const Transform* transform)
{
    GameObject* gameObject = transform != nullptr ? transform->GetGameObject() : nullptr;
    return gameObject != nullptr && gameObject->IsActive();
}
}

void SetRectTransformReparentHooks(RectTransformReparentHook beforeReparent, RectTransformReparentHook afterReparent)
{
    s_BeforeReparent = beforeReparent;
    s_AfterReparent = afterReparent;
}

// Returns false with nothing changed when the move is refused. Passing the current parent again is
// not refused: the transform is taken out and appended, which makes it the last sibling.
bool Transform::SetParent(Transform* newParent, int options)
{
    // A null parent counts as not being destroyed, so moving to the top level passes this test.
    if (IsGameObjectDestroying(this) || IsGameObjectDestroying(newParent))
        return false;
    Transform* oldParent = GetParent();
    if (IsGameObjectActivating(oldParent) || IsGameObjectActivating(newParent))
    {
        ErrorStringObject("Cannot change GameObject hierarchy while activating or deactivating the parent.", this);
        return false;
    }
    // Without children only this transform itself can be a descendant: appending to a deep
    // chain does not walk it.
    if (newParent == this)
        return false;
    // The climb starts at the new parent; meeting this transform there would close a loop, and
    // every walk up to the root would then run forever. A null parent ends the climb at once.
    if (!m_Children.empty())
        for (const Transform* ancestor = newParent; ancestor != nullptr; ancestor = ancestor->GetParent())
            if (ancestor == this)
                return false;

    // The world pose is saved only where it is used: the walks up the chain cost its depth.
    GameObject* gameObject = GetGameObject();
    Component* rectTransform = s_BeforeReparent != nullptr || s_AfterReparent != nullptr
                                   ? FindRectTransform(gameObject)
                                   : nullptr;
    const bool restoreWorldPose = (options & kDisableTransformMessage) == 0 && (options & kWorldPositionStays) != 0;
    Vector3f worldPosition = Vector3f::zero;
    Quaternionf worldRotation = Quaternionf::identity;
    Matrix3x3f worldRotationAndScale;
    // The hooks take the world position too, so a rectangle component needs it even when the pose
    // will not be restored. It must be read before the links change.
    if (restoreWorldPose || rectTransform != nullptr)
        GetPositionAndRotation(worldPosition, worldRotation);
    if (restoreWorldPose)
        worldRotationAndScale = GetWorldRotationAndScale();

    // The same 16 bytes go to both hooks, so what the first one stores is there for the second.
    uint8_t rectScratch[16] = {};
    if (rectTransform != nullptr && s_BeforeReparent != nullptr)
        s_BeforeReparent(*rectTransform, worldPosition, rectScratch);

    if (oldParent != nullptr)
    {
        const int index = oldParent->FindChildIndex(this);
        if (index >= 0)
            oldParent->m_Children.erase(oldParent->m_Children.begin() + index);
    }
    // A new child always goes to the end of the parent's list.
    if (newParent != nullptr)
    {
        TransformReference reference;
        reference.SetPointer(this);
        newParent->m_Children.push_back(reference);
    }
    // This has to precede the world setters below, because they convert through GetParent and must
    // see the new parent.
    m_Father.SetPointer(newParent);

    // With kDisableTransformMessage the local values stay as they are, whatever
    // kWorldPositionStays says, and neither a message nor the second hook follows.
    if ((options & kDisableTransformMessage) == 0)
    {
        if ((options & kWorldPositionStays) != 0)
        {
            // Rotation comes before SetWorldRotationAndScale, which works out the scale that is
            // left once the parent chain and this transform's own rotation are taken away.
            SetRotation(worldRotation);
            SetPosition(worldPosition);
            SetWorldRotationAndScale(worldRotationAndScale);
            if (Component* movedRectTransform = FindRectTransform(gameObject))
                if (s_AfterReparent != nullptr)
                    s_AfterReparent(*movedRectTransform, worldPosition, rectScratch);
            // The three setters above have already sent the position, rotation and scale changes,
            // so only the parent change is left to report.
            SendTransformChanged(ChangeParent);
        }
        else
            SendTransformChanged(ChangePosition | ChangeRotation | ChangeScale | ChangeParent);
    }
    // Matrices cached here and below were built through the old parent chain. This runs on every
    // successful path, also when messages are disabled.
    InvalidateCacheRecursively();
    return true;
}

Transform* Transform::GetRoot()
{
    Transform* root = this;
    while (Transform* parent = root->GetParent())
        root = parent;
    return root;
}

// A transform counts as a child of itself. A null argument gives false, since the loop ends before
// it could compare null.
bool Transform::IsChildOf(const Transform* other) const
{
    for (const Transform* transform = this; transform != nullptr; transform = transform->GetParent())
        if (transform == other)
            return true;
    return false;
}

int Transform::GetDepth() const
{
    int depth = 0;
    for (const Transform* parent = GetParent(); parent != nullptr; parent = parent->GetParent())
        ++depth;
    return depth;
}

// A transform without a parent gives 0, the same as a first child.
int Transform::GetSiblingIndex() const
{
    const Transform* parent = GetParent();
    return parent != nullptr ? parent->FindChildIndex(this) : 0;
}

void Transform::SetAsFirstSibling()
{
    Transform* parent = GetParent();
    if (parent == nullptr || parent->m_Children.size() < 2)
        return;
    const int index = parent->FindChildIndex(this);
    // Covers both a transform missing from the list and one already first; neither sends a
    // message.
    if (index <= 0)
        return;
    TransformList& siblings = parent->m_Children;
    // Copied out before the erase, which shifts the later entries over this slot.
    const TransformReference reference = siblings[size_t(index)];
    siblings.erase(siblings.begin() + index);
    siblings.insert(siblings.begin(), reference);
    SendTransformChanged(ChangeParent);
}

void Transform::SetAsLastSibling()
{
    Transform* parent = GetParent();
    if (parent == nullptr || parent->m_Children.size() < 2)
        return;
    const int index = parent->FindChildIndex(this);
    TransformList& siblings = parent->m_Children;
    // The negative test has to come first, before the index is cast to an unsigned size.
    if (index < 0 || size_t(index) == siblings.size() - 1)
        return;
    const TransformReference reference = siblings[size_t(index)];
    siblings.erase(siblings.begin() + index);
    siblings.push_back(reference);
    SendTransformChanged(ChangeParent);
}

// The index is the place in the finished list, and values outside it are clamped to the first or
// last place.
void Transform::SetSiblingIndex(int index)
{
    Transform* parent = GetParent();
    if (parent == nullptr || parent->m_Children.size() < 2)
        return;
    TransformList& siblings = parent->m_Children;
    if (index <= 0)
    {
        SetAsFirstSibling();
        return;
    }
    if (index >= int(siblings.size()) - 1)
    {
        SetAsLastSibling();
        return;
    }
    const int current = parent->FindChildIndex(this);
    if (current < 0 || current == index)
        return;
    const TransformReference reference = siblings[size_t(current)];
    // Erasing first makes the insert position final: in A B C D, moving A to 2 leaves B C D and
    // then gives B C A D.
    siblings.erase(siblings.begin() + current);
    siblings.insert(siblings.begin() + index, reference);
    SendTransformChanged(ChangeParent);
}

Transform* Transform::Find(const char* path)
{
    if (path == nullptr)
        return nullptr;
    if (s_FindDepth >= kMaxFindDepth)
        return nullptr;
    ++s_FindDepth;

    Transform* result = nullptr;
    // An empty path means this transform, which also ends a recursion whose path had a trailing
    // slash.
    if (path[0] == '\0')
        result = this;
    else if (path[0] == '.' && path[1] == '.' && (path[2] == '\0' || path[2] == '/'))
    {
        Transform* parent = GetParent();
        // Above a root there is nothing, so the result is null whatever follows. Otherwise the
        // three characters "../" are skipped and the parent resolves the rest. A name such as
        // "..x" is not caught here and is matched as a child.
        if (path[2] == '\0' || parent == nullptr)
            result = parent;
        else
            result = parent->Find(path + 3);
    }
    else if (path[0] == '/')
        result = FindTransformByPath(path);
    else
    {
        const char* rest = nullptr;
        const size_t length = SplitFirstSegment(path, rest);
        // Children of the same name are tried in turn until one holds the rest of the path.
        for (size_t i = 0; i < m_Children.size() && result == nullptr; ++i)
        {
            Transform* child = m_Children[i].Resolve();
            if (child == nullptr || !NameEqualsSegment(child->GetName(), path, length))
                continue;
            result = rest == nullptr ? child : child->Find(rest);
        }
    }

    // Every branch above falls through to here instead of returning, which keeps the depth count
    // balanced.
    --s_FindDepth;
    return result;
}

Transform* FindTransformByPath(const char* path)
{
    if (path == nullptr)
        return nullptr;
    // With a leading slash the first segment must name a transform without a parent; without one,
    // a listed object at any level can start the match.
    const bool rootsOnly = path[0] == '/';
    if (rootsOnly)
        ++path;
    ActiveGameObjectLists* lists = GetActiveGameObjectLists();
    if (path[0] == '\0' || lists == nullptr)
        return nullptr;

    const char* rest = nullptr;
    const size_t length = SplitFirstSegment(path, rest);
    const GameObjectList* order[2] = {&lists->tagged, &lists->untagged};
    // Tagged objects are tried first, so a tagged match wins over an untagged one of the same
    // name.
    for (const GameObjectList* list : order)
    {
        for (GameObject* gameObject : *list)
        {
            if (!NameEqualsSegment(gameObject->GetName(), path, length))
                continue;
            Transform* transform = gameObject->QueryTransform();
            if (transform == nullptr || (rootsOnly && transform->GetParent() != nullptr))
                continue;
            if (rest == nullptr)
            {
                // An inactive match does not end the search; a later object of the same name may
                // still be active.
                if (gameObject->IsActive())
                    return transform;
                continue;
            }
            Transform* found = transform->Find(rest);
            if (IsInActiveGameObject(found))
                return found;
        }
    }
    return nullptr;
}

void Transform::DetachChildren()
{
    // A copy: a child whose reparenting is refused stays in the list.
    const TransformList children(m_Children);
    // Each accepted child erases itself from m_Children during this loop, which would make a walk
    // over the live list skip entries.
    for (const TransformReference& reference : children)
        if (Transform* child = reference.Resolve())
            child->SetParent(nullptr, kWorldPositionStays);
}

// Only the parent's entry is dropped: m_Father keeps its value and no message is sent, unlike
// SetParent with null.
void Transform::RemoveFromParentList()
{
    Transform* parent = GetParent();
    if (parent == nullptr)
        return;
    const int index = parent->FindChildIndex(this);
    if (index >= 0)
        parent->m_Children.erase(parent->m_Children.begin() + index);
}

void Transform::SendEngineMessageToHierarchy(const MessageIdentifier& message, MessageData& data)
{
    // A parent receives the message before its children. A transform without a game object is
    // passed over, but its children are still visited.
    WalkTransformHierarchy(*this, [&message, &data](Transform& transform, int) {
        if (GameObject* gameObject = transform.GetGameObject())
            gameObject->SendEngineMessage(message, data);
    });
}
