// The test program's memory manager and run-time services, set up once.
#include <gtest/gtest.h>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Startup/RuntimeInitialize.h"

// Under the leak checker: the script tests start the scripting runtime and never shut it down, so
// it keeps its own allocations until the process ends; its library is not reported.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libmonoboehm-2.0.so\n";
}

namespace {

class PhysicsTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        InitializeMemoryManager();
        RunRuntimeInitializers();
    }
    void TearDown() override { RunRuntimeCleanups(); }
};

const ::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new PhysicsTestEnvironment);

}  // namespace
