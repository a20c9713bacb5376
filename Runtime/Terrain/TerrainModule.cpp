// The terrain module's registration hooks.
#include "Runtime/Terrain/TerrainModule.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/StaticModules.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Runtime/Terrain/Tree.h"

namespace {
// Does nothing on purpose: it fills the second slot of the module record with a real function.
void NoInternalCalls()
{
}
}  // namespace

// The three classes have no ordering between them here; a null argument leaves that step of a
// class's hook empty.
void RegisterTerrainClasses()
{
    AddClassRegistrationHook(TerrainData::kClassID, RegisterClass_TerrainData, InitializeTerrainManager, nullptr,
                             CleanupTerrainManager);
    AddClassRegistrationHook(TerrainCollider::kClassID, RegisterClass_TerrainCollider, InitializeClass_TerrainCollider,
                             nullptr, nullptr);
    AddClassRegistrationHook(Tree::kClassID, RegisterClass_Tree, InitializeClass_Tree, nullptr, nullptr);
}

void RegisterTerrainModule()
{
    // Passes function addresses; neither function is called here.
    RegisterModule(StaticModuleRecord{RegisterTerrainClasses, NoInternalCalls});
}
