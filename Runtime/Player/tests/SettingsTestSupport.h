// Fixture of the settings-manager tests: the engine classes of the data builder registered, a
// data folder with a persistent manager, a temporary device root for the preferences, and
// loading of the global managers from a first data file built from a text description.
#pragma once

#include "Platform/Foundation/tests/DeviceRootTestSupport.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameManagerLoading.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Serialization/tests/PersistenceTestSupport.h"
#include "Tools/DataBuilder/DataBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class SettingsTest : public PersistenceTest {
protected:
    void SetUp() override
    {
        PersistenceTest::SetUp();
        m_Device.reset(new TemporaryDeviceRoot());
        ResetClassRegistryForTests();
        RegisterDataBuilderClasses();
    }
    void TearDown() override
    {
        for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
            SetManagerInContext(slot, nullptr);
        PersistenceTest::TearDown();
        CallClassCleanupHooks();
        m_Device.reset();
    }
    // Builds "mainData" from the description's objects, then loads the global managers from it
    // as a new process would; the loading error, empty on success.
    std::string BuildAndLoad(const std::string& objects)
    {
        SceneDescription description;
        std::string error;
        if (!ParseSceneDescription("file \"mainData\"\n" + objects, description, error))
            return error;
        {
            DataBuilder builder;
            if (!builder.Build(description, m_Folder))
                return builder.GetError();
        }
        return Load();
    }
    // Writes "mainData" from objects made in code (for values the builder cannot check back),
    // then loads the global managers from it.
    std::string WriteAndLoad(std::vector<Object*> objects)
    {
        if (!Write("mainData", objects))
            return "the file was not written";
        return Load();
    }
    std::string Load()
    {
        Restart();
        InitializeManagerContext();
        ConsoleCapture console;
        return PlayerLoadGlobalManagers("mainData");
    }

    std::unique_ptr<TemporaryDeviceRoot> m_Device;
};
