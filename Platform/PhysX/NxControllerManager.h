// The controller manager: makes capsule controllers in a scene and releases them, allocating
// through the allocator it was created with. Main thread only.
#pragma once

#include <cstdint>

#include "Platform/PhysX/NxController.h"
#include "Platform/PhysX/NxKitServices.h"

class NxActor;
class NxScene;

class NxControllerManager {
public:
    explicit NxControllerManager(NxUserAllocator& allocator);
    /// Releases every controller it made.
    ~NxControllerManager();
    NxControllerManager(const NxControllerManager&) = delete;
    NxControllerManager& operator=(const NxControllerManager&) = delete;

    uint32_t getNbControllers() const { return uint32_t(m_Controllers.size()); }
    NxController* getController(uint32_t index) const
    {
        return index < m_Controllers.size() ? m_Controllers[index] : nullptr;
    }
    /// A controller with its actor in the scene; null (with an error report) without a scene, for
    /// a description its test refuses, or when the scene refuses the actor.
    NxController* createController(NxScene* scene, const NxControllerDesc& desc);
    /// Releases the controller and its actor; the controller's scene must still exist.
    void releaseController(NxController& controller);
    void purgeControllers();
    /// Moves are applied at once; nothing is left to update.
    void updateControllers() {}

    /// Kit-internal: the controller whose actor this is, or null.
    NxController* FindControllerOfActor(const NxActor& actor) const;
    NxUserAllocator& GetAllocator() const { return m_Allocator; }

private:
    NxUserAllocator& m_Allocator;
    nxkit::Array<NxController*> m_Controllers;
};

/// A manager allocating through the allocator; null (with an error report) without one.
NxControllerManager* NxCreateControllerManager(NxUserAllocator* allocator);
/// Releases the manager and every controller it made; null is ignored.
void NxReleaseControllerManager(NxControllerManager* manager);
