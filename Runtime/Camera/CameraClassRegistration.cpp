#include "Runtime/Camera/CameraClassRegistration.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Objects/ClassRegistry.h"

void RegisterCameraClasses()
{
    AddClassRegistrationHook(Camera::kClassID, RegisterClass_Camera, InitializeClass_Camera, nullptr,
                             CleanupClass_Camera);
}
