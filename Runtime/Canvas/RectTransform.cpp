/*
 * Places a rectangle inside the parent's rectangle and writes its pivot point to the Transform's
 * local x and y. CalculateRect derives the rectangle from the stored vectors, UpdateRect caches it
 * relative to the pivot and reports what changed, and UpdateRectAndNotify uses that report to
 * refresh the rectangles below and send a message. A parent has to be current before its children,
 * because a child's calculation reads the parent's cached rectangle. Loading and re-parenting
 * adjust the stored vectors first and then go through the same update.
 */
#include "Runtime/Canvas/RectTransform.h"

#include <cmath>
#include <cstring>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformWalk.h"
#include "Runtime/Renderers/SpriteRenderer.h"
#include "Runtime/Textures/Sprite.h"

// m_Rect is not among the transferred fields; AwakeAfterLoad brings it up to date from the loaded
// vectors.
IMPLEMENT_OBJECT_SERIALIZE(RectTransform)

namespace {

/// AwakeAfterLoad mode bit: the Transform's local position is the authority for m_Position.
constexpr int kAwakeTakesTransformPosition = 4;
/// Deactivate mode of a component being removed.
constexpr int kDeactivateForRemoval = 2;

RectTransform* FindRectTransform(GameObject* gameObject)
{
    return gameObject != nullptr
               ? static_cast<RectTransform*>(gameObject->QueryComponentOfClass(RectTransform::kClassID))
               : nullptr;
}

bool IsAllZero(const Rectf& rect)
{
    return rect.x == 0.0f && rect.y == 0.0f && rect.width == 0.0f && rect.height == 0.0f;
}

}  // namespace

Transform* RectTransform::GetOwnTransform() const
{
    GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
}

// On one axis, with a parent rectangle from -50 and 100 wide, both anchors 0.5, position 10, size
// 20 and pivot 0.5, x is -50 + 50 + 10 - 10 = 0 and the width is 0 + 20 = 20. Where the anchors
// differ, the width follows the parent's and m_SizeDelta is added to it.
Rectf RectTransform::CalculateRect(Transform& transform)
{
    Rectf parentRect;
    if (Transform* parent = transform.GetParent())
        if (RectTransform* parentRectTransform = FindRectTransform(parent->GetGameObject()))
            parentRect = parentRectTransform->GetRect();
    Rectf rect;
    rect.x = parentRect.x + parentRect.width * m_AnchorMin.x + m_Position.x - m_SizeDelta.x * m_Pivot.x;
    rect.y = parentRect.y + parentRect.height * m_AnchorMin.y + m_Position.y - m_SizeDelta.y * m_Pivot.y;
    rect.width = parentRect.width * (m_AnchorMax.x - m_AnchorMin.x) + m_SizeDelta.x;
    rect.height = parentRect.height * (m_AnchorMax.y - m_AnchorMin.y) + m_SizeDelta.y;
    return rect;
}

// m_Rect takes the pivot as its origin, so it depends on size and pivot but not on m_Position. For
// x 0, width 20 and pivot 0.5 the Transform's local x becomes 10 and m_Rect.x becomes 0 - 10 =
// -10. A mere move reports kRectMovedTransform alone.
int RectTransform::UpdateRect(Transform& transform)
{
    const Rectf rect = CalculateRect(transform);
    const float pivotX = rect.x + rect.width * m_Pivot.x;
    const float pivotY = rect.y + rect.height * m_Pivot.y;
    int result = 0;
    const Vector3f& local = transform.GetLocalPosition();
    if (local.x != pivotX || local.y != pivotY || std::isnan(local.z))
    {
        // A z that is not a number is rewritten as the Transform's own zero.
        const float z = std::isnan(local.z) ? 0.0f : local.z;
        transform.SetLocalPositionWithFlags(Vector3f(pivotX, pivotY, z), ChangePosition | kTransformChangeFromRect);
        result |= kRectMovedTransform;
    }
    const Rectf localRect(rect.x - pivotX, rect.y - pivotY, rect.width, rect.height);
    if (!(localRect == m_Rect))
    {
        m_Rect = localRect;
        result |= kRectChangedRect;
    }
    return result;
}

// Depth 0 is the transform passed in, which the caller has already updated. Each child is updated
// before the walk goes below it, so CalculateRect finds a current parent.
void RectTransform::UpdateChildRects(Transform& transform)
{
    // Below a child whose rectangle did not change nothing moves.
    WalkTransformHierarchy(
        transform,
        [](Transform& node, int depth) {
            if (depth == 0)
                return true;
            RectTransform* rectTransform = FindRectTransform(node.GetGameObject());
            return rectTransform != nullptr && (rectTransform->UpdateRect(node) & kRectChangedRect) != 0;
        },
        [](Transform&, int) {});
}

// The children are refreshed before the message goes out, so its handlers can read their new
// rectangles. A move alone skips the children but is still announced.
void RectTransform::UpdateRectAndNotify()
{
    Transform* transform = GetOwnTransform();
    if (transform == nullptr)
        return;
    const int result = UpdateRect(*transform);
    if ((result & kRectChangedRect) != 0)
        UpdateChildRects(*transform);
    if (result != 0)
    {
        MessageData data;
        transform->SendEngineMessageToHierarchy(kOnRectTransformDimensionsChange, data);
    }
}

const Rectf& RectTransform::GetRect()
{
    // All zero doubles as the mark for not yet computed. UpdateRect asks the parent for its
    // rectangle in turn, so this call can work up the ancestors and move Transforms on the way.
    if (IsAllZero(m_Rect))
        if (Transform* transform = GetOwnTransform())
            UpdateRect(*transform);
    return m_Rect;
}

