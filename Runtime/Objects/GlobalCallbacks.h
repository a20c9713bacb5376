// Process-wide notification arrays through which optional parts of the engine
// hook into the core without the core knowing them. Main thread only, no locks.
#pragma once

typedef void CallbackFunction();

/// Six function slots; an empty slot is null.
class CallbackArray {
public:
    enum { kSlotCount = 6 };

    /// Puts the function into the first empty slot; with every slot taken it is
    /// not added.
    void Register(CallbackFunction* function);
    /// Clears every slot that holds the function.
    void Unregister(CallbackFunction* function);
    /// Calls the non-empty slots in slot order.
    void Invoke() const;
    CallbackFunction* GetSlot(int slot) const { return m_Slots[slot]; }

private:
    CallbackFunction* m_Slots[kSlotCount];
};

struct GlobalCallbacks {
    enum {
        /// After a level has loaded, right after "OnLevelWasLoaded" was broadcast.
        kDidLoadLevel = 0,
        /// Registered into by the legacy animation's start-up; not invoked.
        kLegacyAnimation = 1,
        /// After the previous level's objects were destroyed during a level change.
        kDidUnloadPreviousLevel = 2,
        /// At the end of the engine's start-up with graphics.
        kInitializedEngineGraphics = 5,
        kArrayCount = 8
    };
    CallbackArray arrays[kArrayCount];
};

/// The table; every slot is null from static initialisation on.
GlobalCallbacks& GetGlobalCallbacks();
