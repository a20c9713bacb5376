// The kit's controller manager of the process: made with the physics SDK and released with it.
// Its allocator goes straight to the C library, not to the engine's memory manager. Main thread only.
#pragma once

class NxControllerManager;

/// Called by InitializePhysics once the SDK exists.
void CreateControllerManager();
/// Called by CleanupPhysics while the scenes still exist: the character controllers forget their
/// kit controllers, which the manager then releases with itself.
void ReleaseControllerManager();
/// Null while physics is off.
NxControllerManager* GetControllerManager();
