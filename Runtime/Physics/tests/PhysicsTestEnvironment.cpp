// The test program's memory manager and run-time services, set up once.
#include <gtest/gtest.h>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Startup/RuntimeInitialize.h"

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
