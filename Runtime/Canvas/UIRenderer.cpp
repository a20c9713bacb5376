/*
 * Holds one element's vertices, tint, material and texture and mirrors them into a canvas's render
 * list. A renderer has two links into that list, a main one and an unmask one, and AttachToCanvas
 * connects them. Setters store the new value and then call Refresh with bits for the parts that
 * changed; RefreshEntry copies those parts into the entry of each attached link and marks the list
 * dirty. Changes of parent do not move links here: they flag the lists concerned for a rebuild.
 * The canvas's list is reached through an accessor function that has to be set beforehand.
 */
#include "Runtime/Canvas/UIRenderer.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/HideFlags.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Textures/Texture.h"

// Transfer passes on the base class's fields only, so vertices, colour, material, texture and the
// mask flag have to be set again after a load.
IMPLEMENT_OBJECT_SERIALIZE(UIRenderer)

namespace {

CanvasRenderDataAccessor s_CanvasRenderDataAccessor = nullptr;

/// Stencil operations of the mask and unmask passes.
constexpr float kMaskStencilOp = 3.0f;
constexpr float kUnmaskStencilOp = 4.0f;
/// AwakeAfterLoad mode bit of a load that gathers canvases itself.
constexpr int kAwakeFromLoadedScene = 1;
constexpr size_t kVertexAlignment = 16;

// The class is checked before destruction, so an id that now belongs to some other kind of object
// is left alone.
void DestroyIfMaterial(int32_t id)
{
    Object* object = PPtr<Object>(id);
    if (object != nullptr && object->IsDerivedFrom(kMaterialClassID))
        DestroySingleObject(object);
}

}  // namespace

void SetCanvasRenderDataAccessor(CanvasRenderDataAccessor accessor)
{
    s_CanvasRenderDataAccessor = accessor;
}

CanvasRenderData* GetCanvasRenderData(Component& canvas)
{
    return s_CanvasRenderDataAccessor != nullptr ? s_CanvasRenderDataAccessor(canvas) : nullptr;
}

