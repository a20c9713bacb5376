// The abstract manager classes: GameManager and its two families, the global managers of the
// first data file and the level managers of each level. Every manager is named after its class
// and is reached through the manager context (ManagerContext.h).
#pragma once

#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectSerialize.h"

class GameManager : public Object {
public:
    typedef Object Super;
    enum { kClassID = kGameManagerClassID };

    explicit GameManager(MemoryLabel label) : Object(label) {}
    /// Clears every context slot that holds this manager.
    ~GameManager() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    /// Called on the network slots when the application quits; nothing by default.
    virtual void NetworkOnApplicationQuit();
    /// Called on the network slots once per frame; nothing by default.
    virtual void NetworkUpdate();
};

class LevelGameManager : public GameManager {
public:
    typedef GameManager Super;
    enum { kClassID = kLevelGameManagerClassID };

    explicit LevelGameManager(MemoryLabel label) : GameManager(label) {}

    /// The name of the object's class.
    const char* GetName() const override;
    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    /// Object's (empty) fields under a type tree rooted as "LevelGameManager".
    DECLARE_OBJECT_SERIALIZE()
};

class GlobalGameManager : public GameManager {
public:
    typedef GameManager Super;
    enum { kClassID = kGlobalGameManagerClassID };

    explicit GlobalGameManager(MemoryLabel label) : GameManager(label) {}

    /// The name of the object's class.
    const char* GetName() const override;
    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    /// Object's (empty) fields under a type tree rooted as "GlobalGameManager".
    DECLARE_OBJECT_SERIALIZE()
};

template <class TransferFunction>
void LevelGameManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

template <class TransferFunction>
void GlobalGameManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

void RegisterClass_GameManager();
void RegisterClass_LevelGameManager();
void RegisterClass_GlobalGameManager();
