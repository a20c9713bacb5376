// The process-wide report of the shapes character controllers touch: during a move the kit calls
// it once per touched shape, and it records a hit only when a component of the controller's game
// object handles "OnControllerColliderHit"; the move then takes the list. Main thread only.
#pragma once

#include <vector>

#include "Platform/PhysX/NxController.h"
#include "Runtime/Core/Math/Vector3f.h"

class Collider;

/// One touched shape of a move.
struct ControllerHit {
    /// The collider in the touched shape's user data.
    Collider* collider = nullptr;
    Vector3f point;
    Vector3f normal;
    Vector3f moveDirection;
    float moveLength = 0.0f;
};

class ControllerHitReport : public NxUserControllerHitReport {
public:
    NxControllerAction onShapeHit(const NxControllerShapeHit& hit) override;
    /// Controllers meeting each other record nothing.
    NxControllerAction onControllerHit(const NxControllersHit&) override { return NX_ACTION_NONE; }

    /// Moves the recorded hits into hits (replacing its contents); the report starts an empty list.
    void TakeHits(std::vector<ControllerHit>& hits);
    const std::vector<ControllerHit>& GetHits() const { return m_Hits; }

private:
    std::vector<ControllerHit> m_Hits;
};

/// The one report of the process, made at start-up and destroyed at exit.
ControllerHitReport& GetControllerHitReport();
