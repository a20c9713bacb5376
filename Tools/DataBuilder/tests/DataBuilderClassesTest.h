// A persistence fixture whose class registry holds the builder's own class list (the engine's
// game objects, components and assets), as orvel-databuilder registers it.
#pragma once

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Serialization/tests/PersistenceTestSupport.h"
#include "Tools/DataBuilder/DataBuilder.h"

class DataBuilderClassesTest : public PersistenceTest {
protected:
    void SetUp() override
    {
        PersistenceTest::SetUp();
        ResetClassRegistryForTests();
        RegisterDataBuilderClasses();
    }
    void TearDown() override
    {
        PersistenceTest::TearDown();
        CallClassCleanupHooks();
    }
};
