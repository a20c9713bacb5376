// Creation and release of controllers and of the manager.
#include "Platform/PhysX/NxControllerManager.h"

#include "Platform/PhysX/NxCapsuleControllerImpl.h"

// Creates controllers, keeps the live ones in a list and destroys them through the allocator the
// manager was given. A controller enters the list only after its actor turned out to exist, so a
// failed creation leaves the list as it was. Every removal goes through releaseController, which
// purging and the destructor also end up in.
NxControllerManager::NxControllerManager(NxUserAllocator& allocator)
    : m_Allocator(allocator), m_Controllers(nxkit::StlAllocator<NxController*>(allocator))
{
}

NxControllerManager::~NxControllerManager()
{
    purgeControllers();
}

NxController* NxControllerManager::createController(NxScene* scene, const NxControllerDesc& desc)
{
    if (scene == nullptr) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "createController: no scene");
        return nullptr;
    }
    if (desc.getType() != NX_CONTROLLER_CAPSULE || !desc.isValid()) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "createController: invalid controller description");
        return nullptr;
    }
    // The downcast holds because the type test above lets only capsule descriptions through.
    const NxCapsuleControllerDesc& capsule = static_cast<const NxCapsuleControllerDesc&>(desc);
    NxCapsuleControllerImpl* controller =
        nxkit::New<NxCapsuleControllerImpl>(m_Allocator, "NxCapsuleController", *this, *scene, capsule);
    if (controller == nullptr || controller->getActor() == nullptr) {
        NX_REPORT_ERROR(NXE_INVALID_OPERATION, "createController: the scene refused the controller's actor");
        nxkit::Delete(m_Allocator, controller);
        return nullptr;
    }
    m_Controllers.push_back(controller);
    return controller;
}

void NxControllerManager::releaseController(NxController& controller)
{
    for (size_t i = 0; i < m_Controllers.size(); ++i)
        if (m_Controllers[i] == &controller) {
            // Taken off the list before it is destroyed, so the list never holds a dangling
            // pointer. Later controllers move down one place, which changes their index in
            // getController.
            m_Controllers.erase(m_Controllers.begin() + i);
            nxkit::Delete(m_Allocator, static_cast<NxCapsuleControllerImpl*>(&controller));
            return;
        }
    NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "releaseController: the controller is not this manager's");
}

void NxControllerManager::purgeControllers()
{
    // Releases the newest first. The last entry is always found in the list, so each pass shortens
    // it by one and the loop ends.
    while (!m_Controllers.empty())
        releaseController(*m_Controllers.back());
}

NxController* NxControllerManager::FindControllerOfActor(const NxActor& actor) const
{
    for (NxController* controller : m_Controllers)
        if (controller->getActor() == &actor)
            return controller;
    return nullptr;
}

NxControllerManager* NxCreateControllerManager(NxUserAllocator* allocator)
{
    if (allocator == nullptr) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "NxCreateControllerManager: no allocator");
        return nullptr;
    }
    return nxkit::New<NxControllerManager>(*allocator, "NxControllerManager", *allocator);
}

void NxReleaseControllerManager(NxControllerManager* manager)
{
    // The manager's memory came from the allocator it holds, so that same one has to free it.
    if (manager != nullptr)
        nxkit::Delete(manager->GetAllocator(), manager);
}
