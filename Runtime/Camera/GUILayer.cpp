/*
 * Keeps one static set of element instance IDs, shared by the GUI layers, and draws or hit-tests
 * what those IDs resolve to for a given camera. Adding and removing only queue a change;
 * ApplyPendingElements moves the queue into the set, and Render calls it first. Render and HitTest
 * each resolve the IDs afresh, so no component pointer is kept between calls.
 */
#include "Runtime/Camera/GUILayer.h"

#include <algorithm>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GUIElement.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

namespace {
/// The layer the hit test leaves out.
const int kIgnoreRaycastLayer = 2;

std::set<int32_t> s_Elements;
std::vector<std::pair<bool, int32_t>> s_Pending;

struct ResolvedElement {
    Component* component;
    GUIElement* element;
    float z;
};

// IDs that do not resolve to a GUI element on a game object are skipped but stay in the set. An
// element without a Transform counts as z 0.
std::vector<ResolvedElement> ResolveElements()
{
    std::vector<ResolvedElement> elements;
    for (int32_t id : s_Elements)
    {
        Component* component = dynamic_cast<Component*>(static_cast<Object*>(PPtr<Object>(id)));
        GUIElement* element = dynamic_cast<GUIElement*>(component);
        if (element == nullptr || component->GetGameObject() == nullptr)
            continue;
        Transform* transform = component->GetGameObject()->QueryComponent<Transform>();
        elements.push_back({component, element, transform != nullptr ? transform->GetLocalPosition().z : 0.0f});
    }
    return elements;
}

bool LayerSeen(Component& component, uint32_t mask)
{
    return (mask & (1u << component.GetGameObject()->GetLayer())) != 0;
}
}

void GUILayer::AddElement(int32_t instanceID)
{
    s_Pending.push_back({true, instanceID});
}

void GUILayer::RemoveElement(int32_t instanceID)
{
    s_Pending.push_back({false, instanceID});
}

void GUILayer::ApplyPendingElements()
{
    // Changes replay in queue order, so an add followed by a remove of the same ID leaves it
    // absent.
    for (const auto& [add, id] : s_Pending)
    {
        if (add)
            s_Elements.insert(id);
        else
            s_Elements.erase(id);
    }
    s_Pending.clear();
}

const std::set<int32_t>& GUILayer::GetElements()
{
    return s_Elements;
}

void GUILayer::ClearElements()
{
    s_Elements.clear();
    s_Pending.clear();
}

void GUILayer::Render(Camera& camera)
{
    ApplyPendingElements();
    std::vector<ResolvedElement> elements = ResolveElements();
    // Ascending z draws the greatest z last, on top, in agreement with HitTest. Elements of equal
    // z come in no fixed order.
    std::sort(elements.begin(), elements.end(),
              [](const ResolvedElement& a, const ResolvedElement& b) { return a.z < b.z; });
    const Rectf cameraRect = camera.GetPixelRect(false);
    for (const ResolvedElement& e : elements)
        if (LayerSeen(*e.component, camera.GetCullingMask()))
            e.element->RenderGUIElement(cameraRect);
}

// Pending changes are not applied here: an element queued since the last ApplyPendingElements
// cannot be hit yet.
Component* GUILayer::HitTest(Camera& camera, float x, float y)
{
    const Vector3f viewport = camera.ScreenToViewportPoint(Vector3f(x, y, camera.GetNear()));
    // Written as a negated range so that a NaN coordinate is rejected too; exactly 1.0 is already
    // outside.
    if (!(viewport.x >= 0.0f && viewport.x < 1.0f && viewport.y >= 0.0f && viewport.y < 1.0f))
        return nullptr;
    const Rectf window = GetRenderManager().GetWindowRect();
    // Viewport (0.5, 0.25) in an 800 × 600 window gives the point (400, 150).
    const Vector2f point(viewport.x * window.width, viewport.y * window.height);
    const Rectf cameraRect = camera.GetPixelRect(false);
    const uint32_t mask = camera.GetCullingMask() & ~(1u << kIgnoreRaycastLayer);
    Component* best = nullptr;
    float bestZ = 0.0f;
    for (const ResolvedElement& e : ResolveElements())
    {
        if (!LayerSeen(*e.component, mask) || !GUIElement::HitTest(*e.element, point, cameraRect))
            continue;
        // The null test lets a first hit with negative z count. On equal z the earlier hit stays,
        // which is the lower instance ID because the set is walked in ascending order.
        if (best == nullptr || e.z > bestZ)
        {
            best = e.component;
            bestZ = e.z;
        }
    }
    return best;
}

void RegisterClass_GUILayer()
{
    if (!Object::IsClassIDRegistered(Behaviour::kClassID))
        RegisterClass_Behaviour();
    Object::RegisterClass(GUILayer::kClassID, Behaviour::kClassID, "GUILayer", sizeof(GUILayer),
                          CreateObjectOfClass<GUILayer>, false);
}

void CleanupClass_GUILayer()
{
    GUILayer::ClearElements();
}