void RectTransform::BeforeReparent(Rectf& savedRect)
{
    savedRect = GetRect();
}

void RectTransform::AfterReparent(const Vector3f& savedWorldPosition, const Rectf& savedRect)
{
    Transform* transform = GetOwnTransform();
    if (transform == nullptr)
        return;
    // The first update shows the size under the new parent, and the difference goes into
    // m_SizeDelta. With anchors 0 and 1 and size delta 0, going from a parent 200 wide to one 100
    // wide gives 100; the delta grows by 100 and the second update gives 200 again.
    UpdateRect(*transform);
    m_SizeDelta.x += savedRect.width - m_Rect.width;
    m_SizeDelta.y += savedRect.height - m_Rect.height;
    UpdateRect(*transform);

    const Vector3f current = transform->GetPosition();
    const Vector3f delta(savedWorldPosition.x - current.x, savedWorldPosition.y - current.y,
                         savedWorldPosition.z - current.z);
    Transform* parent = transform->GetParent();
    // CalculateRect adds m_Position in the parent's space, so the world offset is converted before
    // it is added. Only its x and y are used.
    const Matrix4x4f worldToLocal = (parent != nullptr ? parent : transform)->GetWorldToLocalMatrix();
    const Vector3f localDelta = worldToLocal.MultiplyVector3(delta);
    m_Position.x += localDelta.x;
    m_Position.y += localDelta.y;
    UpdateRectAndNotify();
}

void RectTransform::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    if (GetGameObject() == nullptr)
        return;
    // Has to precede the update below, which writes the Transform's x and y from m_Position and
    // would overwrite them.
    if ((static_cast<int>(mode) & kAwakeTakesTransformPosition) != 0)
        if (Transform* transform = GetOwnTransform())
            m_Position = Vector2f(transform->GetLocalPosition().x, transform->GetLocalPosition().y);
    UpdateRectAndNotify();
}

// These are the same values as the member initialisers in the header, so the two have to change
// together.
void RectTransform::Reset()
{
    Super::Reset();
    m_AnchorMin = Vector2f(0.5f, 0.5f);
    m_AnchorMax = Vector2f(0.5f, 0.5f);
    m_Position = Vector2f(0.0f, 0.0f);
    m_SizeDelta = Vector2f(100.0f, 100.0f);
    m_Pivot = Vector2f(0.5f, 0.5f);
}

void RectTransform::ResetToDefaults()
{
    Super::ResetToDefaults();
    GameObject* gameObject = GetGameObject();
    SpriteRenderer* renderer = gameObject != nullptr ? gameObject->QueryComponent<SpriteRenderer>() : nullptr;
    if (renderer == nullptr)
        return;
    Sprite* sprite = renderer->GetSprite();
    if (sprite == nullptr)
    {
        if (m_SizeDelta != Vector2f(1.0f, 1.0f))
        {
            m_SizeDelta = Vector2f(1.0f, 1.0f);
            UpdateRectAndNotify();
        }
        return;
    }
    // A sprite 200 pixels wide at 100 pixels per unit gives a size of 2.
    const float pixelsPerUnit = sprite->GetPixelsPerUnit();
    const Vector2f size(sprite->GetRect().width / pixelsPerUnit, sprite->GetRect().height / pixelsPerUnit);
    if (m_SizeDelta != size)
    {
        m_SizeDelta = size;
        UpdateRectAndNotify();
    }
    // The pivot is divided by the size, so a sprite without width or height keeps the old pivot.
    if (size.x == 0.0f || size.y == 0.0f)
        return;
    const AABB bounds = GetSpriteBounds(*sprite, 0.0f, 0.0f);
    // The box's lower edge, negated, as a fraction of the size: an edge at -0.5 with size 2 gives
    // 0.5 / 2 = 0.25.
    const Vector2f pivot(-(bounds.GetCenter().x - bounds.GetExtent().x) / size.x,
                         -(bounds.GetCenter().y - bounds.GetExtent().y) / size.y);
    if (m_Pivot != pivot)
    {
        m_Pivot = pivot;
        UpdateRectAndNotify();
    }
}

void RectTransform::Deactivate(int mode)
{
    Super::Deactivate(mode);
    if (mode != kDeactivateForRemoval)
        return;
    if (Transform* transform = GetOwnTransform())
    {
        MessageData data;
        transform->SendEngineMessageToHierarchy(kOnRectTransformRemoved, data);
    }
}

namespace {

// The scratch is plain bytes, so the rectangle goes in and out by memcpy, whatever the buffer's
// alignment.
void BeforeReparentHook(Component& component, const Vector3f&, uint8_t* scratch)
{
    Rectf saved;
    static_cast<RectTransform&>(component).BeforeReparent(saved);
    std::memcpy(scratch, &saved, sizeof(saved));
}

void AfterReparentHook(Component& component, const Vector3f& worldPosition, uint8_t* scratch)
{
    Rectf saved;
    std::memcpy(&saved, scratch, sizeof(saved));
    static_cast<RectTransform&>(component).AfterReparent(worldPosition, saved);
}

static_assert(sizeof(Rectf) <= 16, "the saved rectangle fits the re-parenting scratch");

}  // namespace

void RegisterClass_RectTransform()
{
    if (!Object::IsClassIDRegistered(Component::kClassID))
        RegisterClass_Component();
    Object::RegisterClass(RectTransform::kClassID, Component::kClassID, "RectTransform", sizeof(RectTransform),
                          CreateObjectOfClass<RectTransform>, false);
}

void InitializeClass_RectTransform()
{
    RegisterMessageHandler<&RectTransform::OnTransformChanged>(kOnTransformChanged);
    SetRectTransformReparentHooks(BeforeReparentHook, AfterReparentHook);
}
