// What every fuzz target shares: its check, which aborts so that libFuzzer keeps the input as a
// crash, and the start of the engine's core services with the per-input CPU time limit.
#pragma once

#include <cstdlib>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Startup/RuntimeInitialize.h"
#include "Tools/FuzzSupport/InputCpuTimeLimit.h"

namespace fuzzlimits {

inline void Require(bool condition)
{
    if (!condition)
        std::abort();
}

/// The memory manager, the core's start-up callbacks and the CPU time limit; from
/// LLVMFuzzerInitialize, before anything else.
inline void StartFuzzTarget()
{
    InitializeMemoryManager();
    RunRuntimeInitializers();
    InstallInputCpuTimeLimit();
}

}  // namespace fuzzlimits
