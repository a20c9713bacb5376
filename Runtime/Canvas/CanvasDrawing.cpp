// What a canvas does before and while it draws: its effective alpha, the gathering of its
// renderers into the render list (mask and unmask entries, placeholders of nested canvases), the
// rebuild of its batches, and the two ways of drawing them (straight to the screen, or queued as
// one-frame mesh draws for the cameras). Batches of nested-canvas placeholders carry material 0
// and are never drawn themselves.
#include "Runtime/Canvas/Canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/MeshIntermediateRenderer.h"
#include "Runtime/Canvas/RectTransform.h"
#include "Runtime/Canvas/UIRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformWalk.h"
#include "Runtime/Renderers/MeshDrawing.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialPropertyList.h"
#include "Runtime/Textures/ScreenManager.h"

namespace {
const float kOverlayNear = -1000.0f;
const float kOverlayFar = 1000.0f;
/// The sort value of queued batch s is s shifted into the sorting order (the key's high half).
const int kQueuedBatchSortShift = 16;

/// Every renderer on the game object and its descendants, depth first, inactive ones included.
void CollectRenderers(GameObject& root, std::vector<UIRenderer*>& out)
{
    auto collect = [&out](GameObject& gameObject) {
        for (int c = 0; c < gameObject.GetComponentCount(); ++c)
        {
            Component* component = gameObject.GetComponentPtrAtIndex(c);
            if (component != nullptr && component->IsDerivedFrom(kUIRendererClassID))
                out.push_back(static_cast<UIRenderer*>(component));
        }
    };
    Transform* transform = root.QueryTransform();
    if (transform == nullptr)
    {
        collect(root);
        return;
    }
    WalkTransformHierarchy(
        *transform,
        [&root, &collect](Transform& node, int depth) {
            GameObject* gameObject = depth == 0 ? &root : node.GetGameObject();
            if (gameObject == nullptr)
                return false;
            collect(*gameObject);
            return true;
        },
        [](Transform&, int) {});
}

Transform* TransformOf(Component& component)
{
    GameObject* gameObject = component.GetGameObject();
    return gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
}

Matrix4x4f LocalToWorldOf(Component& component)
{
    Transform* transform = TransformOf(component);
    Matrix4x4f matrix;
    matrix.SetIdentity();
    return transform != nullptr ? transform->GetLocalToWorldMatrix() : matrix;
}

void ScreenSize(float& width, float& height)
{
    ScreenManager* screen = GetScreenManagerPtr();
    width = screen != nullptr ? float(screen->GetWidth()) : 0.0f;
    height = screen != nullptr ? float(screen->GetHeight()) : 0.0f;
}
}

float Canvas::GetEffectiveAlpha() const
{
    // From the top canvas down: each canvas scales the value of the one above it.
    std::vector<const Canvas*> chain;
    for (const Canvas* canvas = this; canvas != nullptr; canvas = canvas->m_ParentCanvas)
        chain.push_back(canvas);
    float alpha = chain.back()->m_Alpha;
    for (size_t i = chain.size() - 1; i-- > 0;)
        alpha = chain[i]->m_Alpha * alpha;
    return alpha;
}

void Canvas::GatherRenderData()
{
    if (!m_RenderList.rebuild)
        return;
    std::vector<UIRenderer*> renderers;
    if (GameObject* gameObject = GetGameObject())
        CollectRenderers(*gameObject, renderers);
    m_RenderList.Reset();
    for (Canvas* child : m_Children)
        child->m_SortKey = kCanvasUnmetSortKey;

    std::vector<UIRenderer*> masks;
    int nestedCount = 0;
    for (UIRenderer* renderer : renderers)
    {
        if (renderer->IsMask())
            masks.push_back(renderer);
        Transform* own = TransformOf(*renderer);
        while (!masks.empty() && masks.back() != renderer)
        {
            Transform* maskTransform = TransformOf(*masks.back());
            if (own != nullptr && maskTransform != nullptr && own != maskTransform && own->IsChildOf(maskTransform))
                break;
            masks.back()->AttachToCanvas(*this, kUIAttachUnmask);
            masks.pop_back();
        }
        Component* found = renderer->AttachToCanvas(*this, renderer->IsMask() ? kUIAttachMask : kUIAttachElement);
        if (found == nullptr || found == this || !found->IsDerivedFrom(kClassID))
            continue;
        Canvas& nested = static_cast<Canvas&>(*found);
        if (nested.m_ParentCanvas != this || nested.m_SortKey != kCanvasUnmetSortKey)
            continue;
        UIRenderEntry& entry = m_RenderList.AppendEntry();
        FillNestedCanvasEntry(nested, entry);
        nested.m_SortKey = float(nestedCount++);
    }
    while (!masks.empty())
    {
        masks.back()->AttachToCanvas(*this, kUIAttachUnmask);
        masks.pop_back();
    }
    std::sort(m_Children.begin(), m_Children.end(),
              [](const Canvas* a, const Canvas* b) { return a->m_SortKey < b->m_SortKey; });
    m_RenderList.dirty = true;
    m_RenderList.rebuild = false;
}

