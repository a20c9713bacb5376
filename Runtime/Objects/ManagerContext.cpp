// The manager context table and its slot class names.
#include "Runtime/Objects/ManagerContext.h"

namespace {
// Indexed by ManagerContext::Slot, so the order must match the enum: entry 7, "TimeManager",
// belongs to kTimeManager. A new slot needs its name at the same position, or later slots resolve
// to the wrong class.
const char* const kSlotClassNames[ManagerContext::kManagerCount] = {
    "PlayerSettings",     "InputManager",     "TagManager",      "AudioManager",          "ScriptMapper",
    "MonoManager",        "GraphicsSettings", "TimeManager",     "DelayedCallManager",    "PhysicsManager",
    "BuildSettings",      "QualitySettings",  "ResourceManager", "NetworkManager",        "MasterServerInterface",
    "NavMeshLayers",      "Physics2DSettings", "SceneSettings",  "RenderSettings",        "HaloManager",
    "LightmapSettings",   "NavMeshSettings"};

// The -1 values are written out because omitted array elements would start as 0, which does not
// mark an unregistered class.
ManagerContext s_Context = {{}, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}};

const unsigned char s_PlayMode = 1;

// The bounds check shared by the slot accessors: 0 to 21 pass, while -1 and kManagerCount (22) do
// not.
bool IsSlot(int slot)
{
    return slot >= 0 && slot < ManagerContext::kManagerCount;
}
}

const char* GetManagerContextSlotClassName(int slot)
{
    return IsSlot(slot) ? kSlotClassNames[slot] : "";
}

Object* GetManagerFromContext(int slot)
{
    return IsSlot(slot) ? s_Context.managers[slot] : nullptr;
}

Object* GetManagerPtrFromContext(int slot)
{
    return GetManagerFromContext(slot);
}

Object* GetGameManagerIfExists(int slot)
{
    return GetManagerFromContext(slot);
}

// Replaces the pointer without destroying the previous manager; null empties the slot, and a slot
// outside the table is ignored.
void SetManagerInContext(int slot, Object* manager)
{
    if (IsSlot(slot))
        s_Context.managers[slot] = manager;
}

const ManagerContext& GetManagerContext()
{
    return s_Context;
}

void InitializeManagerContext()
{
    for (int i = 0; i < ManagerContext::kManagerCount; ++i)
        s_Context.classIDs[i] = -1;
    for (int i = 0; i < ManagerContext::kManagerCount; ++i)
        s_Context.classIDs[i] = Object::StringToClassID(kSlotClassNames[i]);
}

bool IsPlayMode()
{
    return s_PlayMode != 0;
}
