// The abstract manager classes and their registration.
#include "Runtime/Objects/GameManager.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"

// Supplies the shared behaviour of managers and registers their abstract classes. A manager being
// destroyed checks all context slots, without stopping at the first match, so none keeps a pointer
// to it.
GameManager::~GameManager()
{
    for (int i = 0; i < ManagerContext::kManagerCount; ++i)
        if (GetManagerFromContext(i) == this)
            SetManagerInContext(i, nullptr);
}

void GameManager::NetworkOnApplicationQuit()
{
}

void GameManager::NetworkUpdate()
{
}

const char* LevelGameManager::GetName() const
{
    return GetClassName().c_str();
}

const char* GlobalGameManager::GetName() const
{
    return GetClassName().c_str();
}

void RegisterClass_GameManager()
{
    if (!Object::IsClassIDRegistered(kObjectClassID))
        RegisterClass_Object();
    // Abstract classes pass CreateNothing as their factory and true as the last argument, where
    // concrete ones pass CreateObjectOfClass and false.
    Object::RegisterClass(GameManager::kClassID, kObjectClassID, "GameManager", sizeof(GameManager), CreateNothing, true);
}

void RegisterClass_LevelGameManager()
{
    if (!Object::IsClassIDRegistered(GameManager::kClassID))
        RegisterClass_GameManager();
    Object::RegisterClass(LevelGameManager::kClassID, GameManager::kClassID, "LevelGameManager",
                          sizeof(LevelGameManager), CreateNothing, true);
}

void RegisterClass_GlobalGameManager()
{
    // Bases register first, each on demand: GlobalGameManager pulls in GameManager, which pulls in
    // Object, so callers needn't order these calls.
    if (!Object::IsClassIDRegistered(GameManager::kClassID))
        RegisterClass_GameManager();
    Object::RegisterClass(GlobalGameManager::kClassID, GameManager::kClassID, "GlobalGameManager",
                          sizeof(GlobalGameManager), CreateNothing, true);
}