void Canvas::FillNestedCanvasEntry(Canvas& nested, UIRenderEntry& entry) const
{
    // The placeholder lies in this canvas's space, like the entries it is compared with.
    MultiplyMatrices3x4(m_RenderList.worldToLocal, LocalToWorldOf(nested), entry.matrix);
    entry.boundsMin = Vector3f(0, 0, 0);
    entry.boundsMax = Vector3f(0, 0, 0);
    if (GameObject* gameObject = nested.GetGameObject())
        if (Component* found = gameObject->QueryComponentOfClass(kRectTransformClassID))
        {
            const RectTransform& rect = *static_cast<RectTransform*>(found);
            const Vector2f& p = rect.GetPosition();
            const Vector2f& s = rect.GetSizeDelta();
            entry.boundsMin = Vector3f(std::min(p.x, p.x + s.x), std::min(p.y, p.y + s.y), 0.0f);
            entry.boundsMax = Vector3f(std::max(p.x, p.x + s.x), std::max(p.y, p.y + s.y), 0.0f);
        }
    entry.rect = ComputeUIEntryRect(entry.boundsMin, entry.boundsMax, entry.matrix);
    entry.material = 0;
    entry.texture = 0;
    entry.color = ColorRGBA32(255, 255, 255, 255);
    entry.vertices = nullptr;
    entry.vertexCount = 0;
    entry.variant = kUIVariantOwn;
    entry.nestedCanvas = true;
}

bool Canvas::PrepareForDrawing()
{
    return PrepareForDrawing(GetEffectiveAlpha(), *GetRootCanvas());
}

bool Canvas::PrepareForDrawing(float alpha, const Canvas& root)
{
    if (!(alpha > 0.0f))
        return false;
    GatherRenderData();
    if (root.m_Normals != m_Normals || root.m_PositionUVs != m_PositionUVs)
    {
        m_Normals = root.m_Normals;
        m_PositionUVs = root.m_PositionUVs;
        m_RenderList.dirty = true;
    }
    if (m_RenderList.dirty || alpha != m_Batches.alpha)
    {
        BuildCanvasBatches(m_RenderList.entries.data(), int(m_RenderList.entries.size()), alpha, m_Normals,
                           m_PositionUVs, m_Batches);
        m_RenderList.dirty = false;
    }
    return !m_Batches.materials.empty();
}

namespace {
/// A canvas on the drawing walk: its effective alpha and the next of its batches and children.
struct NestedDrawFrame {
    Canvas* canvas;
    float alpha;
    size_t batch;
    size_t child;
    /// This canvas's overlay matrices are set (a nested canvas sets its own).
    bool matricesSet;
    Matrix4x4f matrix;
    int layer;
};

/// Runs `drawBatch(frame, batch)` for every batch of the canvas and of its nested canvases, in
/// drawing order; a nested canvas is entered where its placeholder stands, once it is prepared.
template <class DrawBatch>
void WalkNestedCanvasBatches(Canvas& top, const Canvas& root, float alpha, DrawBatch drawBatch)
{
    std::vector<NestedDrawFrame> stack;
    stack.push_back(NestedDrawFrame{&top, alpha, 0, 0, false, Matrix4x4f(), 0});
    while (!stack.empty())
    {
        NestedDrawFrame& frame = stack.back();
        const Canvas& canvas = *frame.canvas;
        const dynamic_array<uint8_t>& nested = canvas.GetBatches().nestedFlags;
        if (frame.batch >= nested.size())
        {
            stack.pop_back();
            continue;
        }
        const size_t batch = frame.batch++;
        if (nested[batch] == 0)
        {
            drawBatch(frame, int(batch));
            continue;
        }
        // A placeholder without a child carries material 0: nothing to draw.
        if (frame.child >= canvas.GetChildren().size())
            continue;
        Canvas* child = canvas.GetChildren()[frame.child++];
        frame.matricesSet = false;
        const float childAlpha = child->GetAlpha() * frame.alpha;
        if (child->PrepareForDrawing(childAlpha, root))
            stack.push_back(NestedDrawFrame{child, childAlpha, 0, 0, false, Matrix4x4f(), 0});
    }
}
}  // namespace

