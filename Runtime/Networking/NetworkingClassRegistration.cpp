// Registration hooks of the networking classes.
#include "Runtime/Networking/NetworkingClassRegistration.h"

#include "Runtime/Networking/MasterServerInterface.h"
#include "Runtime/Objects/ClassRegistry.h"

// Hands the class registry the function that registers MasterServerInterface, keyed by its class
// ID, with the remaining arguments null.
void RegisterNetworkingClasses()
{
    AddClassRegistrationHook(MasterServerInterface::kClassID, RegisterClass_MasterServerInterface, nullptr, nullptr,
                             nullptr);
}
