// Test support for the shell's views and displays: a bundle folder with a property list and
// launch images, a device profile with its system-version flags, and an application
// controller whose window, engine view and view hierarchy are made as at launch without
// starting the engine; graphics can then be started on Mesa without the player.
#pragma once

#include "Classes/Orvel/ShellState.h"
#include "Classes/OSVersionFlags.h"
#include "Classes/Orvel/DisplayManager.h"
#include "Classes/Orvel/GlesHelper.h"
#include "Classes/Orvel/ScreenManagerIPhone.h"
#include "Classes/Orvel/TouchInput.h"
#include "Classes/Orvel/TouchMouseEmulation.h"
#include "Classes/Orvel/ActivityIndicator.h"
#include "Classes/UI/OrvelAppController.h"
#include "Classes/UI/SplashScreen.h"
#include "Runtime/Core/Files/DeviceFolders.h"
#include "Platform/Device/DeviceProfile.h"
#include "Platform/Foundation/tests/DeviceRootTestSupport.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/GL/GLPlatform.h"
#include "Platform/UIKit/MainBundle.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIView.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/ShellInputTarget.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

/// A bundle folder of its own for the test; the property list is read again on each Write.
class TestBundle {
public:
    TestBundle()
    {
        static int s_Count = 0;
        m_Path = testing::TempDir() + "orvel-shell-bundle-" + std::to_string(getpid()) + "-" + std::to_string(++s_Count);
        mkdir(m_Path.c_str(), 0755);
        Device::SetBundlePath(m_Path);
        MainBundle::ReloadInfoDictionary();
    }
    ~TestBundle()
    {
        for (const std::string& name : m_Files)
            std::remove((m_Path + "/" + name).c_str());
        rmdir(m_Path.c_str());
        Device::SetBundlePath("");
        MainBundle::ReloadInfoDictionary();
    }
    void WriteInfo(const std::string& text)
    {
        Write(kInfoPropertyListFileName, text);
        MainBundle::ReloadInfoDictionary();
    }
    /// A PNG file with just its signature and header chunk.
    void WriteLaunchImage(const std::string& name, unsigned width, unsigned height)
    {
        std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
        for (unsigned value : {width, height}) {
            for (int shift = 24; shift >= 0; shift -= 8)
                bytes += static_cast<char>((value >> shift) & 0xFF);
        }
        bytes += std::string("\x08\x06\0\0\0", 5);
        Write(name + ".png", bytes);
    }
    const std::string& path() const { return m_Path; }

private:
    void Write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(m_Path + "/" + name, std::ios::binary) << bytes;
        m_Files.push_back(name);
    }
    std::string m_Path;
    std::vector<std::string> m_Files;
};

/// The application controller with launch's view steps only.
class ViewOnlyAppController : public OrvelAppController {
public:
    /// The display manager, the main display's view and window, and the view hierarchy.
    void LaunchViews()
    {
        DisplayManager::Initialize();
        _mainDisplay = DisplayManager::Instance()->mainDisplay();
        _mainDisplay->createView(true, false);
        _window = _mainDisplay->window;
        createViewHierarchy();
    }
    /// The graphics device on the main display's new context, as the engine's graphics start.
    bool StartGraphics()
    {
        GLPlatform::Configure(GLPlatformConfig());
        GfxDevice* device = CreateGfxDevice();
        if (device == nullptr)
            return false;
        SetGfxDevice(device);
        callbackGfxInited();
        return true;
    }
};

/// An application on the device profile with a view-only controller as delegate; everything
/// process-wide the shell keeps is put back afterwards.
class ShellViewTest : public ::testing::Test {
protected:
    void StartApplication(const DeviceProfile& profile)
    {
        NSRunLoop::mainRunLoop()->Reset();
        PlatformOptions options;
        options.device = profile.name;
        UIApplication::CreateSharedApplication(options);
        SetCurrentDeviceProfile(profile);
        UIScreen::ApplyDeviceProfile();
        SetOSVersionFlags(profile.systemVersion);
        UIDevice::currentDevice().ResetOrientation();
        GetScreenManagerIPhone() = ScreenManagerIPhone();
        GetPlayerSettings().ResetValues();
        ResetShellState();
        controller = new ViewOnlyAppController();
        UIApplication::sharedApplication()->setDelegate(controller);
    }
    void TearDown() override
    {
        if (UIApplication* application = UIApplication::sharedApplication())
            application->setDelegate(nullptr);
        delete controller;
        controller = nullptr;
        HideActivityIndicator();
        DestroySplashScreen();
        DisplayManager::Destroy();
        SetGfxDevice(nullptr);
        EAGLContext::SetCurrentContext(nullptr);
        while (UIScreen::LastExternalScreen() != nullptr)
            UIScreen::DisconnectScreen(UIScreen::LastExternalScreen());
        UIApplication::DestroySharedApplication();
        NSRunLoop::mainRunLoop()->Reset();
        UIDevice::currentDevice().ResetOrientation();
        SetCurrentDeviceProfile(GetDefaultDeviceProfile());
        UIScreen::ApplyDeviceProfile();
        SetOSVersionFlags(GetDefaultDeviceProfile().systemVersion);
        GetScreenManagerIPhone() = ScreenManagerIPhone();
        GetPlayerSettings().ResetValues();
        UIView::setAnimationsEnabled(true);
        ResetShellState();
        SetPlayerPause(kPlayerRunning);
    }
    static const DeviceProfile& Profile(const char* name) { return *FindDeviceProfile(name); }

    TestBundle bundle;
    /// The device folders (preferences, the shader cache) of a view test live here, not in
    /// the user's home.
    TemporaryDeviceRoot deviceRoot;
    ViewOnlyAppController* controller = nullptr;
};

/// The application's views launched on an iPhone 4, with the shell's touches going to recorders.
class ShellTouchTest : public ShellViewTest {
protected:
    void SetUp() override
    {
        StartApplication(Profile("iphone4"));
        controller->LaunchViews();
        ResetTouchSlots();
        ResetTouchMouseEmulation();
        SetShellInputTarget(&input);
        SetShellInputEventQueue(&events);
    }
    void TearDown() override
    {
        SetShellInputTarget(nullptr);
        SetShellInputEventQueue(nullptr);
        ResetTouchSlots();
        ShellViewTest::TearDown();
    }

    RecordingShellInputTarget input;
    RecordingShellInputEventQueue events;
};