void Canvas::DrawOverlay()
{
    Canvas& root = *GetRootCanvas();
    const float alpha = GetEffectiveAlpha();
    if (!PrepareForDrawing(alpha, root))
        return;
    WalkNestedCanvasBatches(*this, root, alpha, [](NestedDrawFrame& frame, int batch) {
        if (!frame.matricesSet)
        {
            frame.canvas->SetupOverlayMatrices();
            frame.matricesSet = true;
        }
        frame.canvas->DrawBatch(batch);
    });
}

const Matrix4x4f& Canvas::GetOverlayProjection()
{
    float width, height;
    ScreenSize(width, height);
    Matrix4x4f ortho;
    ortho.SetOrtho(0.0f, width, 0.0f, height, kOverlayNear, kOverlayFar);
    m_OverlayProjection = ortho;
    m_OverlayProjection *= LocalToWorldOf(*this);
    return m_OverlayProjection;
}

void Canvas::SetupOverlayMatrices()
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    Matrix4x4f identity;
    identity.SetIdentity();
    device->SetProjectionMatrix(GetOverlayProjection());
    device->SetWorldMatrix(identity);
    device->SetViewMatrix(identity);
}

void Canvas::DrawBatch(int batchIndex)
{
    if (batchIndex < 0 || size_t(batchIndex) >= m_Batches.materials.size() || m_Batches.mesh == nullptr)
        return;
    Material* material = PPtr<Material>(m_Batches.materials[size_t(batchIndex)]);
    if (material == nullptr)
        return;
    const int subShader = material->GetActiveSubShaderIndex();
    // Every pass is drawn: the shader system marks none of its passes as kept from direct drawing.
    for (int pass = 0; pass < material->GetPassCount(); ++pass)
    {
        const VertexChannelBindings* channels = material->SetPass(pass, subShader);
        if (channels == nullptr)
            continue;
        if (const MaterialPropertyList* properties = m_Batches.propertyBlocks[size_t(batchIndex)])
            ApplyMaterialPropertyList(*properties);
        DrawMeshSubset(*channels, *m_Batches.mesh, batchIndex);
    }
}

void Canvas::QueueCameraDraws(Camera* camera)
{
    Canvas& root = *GetRootCanvas();
    const float alpha = GetEffectiveAlpha();
    if (!PrepareForDrawing(alpha, root))
        return;
    WalkNestedCanvasBatches(*this, root, alpha, [camera](NestedDrawFrame& frame, int batch) {
        // A canvas's matrix and layer are taken once, before its first batch.
        if (!frame.matricesSet)
        {
            GameObject* gameObject = frame.canvas->GetGameObject();
            frame.layer = gameObject != nullptr ? int(gameObject->GetLayer()) : 0;
            frame.matrix = LocalToWorldOf(*frame.canvas);
            frame.matricesSet = true;
        }
        frame.canvas->QueueBatch(frame.matrix, batch, frame.layer, camera, batch);
    });
}

void Canvas::QueueBatch(const Matrix4x4f& matrix, int batchIndex, int layer, Camera* camera, int sortIndex)
{
    const int32_t material = m_Batches.materials[size_t(batchIndex)];
    if (material == 0)
        return;
    MeshIntermediateRenderer* renderer = IntermediateRenderers::AddMesh(matrix, m_Batches.mesh, PPtr<Object>(material),
                                                                        layer, false, false, batchIndex, camera);
    if (renderer == nullptr)
        return;
    if (const MaterialPropertyList* properties = m_Batches.propertyBlocks[size_t(batchIndex)])
        renderer->SetOwnCustomProperties(*properties);
    renderer->SetSortingKey(uint32_t(sortIndex) << kQueuedBatchSortShift);
}
