#include "Runtime/Canvas/Canvas.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Canvas/CanvasFrameHooks.h"
#include "Runtime/Canvas/RectTransform.h"
#include "Runtime/Canvas/RootCanvasList.h"
#include "Runtime/Canvas/UIRenderer.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformWalk.h"
#include "Runtime/Textures/ScreenManager.h"

IMPLEMENT_OBJECT_SERIALIZE(Canvas)

namespace {
RectTransform* RectOn(GameObject* gameObject)
{
    return gameObject != nullptr ? static_cast<RectTransform*>(gameObject->QueryComponentOfClass(kRectTransformClassID))
                                 : nullptr;
}

/// Every enabled canvas on the transform's descendants, depth first.
void CollectNestedCanvases(Transform& transform, std::vector<Canvas*>& out)
{
    WalkTransformHierarchy(transform, [&out](Transform& node, int depth) {
        GameObject* gameObject = depth == 0 ? nullptr : node.GetGameObject();
        if (gameObject == nullptr)
            return;
        for (int c = 0; c < gameObject->GetComponentCount(); ++c)
        {
            Component* component = gameObject->GetComponentPtrAtIndex(c);
            if (component != nullptr && component->IsDerivedFrom(Canvas::kClassID) &&
                static_cast<Canvas*>(component)->IsAddedToManager())
                out.push_back(static_cast<Canvas*>(component));
        }
    });
}

/// Writes a field of the rectangle that differs and brings the rectangle up to date at once, so
/// that each field fitted to the screen is one notification of the hierarchy.
void FitField(Vector2f value, Vector2f current, void (RectTransform::*set)(const Vector2f&), RectTransform& rect)
{
    if (value.x == current.x && value.y == current.y)
        return;
    (rect.*set)(value);
    rect.UpdateRectAndNotify();
}
}

Canvas::Canvas(MemoryLabel label) : Behaviour(label)
{
    m_OverlayProjection.SetIdentity();
}

Canvas::~Canvas()
{
    // Destroyed without the engine's destruction steps (or still holding children): nothing may
    // keep pointing here. The game objects around may be half destroyed already, so nothing is
    // searched.
    m_Destroying = true;
    LeaveParent();
    HandOnChildren(false);
    ReleaseCanvasBatches(m_Batches);
    m_RenderList.Release();
}

Canvas* Canvas::FindParentCanvas() const
{
    GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    for (Transform* t = transform != nullptr ? transform->GetParent() : nullptr; t != nullptr; t = t->GetParent())
    {
        GameObject* ancestor = t->GetGameObject();
        if (ancestor == nullptr)
            continue;
        for (int c = 0; c < ancestor->GetComponentCount(); ++c)
        {
            Component* component = ancestor->GetComponentPtrAtIndex(c);
            if (component != nullptr && component->IsDerivedFrom(kClassID) &&
                !static_cast<Canvas*>(component)->m_Destroying)
                return static_cast<Canvas*>(component);
        }
    }
    return nullptr;
}

void Canvas::SetParentCanvas(Canvas* parent)
{
    RootCanvasList* roots = GetRootCanvasList();
    if (m_ParentCanvas != nullptr)
        m_ParentCanvas->RemoveChild(this);
    else if (m_InRootList && roots != nullptr)
        roots->Remove(this);
    m_InRootList = false;
    m_ParentCanvas = parent;
    if (parent != nullptr)
        parent->m_Children.push_back(this);
    else if (roots != nullptr)
    {
        roots->Insert(this);
        m_InRootList = true;
    }
}

void Canvas::RemoveChild(Canvas* child)
{
    auto found = std::find(m_Children.begin(), m_Children.end(), child);
    if (found != m_Children.end())
        m_Children.erase(found);
}

void Canvas::MarkForGathering()
{
    m_RenderList.dirty = true;
    m_RenderList.rebuild = true;
}

void Canvas::UpdateParentCanvas()
{
    Canvas* parent = FindParentCanvas();
    if (parent != nullptr)
    {
        if (parent != m_ParentCanvas)
            SetParentCanvas(parent);
        parent->MarkForGathering();
        return;
    }
    GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    const float z = transform != nullptr ? transform->GetPosition().z : 0.0f;
    const bool moved = !(std::fabs(z - m_SortKey) <= kCanvasSortKeyTolerance);
    // The key is taken before a canvas joins the top-level list, so that it goes in at its z:
    // a camera-mode canvas, which is never sorted again, would otherwise keep the place of its
    // old key and leave the list out of its descending order.
    if (moved)
        m_SortKey = z;
    if (m_ParentCanvas != nullptr || !m_InRootList)
        SetParentCanvas(nullptr);
    else if (moved && m_RenderMode == kCanvasRenderOverlay)
        if (RootCanvasList* roots = GetRootCanvasList())
            roots->Sort();
}

void Canvas::LeaveParent()
{
    if (m_ParentCanvas != nullptr)
    {
        m_ParentCanvas->RemoveChild(this);
        m_ParentCanvas->MarkForGathering();
    }
    else if (m_InRootList)
        if (RootCanvasList* roots = GetRootCanvasList())
            roots->Remove(this);
    m_ParentCanvas = nullptr;
    m_InRootList = false;
}

