// The standard store is forgotten on both ends so no test sees another's values.
#include "Platform/Foundation/tests/DeviceRootTestSupport.h"

#include "Runtime/Core/Files/DeviceFolders.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Runtime/Core/Files/FileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>

TemporaryDeviceRoot::TemporaryDeviceRoot()
{
    std::string pattern = testing::TempDir() + "orvel-device-XXXXXX";
    if (mkdtemp(&pattern[0]) != nullptr)
        m_Path = pattern;
    NSUserDefaults::resetStandardUserDefaults();
    Device::SetDeviceRoot(m_Path);
}

TemporaryDeviceRoot::~TemporaryDeviceRoot()
{
    NSUserDefaults::resetStandardUserDefaults();
    Device::SetDeviceRoot("");
    if (!m_Path.empty())
        DeleteFileOrDirectory(m_Path);
}
