/*
 * Hands the class registry one hook per camera-side class, pairing a class ID with the functions
 * that register, initialise, post-initialise and clean it up; nothing is registered or created
 * here beyond those hooks.
 */
#include "Runtime/Camera/CameraClassRegistration.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/FlareLayer.h"
#include "Runtime/Camera/FlareManager.h"
#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Objects/ClassRegistry.h"

namespace {
// Wraps the manager's destruction so that it fits the clean-up slot of the Flare hook.
void CleanupClass_Flare()
{
    DestroyFlareManager();
}
}

void RegisterCameraClasses()
{
    // A null slot means the class has no such step: Camera has no post-initialise step, while
    // RenderSettings below fills all four.
    AddClassRegistrationHook(Camera::kClassID, RegisterClass_Camera, InitializeClass_Camera, nullptr,
                             CleanupClass_Camera);
    AddClassRegistrationHook(RenderSettings::kClassID, RegisterClass_RenderSettings, InitializeClass_RenderSettings,
                             PostInitializeClass_RenderSettings, CleanupClass_RenderSettings);
    AddClassRegistrationHook(Light::kClassID, RegisterClass_Light, InitializeClass_Light, nullptr, nullptr);
    AddClassRegistrationHook(Flare::kClassID, RegisterClass_Flare, nullptr, nullptr, CleanupClass_Flare);
    AddClassRegistrationHook(FlareLayer::kClassID, RegisterClass_FlareLayer, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(HaloManager::kClassID, RegisterClass_HaloManager, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(SceneSettings::kClassID, RegisterClass_SceneSettings, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(GUILayer::kClassID, RegisterClass_GUILayer, nullptr, nullptr, CleanupClass_GUILayer);
}
