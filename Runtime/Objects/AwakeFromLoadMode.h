// The modes an object's AwakeAfterLoad is called with.
#pragma once

/// Mode passed to AwakeAfterLoad: a value or bits of it.
enum AwakeFromLoadMode {
    kDefaultAwakeFromLoad = 0,
    /// Read from a file (on the main thread, or reloaded).
    kDidLoadFromFileAwakeFromLoad = 1,
    /// The after-read step already ran on the loading thread.
    kDidLoadThreadedAwakeFromLoad = 2,
    /// Read from a file and integrated after the loading thread's step.
    kDidLoadFromDisk = kDidLoadFromFileAwakeFromLoad | kDidLoadThreadedAwakeFromLoad,
    kInstantiateOrCreateFromCodeAwakeFromLoad = 4,
    /// A component woken as its game object becomes active.
    kActivateAwakeFromLoad = 8,
    /// Animation bindings wrote the object's fields directly.
    kAnimationAwakeFromLoad = 16
};
