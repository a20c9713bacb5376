// Registration and transfers of GraphicsSettings.
#include "Runtime/Player/GraphicsSettings.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TransferFunctions.h"

IMPLEMENT_OBJECT_SERIALIZE(GraphicsSettings)

void RegisterClass_GraphicsSettings()
{
    // The base class must be registered first, since the call below names it as parent. The check
    // keeps it from being registered twice when another manager class got there earlier.
    if (!Object::IsClassIDRegistered(GlobalGameManager::kClassID))
        RegisterClass_GlobalGameManager();
    Object::RegisterClass(GraphicsSettings::kClassID, GlobalGameManager::kClassID, "GraphicsSettings",
                          sizeof(GraphicsSettings), CreateObjectOfClass<GraphicsSettings>, false);
}
