// What the object model needs of the scripting runtime for an object's cached managed wrapper:
// pinning and freeing GC handles, and clearing the wrapper's native-object pointer when the
// native object goes away. The scripting bridge installs the hooks when the runtime starts.
#pragma once

#include <cstdint>

struct ScriptingObjectHooks {
    /// A pinned GC handle of the managed object.
    uint32_t (*newPinnedHandle)(void* managedObject);
    void (*freeHandle)(uint32_t handle);
    /// Clears the wrapper's native pointer (its field after the instance ID).
    void (*clearNativePointer)(void* managedObject);
};

/// The installed hooks; all null until the scripting runtime installs them (then wrappers are
/// cached without a handle and nothing is cleared).
const ScriptingObjectHooks& GetScriptingObjectHooks();
void SetScriptingObjectHooks(const ScriptingObjectHooks& hooks);
