// The navigation module's registration hooks.
#include "Runtime/Navigation/NavigationModule.h"

#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshLayers.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/Navigation/NavMeshSettings.h"
#include "Runtime/Navigation/OffMeshLink.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/StaticModules.h"

namespace {
// Announces the navigation classes to the object model: RegisterNavigationModule hands over a
// record whose first function adds a registration hook per class. This empty function fills the
// record's second slot.
void NoInternalCalls()
{
}
}  // namespace

void RegisterNavigationClasses()
{
    // A null argument stands for a start or end hook that the class does not have.
    AddClassRegistrationHook(NavMeshLayers::kClassID, RegisterClass_NavMeshLayers, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(NavMesh::kClassID, RegisterClass_NavMesh, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(NavMeshAgent::kClassID, RegisterClass_NavMeshAgent, InitializeClass_NavMeshAgent, nullptr,
                             nullptr);
    // The manager has no entry of its own in this list, so its making and destruction hang on the
    // settings class's start and end hooks.
    AddClassRegistrationHook(NavMeshSettings::kClassID, RegisterClass_NavMeshSettings, InitializeNavMeshManager,
                             nullptr, CleanupNavMeshManager);
    AddClassRegistrationHook(OffMeshLink::kClassID, RegisterClass_OffMeshLink, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(NavMeshObstacle::kClassID, RegisterClass_NavMeshObstacle,
                             InitializeClass_NavMeshObstacle, nullptr, nullptr);
}

void RegisterNavigationModule()
{
    RegisterModule(StaticModuleRecord{RegisterNavigationClasses, NoInternalCalls});
}
