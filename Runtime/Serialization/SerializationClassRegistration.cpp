// The serialization subsystem's registration hooks, on top of the object model's.
#include "Runtime/Serialization/SerializationClassRegistration.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectsClassRegistration.h"
#include "Runtime/Serialization/ResourceManager.h"

void RegisterSerializationClasses()
{
    RegisterObjectsClasses();
    AddClassRegistrationHook(ResourceManager::kClassID, RegisterClass_ResourceManager, nullptr, nullptr, nullptr);
}
