// Registration and transfers of PreloadData.
#include "Runtime/Player/PreloadData.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TransferFunctions.h"

// Makes the list of preloaded assets a registered class that the engine can create by ID and
// transfer.
IMPLEMENT_OBJECT_SERIALIZE(PreloadData)

void RegisterClass_PreloadData()
{
    // Ensures the base is registered first, and only once.
    if (!Object::IsClassIDRegistered(NamedObject::kClassID))
        RegisterClass_NamedObject();
    Object::RegisterClass(PreloadData::kClassID, NamedObject::kClassID, "PreloadData", sizeof(PreloadData),
                          CreateObjectOfClass<PreloadData>, false);
}
