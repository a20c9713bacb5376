// Registration hooks of the settings managers, with their initialisation and clean-up work.
#include "Runtime/Player/PlayerClassHooks.h"

#include "Runtime/Meshes/MeshesClassRegistration.h"
#include "Runtime/Mono/MonoClassRegistration.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Physics/PhysicsClassRegistration.h"
#include "Runtime/Physics/PhysicsHost.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/GraphicsSettings.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/PreloadData.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Text/TextClassRegistration.h"

namespace {
// 3D physics reaches the module slot, the loop's physics passes and the time manager through its host.
void InstallPhysicsLoopHooks(const PhysicsLoopHooks& hooks)
{
    PlayerLoopCallbacks& callbacks = GetPlayerLoopCallbacks();
    callbacks.PhysicsTimeScaleZero = hooks.zeroTimeUpdate;
    callbacks.PhysicsBeforeFixedSteps = hooks.beforeFixedSteps;
    callbacks.PhysicsFixedUpdate = hooks.fixedUpdate;
    callbacks.PhysicsAfterFixedSteps = hooks.afterFixedSteps;
    callbacks.PhysicsClothUpdate = hooks.clothUpdate;
}

PhysicsHost MakePhysicsHost()
{
    PhysicsHost host;
    host.publishPhysics = SetIPhysics;
    host.installLoopHooks = InstallPhysicsLoopHooks;
    host.fixedDeltaTime = [] {
        TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? time->GetFixedDeltaTime() : 0.02f;
    };
    host.deltaTime = [] {
        TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? time->GetDeltaTime() : 0.0f;
    };
    host.frameTime = [] {
        TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? time->GetDynamicTime().curTime : 0.0;
    };
    host.lastFixedStepTime = [] {
        TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? time->GetFixedTime().curTime : 0.0;
    };
    return host;
}
}  // namespace

void RegisterPlayerClasses()
{
    SetPhysicsHost(MakePhysicsHost());
    RegisterMonoClasses();
    RegisterMeshesClasses();
    RegisterTextClasses();
    RegisterPhysicsClasses();
    AddClassRegistrationHook(TimeManager::kClassID, RegisterClass_TimeManager, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(InputManager::kClassID, RegisterClass_InputManager, InitializeClass_InputManager, nullptr,
                             CleanupClass_InputManager);
    AddClassRegistrationHook(QualitySettings::kClassID, RegisterClass_QualitySettings, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(PlayerSettings::kClassID, RegisterClass_PlayerSettings, InitializeClass_PlayerSettings,
                             PostInitializeClass_PlayerSettings, nullptr);
    AddClassRegistrationHook(BuildSettings::kClassID, RegisterClass_BuildSettings, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(GraphicsSettings::kClassID, RegisterClass_GraphicsSettings, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(PreloadData::kClassID, RegisterClass_PreloadData, nullptr, nullptr, nullptr);
}

void RegisterEngineClasses()
{
    RegisterPlayerClasses();
}