void Canvas::HandOnChildren(bool search)
{
    std::vector<Canvas*> children;
    children.swap(m_Children);
    for (Canvas* child : children)
    {
        child->m_ParentCanvas = nullptr;
        child->m_InRootList = false;
        if (search)
            child->UpdateParentCanvas();
        else
            child->SetParentCanvas(nullptr);
        child->MarkForGathering();
    }
}

void Canvas::ReclaimNestedCanvases()
{
    GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    if (transform == nullptr)
        return;
    std::vector<Canvas*> nested;
    CollectNestedCanvases(*transform, nested);
    for (Canvas* canvas : nested)
        if (canvas->FindParentCanvas() != canvas->m_ParentCanvas)
            canvas->UpdateParentCanvas();
}

void Canvas::StoreWorldToLocal()
{
    GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    if (transform != nullptr)
        m_RenderList.worldToLocal = transform->GetWorldToLocalMatrix();
}

void Canvas::UpdateScreenLayout()
{
    if (m_RenderMode == kCanvasRenderOverlay && m_ParentCanvas == nullptr)
        if (RectTransform* rect = RectOn(GetGameObject()))
        {
            ScreenManager* screen = GetScreenManagerPtr();
            const float width = screen != nullptr ? float(screen->GetWidth()) : 0.0f;
            const float height = screen != nullptr ? float(screen->GetHeight()) : 0.0f;
            FitField(Vector2f(0, 0), rect->GetAnchorMin(), &RectTransform::SetAnchorMin, *rect);
            FitField(Vector2f(0, 0), rect->GetAnchorMax(), &RectTransform::SetAnchorMax, *rect);
            FitField(Vector2f(0.5f, 0.5f), rect->GetPivot(), &RectTransform::SetPivot, *rect);
            FitField(Vector2f(width / m_ScaleFactor, height / m_ScaleFactor), rect->GetSizeDelta(),
                     &RectTransform::SetSizeDelta, *rect);
            FitField(Vector2f(width * 0.5f, height * 0.5f), rect->GetPosition(), &RectTransform::SetPosition, *rect);
            if (Transform* transform = GetGameObject()->QueryTransform())
                transform->SetLocalScale(Vector3f(m_ScaleFactor, m_ScaleFactor, m_ScaleFactor));
        }
    // A nested canvas has a parent, so there is nothing to lay out below: no walk of the nesting.
}

void Canvas::OnTransformChanged(int flags)
{
    // A disabled canvas is in no list and joins one only when it is enabled again: moving it
    // must not put it back into the top-level list, where it would be drawn.
    if ((flags & ChangeParent) != 0 && IsAddedToManager())
        UpdateParentCanvas();
    StoreWorldToLocal();
}

void Canvas::CheckConsistency()
{
    Super::CheckConsistency();
    m_Alpha = std::min(std::max(m_Alpha, 0.0f), 1.0f);
    if (!(m_ScaleFactor >= kMinCanvasScaleFactor))
        m_ScaleFactor = kMinCanvasScaleFactor;
    if (GameObject* gameObject = GetGameObject())
        if (Transform* transform = gameObject->QueryTransform())
        {
            MessageData data;
            transform->SendEngineMessageToHierarchy(kOnRectTransformDimensionsChange, data);
        }
}

void Canvas::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    MarkForGathering();
    if (RootCanvasList* roots = GetRootCanvasList())
        roots->Sort();
}

void Canvas::AddToManager()
{
    UpdateParentCanvas();
    // A canvas added above enabled canvases is now the nearest canvas above them: they move under
    // it, as they would had it been there when they were enabled.
    ReclaimNestedCanvases();
    UpdateScreenLayout();
    StoreWorldToLocal();
    MarkForGathering();
    if (m_ParentCanvas != nullptr)
        m_ParentCanvas->MarkForGathering();
}

// The nested canvases stay in children, still pointing here: they are not drawn while this
// canvas is disabled and are drawn again, in their places, once it is enabled.
void Canvas::RemoveFromManager()
{
    LeaveParent();
    ReleaseCanvasBatches(m_Batches);
    m_RenderList.Release();
}

// The hierarchy is still whole here: the nested canvases find the next canvas above this one.
void Canvas::WillBeDestroyed()
{
    Super::WillBeDestroyed();
    m_Destroying = true;
    HandOnChildren(true);
}

Canvas* Canvas::GetRootCanvas()
{
    Canvas* root = this;
    while (root->m_ParentCanvas != nullptr)
        root = root->m_ParentCanvas;
    return root;
}

namespace {
CanvasRenderData* CanvasRenderList(Component& canvas)
{
    return canvas.IsDerivedFrom(Canvas::kClassID) ? &static_cast<Canvas&>(canvas).GetRenderList() : nullptr;
}
}

void RegisterClass_Canvas()
{
    if (!Object::IsClassIDRegistered(Behaviour::kClassID))
        RegisterClass_Behaviour();
    Object::RegisterClass(Canvas::kClassID, Behaviour::kClassID, "Canvas", sizeof(Canvas), CreateObjectOfClass<Canvas>,
                          false);
}

void InitializeClass_Canvas()
{
    RegisterMessageHandler<&Canvas::OnTransformChanged>(kOnTransformChanged);
    SetCanvasRenderDataAccessor(CanvasRenderList);
    CreateRootCanvasList();
    InstallCanvasLoopHooks(true);
}

void CleanupClass_Canvas()
{
    InstallCanvasLoopHooks(false);
    DestroyRootCanvasList();
    SetCanvasRenderDataAccessor(nullptr);
}
