// The internal call of the managed Animator: Animator.StringToHash, and the name hash it uses.
#pragma once

#include <cstddef>
#include <cstdint>

/// The standard CRC-32 (reflected, preset and result inverted) of the bytes.
uint32_t ComputeNameHash(const char* bytes, size_t length);

/// Registers it while the scripting runtime runs. Main thread.
void RegisterAnimatorBindings();
