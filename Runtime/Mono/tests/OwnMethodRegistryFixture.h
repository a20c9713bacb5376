// A test fixture with method and type registries of its own over the fixture runtime: clearing
// the manager's registries would leave its common table pointing at destroyed records.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "MonoTestEnvironment.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingMethodFactory_Mono.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingTypeRegistry.h"

class OwnMethodRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        manager = &GetFixtureMonoManager();
        types.reset(new ScriptingTypeRegistry(manager));
        ownRegistry.reset(new ScriptingMethodRegistry(&factory, types.get()));
        registry = ownRegistry.get();
        derived = GetFixtureClass("DerivedScript");
        ASSERT_NE(nullptr, derived);
    }

    MonoManager* manager = nullptr;
    ScriptingMethodFactory_Mono factory;
    std::unique_ptr<ScriptingTypeRegistry> types;
    std::unique_ptr<ScriptingMethodRegistry> ownRegistry;
    ScriptingMethodRegistry* registry = nullptr;
    MonoClass* derived = nullptr;
};