// Goes through centre and extent because TransformAABB works on a box. Corners (0, 0, 0) and (10,
// 20, 0) give centre (5, 10, 0) and extent (5, 10, 0); a matrix that moves x by 100 yields the
// rectangle x 100, y 0, width 10, height 20.
Rectf ComputeUIEntryRect(const Vector3f& lo, const Vector3f& hi, const Matrix4x4f& matrix)
{
    const AABB box(Vector3f((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f),
                   Vector3f((hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f, (hi.z - lo.z) * 0.5f));
    const AABB moved = TransformAABB(box, matrix);
    return Rectf(moved.m_Center.x - moved.m_Extent.x, moved.m_Center.y - moved.m_Extent.y, moved.m_Extent.x * 2.0f,
                 moved.m_Extent.y * 2.0f);
}

// The links go first: their entries hold the m_Vertices pointer and the ids of the material
// copies, which are released afterwards.
UIRenderer::~UIRenderer()
{
    if (m_MainLink.IsAttached())
        m_MainLink.Detach(*m_MainLink.renderData);
    if (m_UnmaskLink.IsAttached())
        m_UnmaskLink.Detach(*m_UnmaskLink.renderData);
    ReleaseVertices();
    DestroyMaterialCopies();
}

void UIRenderer::ReleaseVertices()
{
    if (m_Vertices != nullptr)
        ORVEL_FREE(GetMemoryLabel(), m_Vertices);
    m_Vertices = nullptr;
    m_VertexCount = 0;
}

void UIRenderer::DestroyMaterialCopies()
{
    DestroyIfMaterial(m_MaskMaterial);
    DestroyIfMaterial(m_UnmaskMaterial);
    m_MaskMaterial = 0;
    m_UnmaskMaterial = 0;
}

// A negative count, or a positive one without data, is logged and treated as 0. A partial quad is
// cut off, so 7 vertices become 4. The buffer is reallocated only when the count changes;
// otherwise it is overwritten in place.
void UIRenderer::SetVertices(const UIVertex* vertices, int count)
{
    if (count < 0 || (count > 0 && vertices == nullptr))
    {
        ErrorStringObject("UIRenderer vertices need a non-negative count and data.", this);
        count = 0;
    }
    if (count % kUIVerticesPerQuad != 0)
    {
        ErrorStringObject("UIRenderer vertices come in quads; the partial quad is dropped.", this);
        count -= count % kUIVerticesPerQuad;
    }
    if (count != m_VertexCount)
    {
        ReleaseVertices();
        if (count != 0)
            m_Vertices = static_cast<UIVertex*>(
                ORVEL_MALLOC_ALIGNED(GetMemoryLabel(), size_t(count) * sizeof(UIVertex), kVertexAlignment));
        m_VertexCount = count;
    }
    if (count != 0)
        std::memcpy(m_Vertices, vertices, size_t(count) * sizeof(UIVertex));
    // The entry holds the buffer's address and not a copy, so it has to be refreshed after a
    // reallocation.
    Refresh(kRefreshVertices | kRefreshBounds | kRefreshRect);
}

void UIRenderer::SetColor(ColorRGBA32 color)
{
    if (color == m_Color)
        return;
    m_Color = color;
    Refresh(kRefreshColor);
}

// Compares instance ids, with 0 standing for null. The mask and unmask copies are remade only when
// the material's id changes; a new texture alone keeps them, and so does setting the same material
// again.
void UIRenderer::SetMaterialAndTexture(Material* material, Texture* texture)
{
    const int32_t materialID = material != nullptr ? material->GetInstanceID() : 0;
    const int32_t textureID = texture != nullptr ? texture->GetInstanceID() : 0;
    const bool changed = materialID != m_Material || textureID != m_Texture;
    if (materialID != m_Material)
    {
        // Comes before the new copies are made, because their ids overwrite the fields through
        // which the old ones are found.
        DestroyMaterialCopies();
        if (material != nullptr)
        {
            // Looked up each time: the name table may be rebuilt while the process lives.
            const FastPropertyName kStencilOp("_StencilOp");
            const FastPropertyName kColorMask("_ColorMask");
            const FastPropertyName kStencil("_Stencil");
            Material* mask = Material::CreateMaterialCopy(*material, kHideAndDontSaveHideFlags);
            Material* unmask = Material::CreateMaterialCopy(*material, kHideAndDontSaveHideFlags);
            if (mask != nullptr)
            {
                mask->SetName(material->GetName());
                mask->SetFloat(kStencilOp, kMaskStencilOp);
                m_MaskMaterial = mask->GetInstanceID();
            }
            if (unmask != nullptr)
            {
                unmask->SetName(material->GetName());
                unmask->SetFloat(kStencilOp, kUnmaskStencilOp);
                unmask->SetFloat(kColorMask, 0.0f);
                // A material with _Stencil 1 gets an unmask copy with 2; without the property the
                // copy is left as it is.
                if (material->HasProperty(kStencil))
                    unmask->SetFloat(kStencil, material->GetFloat(kStencil) + 1.0f);
                m_UnmaskMaterial = unmask->GetInstanceID();
            }
        }
        m_Material = materialID;
    }
    m_Texture = textureID;
    if (changed)
        Refresh(kRefreshMaterial);
}

void UIRenderer::SetIsMask(bool isMask)
{
    if (isMask == m_IsMask)
        return;
    m_IsMask = isMask;
    // Both bits are needed, since the entry's material is picked by its variant.
    Refresh(kRefreshVariant | kRefreshMaterial);
}

Component* UIRenderer::FindCanvas() const
{
    GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr)
        return nullptr;
    if (Component* canvas = gameObject->QueryComponentOfClass(kCanvasClassID))
        return canvas;
    Transform* transform = gameObject->QueryTransform();
    for (Transform* t = transform != nullptr ? transform->GetParent() : nullptr; t != nullptr; t = t->GetParent())
        if (GameObject* ancestor = t->GetGameObject())
            if (Component* canvas = ancestor->QueryComponentOfClass(kCanvasClassID))
                return canvas;
    return nullptr;
}

// Attaches only if the given canvas is the one FindCanvas finds; the return value tells the caller
// which canvas that is, or null. Only the unmask bit of the mode counts here: element and mask
// modes both use the main link, and m_IsMask decides its variant.
Component* UIRenderer::AttachToCanvas(Component& canvas, int mode)
{
    Component* found = FindCanvas();
    if (found != &canvas)
        return found;
    CanvasRenderData* list = GetCanvasRenderData(canvas);
    if (list == nullptr)
        return found;
    UIRenderLink& link = (mode & kUIAttachUnmask) != 0 ? m_UnmaskLink : m_MainLink;
    // Attaching comes first, because Refresh passes over links that are not attached.
    list->Attach(link);
    Refresh(kRefreshAll);
    return found;
}

void UIRenderer::Refresh(int parts)
{
    if (m_MainLink.IsAttached())
        RefreshEntry(m_MainLink, false, parts);
    if (m_UnmaskLink.IsAttached())
        RefreshEntry(m_UnmaskLink, true, parts);
}

// The order of the blocks matters: the material is chosen from the entry's variant, and the
// rectangle is computed from the entry's bounds and matrix. Parts not asked for keep their earlier
// values in the entry.
void UIRenderer::RefreshEntry(UIRenderLink& link, bool unmask, int parts)
{
    UIRenderEntry* entry = link.GetEntry();
    if (entry == nullptr)
        return;
    if (parts & kRefreshVariant)
        entry->variant = unmask ? kUIVariantUnmask : (m_IsMask ? kUIVariantMask : kUIVariantOwn);
    if (parts & kRefreshMaterial)
    {
        entry->material = entry->variant == kUIVariantUnmask ? m_UnmaskMaterial
                          : entry->variant == kUIVariantMask ? m_MaskMaterial
                                                             : m_Material;
        entry->texture = m_Texture;
    }
    if (parts & kRefreshColor)
        entry->color = m_Color;
    if (parts & kRefreshVertices)
    {
        entry->vertices = m_Vertices;
        entry->vertexCount = m_VertexCount;
    }
    if (parts & kRefreshMatrix)
    {
        Transform* transform = GetGameObject() != nullptr ? GetGameObject()->QueryTransform() : nullptr;
        Matrix4x4f localToWorld;
        localToWorld.SetIdentity();
        if (transform != nullptr)
            localToWorld = transform->GetLocalToWorldMatrix();
        // The result takes vertices into the render list's own space. Without rotation or scale,
        // an element at world x 130 in a canvas at 100 gets an x shift of 30.
        MultiplyMatrices3x4(link.renderData->worldToLocal, localToWorld, entry->matrix);
    }
    if (parts & kRefreshBounds)
    {
        // Starting from inverted infinities lets the first vertex set both ends.
        const float inf = std::numeric_limits<float>::infinity();
        entry->boundsMin = Vector3f(inf, inf, inf);
        entry->boundsMax = Vector3f(-inf, -inf, -inf);
        for (int v = 0; v < m_VertexCount; ++v)
        {
            const Vector3f& p = m_Vertices[v].position;
            entry->boundsMin = Vector3f(std::min(entry->boundsMin.x, p.x), std::min(entry->boundsMin.y, p.y),
                                        std::min(entry->boundsMin.z, p.z));
            entry->boundsMax = Vector3f(std::max(entry->boundsMax.x, p.x), std::max(entry->boundsMax.y, p.y),
                                        std::max(entry->boundsMax.z, p.z));
        }
    }
    if (parts & kRefreshRect)
        entry->rect = ComputeUIEntryRect(entry->boundsMin, entry->boundsMax, entry->matrix);
    link.renderData->dirty = true;
}

// After a change of parent both sides may need a rebuild: the list of the canvas found now, and
// the list the main link is still attached to if that is a different one. The bounds are not
// refreshed, as they are in the element's own space, which a move leaves unchanged.
void UIRenderer::OnTransformChanged(int flags)
{
    if ((flags & ChangeParent) != 0)
    {
        Component* canvas = FindCanvas();
        CanvasRenderData* list = canvas != nullptr ? GetCanvasRenderData(*canvas) : nullptr;
        if (list != nullptr)
            list->rebuild = true;
        if (m_MainLink.IsAttached() && m_MainLink.renderData != list)
            m_MainLink.renderData->rebuild = true;
    }
    Refresh(kRefreshMatrix | kRefreshRect);
}

void UIRenderer::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    GameObject* gameObject = GetGameObject();
    // An attached renderer already has its entry, and an inactive one asks for none.
    if (gameObject == nullptr || !gameObject->IsActive() || m_MainLink.IsAttached() ||
        (static_cast<int>(mode) & kAwakeFromLoadedScene) != 0)
        return;
    if (Component* canvas = FindCanvas())
        if (CanvasRenderData* list = GetCanvasRenderData(*canvas))
            list->rebuild = true;
}

void RegisterClass_UIRenderer()
{
    if (!Object::IsClassIDRegistered(Component::kClassID))
        RegisterClass_Component();
    Object::RegisterClass(UIRenderer::kClassID, Component::kClassID, "UIRenderer", sizeof(UIRenderer),
                          CreateObjectOfClass<UIRenderer>, false);
}

void InitializeClass_UIRenderer()
{
    RegisterMessageHandler<&UIRenderer::OnTransformChanged>(kOnTransformChanged);
}
