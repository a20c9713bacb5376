// The GUI layer: a camera component that, after the camera rendered, draws the registered
// screen-space GUI elements whose layer the camera sees, back to front, and answers which element
// lies under a screen point. Elements register by instance ID; changes wait in a pending list
// until the next render so that elements may register while the set is walked.
#pragma once

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ClassIDs.h"

class Camera;
class Component;

class GUILayer : public Behaviour {
public:
    typedef Behaviour Super;
    enum { kClassID = kGUILayerClassID };

    explicit GUILayer(MemoryLabel label) : Behaviour(label) {}

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    void AddToManager() override {}
    void RemoveFromManager() override {}

    /// Draws the registered elements the camera sees, ordered by their local z.
    void Render(Camera& camera);
    /// The element under the screen point with the greatest local z, or null.
    Component* HitTest(Camera& camera, float x, float y);

    /// Registration of GUI element components (applied at the next render).
    static void AddElement(int32_t instanceID);
    static void RemoveElement(int32_t instanceID);
    static void ApplyPendingElements();
    static const std::set<int32_t>& GetElements();
    static void ClearElements();
};

void RegisterClass_GUILayer();
void CleanupClass_GUILayer();
