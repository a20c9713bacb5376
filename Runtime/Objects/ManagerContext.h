// The table of the 22 global and level managers with the class each slot holds, and the
// play-mode flag. Main thread only.
#pragma once

#include "Runtime/Objects/Object.h"

struct ManagerContext {
    enum Slot {
        kPlayerSettings = 0,
        kInputManager,
        kTagManager,
        kAudioManager,
        kScriptMapper,
        kMonoManager,
        kGraphicsSettings,
        kTimeManager,
        kDelayedCallManager,
        kPhysicsManager,
        kBuildSettings,
        kQualitySettings,
        kResourceManager,
        kNetworkManager,
        kMasterServerInterface,
        kNavMeshLayers,
        kPhysics2DSettings,
        kSceneSettings,
        kRenderSettings,
        kHaloManager,
        kLightmapSettings,
        kNavMeshSettings,
        kManagerCount,
        /// Slots below this hold global managers, the rest level managers.
        kGlobalManagerCount = kSceneSettings
    };

    Object* managers[kManagerCount];
    /// -1 for a slot whose class is not registered.
    int classIDs[kManagerCount];
};

/// The class name each slot holds.
const char* GetManagerContextSlotClassName(int slot);

/// The slot's manager; null when empty or for a slot outside the table.
Object* GetManagerFromContext(int slot);
Object* GetManagerPtrFromContext(int slot);
Object* GetGameManagerIfExists(int slot);
void SetManagerInContext(int slot, Object* manager);
const ManagerContext& GetManagerContext();
/// Looks each slot's class up by name; once, after the classes are registered.
void InitializeManagerContext();

/// Always true in this program (the player never leaves play mode).
bool IsPlayMode();
