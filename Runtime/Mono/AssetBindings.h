// The internal calls that reach assets by path or instance ID and the animation name hash:
// Resources.Load, AnimationInfo's clip lookup and Animator.StringToHash. One registrar per
// managed class.
#pragma once

#include <cstddef>
#include <cstdint>

void RegisterInternalCalls_AnimationInfo();
void RegisterInternalCalls_Animator();
void RegisterInternalCalls_Resources();

/// The standard CRC-32 (reflected, preset and result inverted) of the bytes.
uint32_t ComputeNameHash(const char* bytes, size_t length);
