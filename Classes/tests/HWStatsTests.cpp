// The hardware statistics report: the body's fields, their order and encoding, the hash, the
// driver-text rule, and when a report is sent (to a loopback server) and when not.
#include "Classes/Orvel/HWStats.h"
#include "Classes/Orvel/OSQueries.h"
#include "Classes/Orvel/PlayerPrefs.h"
#include "Classes/Orvel/WWWConnection.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/Foundation/URLConnection.h"
#include "Platform/Foundation/tests/DeviceRootTestSupport.h"
#include "Platform/Foundation/tests/LoopbackHTTPServer.h"
#include "Runtime/Core/Startup/CommandLine.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Networking/WWW.h"
#include "Runtime/Networking/iPhoneWWW.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Serialization/SerializedFileFormat.h"
#include "Runtime/TestSupport/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {
HardwareStatsFacts FixtureFacts()
{
    HardwareStatsFacts facts;
    facts.operatingSystem = "iPhone OS 7.0";
    facts.processorArchitecture = "armv7s";
    facts.rendererName = "PowerVR SGX 543";
    facts.vendor = "Imagination Technologies";
    facts.version = "OpenGL ES 2.0 IMGSGX543-87";
    facts.driver = "IMGSGX543-87";
    facts.processorCount = 2;
    facts.physicalMemoryMB = 1015;
    facts.videoMemoryMB = 255.9f;
    facts.screenWidth = 640;
    facts.screenHeight = 1136;
    facts.supportsDepthTextures = true;
    facts.bundleIdentifier = "com.example.quiz";
    facts.deviceUniqueIdentifier = "UUID-1";
    facts.deviceModel = "iPhone5,2";
    facts.engineVersion = "1.0.0f1";
    facts.applicationVersion = "0.0.0";
    return facts;
}

const char* const kFixtureSalt = "0123456789abcdefghijklmnopqr";

bool RunLoopUntil(const std::function<bool()>& done, double seconds = 10.0)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        if (!NSRunLoop::mainRunLoop()->RunOnce(NSDefaultRunLoopMode, true))
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
}

TEST(HardwareStatsBody, FieldsInOrderWithTheMarkedOnesFormEncoded)
{
    EXPECT_EQ("os=iPhone+OS+7.0&cpu=armv7s&gfxname=PowerVR+SGX+543&gfxvendor=Imagination+Technologies"
              "&gfxversion=OpenGL+ES+2.0&gfxdriver=IMGSGX543-87&cpucount=2&ram=1015&vram=255"
              "&screen=640+x+1136&platform=8&flags=16779456&hash=bec8e924767d067d0b7e89c4ff24a6f8"
              "&appId=com.example.quiz&uuid=UUID-1&model=iPhone5,2&orvel=1.0.0f1&build=0.0.0",
              BuildHardwareStatsBody(FixtureFacts(), kFixtureSalt));
}

TEST(HardwareStatsBody, FlagsAlwaysHoldTheFixedBitsAndTheTwoCapabilities)
{
    HardwareStatsFacts facts;
    EXPECT_EQ(0x8C0u, GetHardwareStatsFlags(facts));
    facts.supportsDepthTextures = true;
    facts.supportsShadowSamplers = true;
    EXPECT_EQ(0x30008C0u, GetHardwareStatsFlags(facts));
}

TEST(HardwareStatsBody, FormEncodingAndDriverTextRemoval)
{
    struct Encoding {
        const char* text;
        const char* encoded;
    } encodings[] = {
        {"a b", "a+b"},
        {"a/b", "a%2fb"},
        {"@&;:<>=?\"'/\\!#%+", "%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b"},
        {"tab\there\x7f\xc3\xa9", "tab%09here%7f%c3%a9"},
        {"Az09-_.~,()*$", "Az09-_.~,()*$"},
    };
    for (const Encoding& e : encodings)
        EXPECT_EQ(e.encoded, UrlEncodeFormValue(e.text)) << e.text;

    struct Removal {
        const char* version;
        const char* driver;
        const char* result;
    } removals[] = {
        {"OpenGL ES 2.0 drv", "drv", "OpenGL ES 2.0"},
        {"OpenGL ES 3.0 drv tail", "drv", "OpenGL ES 3.0 tail"},
        {"drv OpenGL", "drv", "drv OpenGL"},
        {"xdrv OpenGL", "drv", "xdrv OpenGL"},
        {"OpenGL ES", "none", "OpenGL ES"},
        {"OpenGL ES", "", "OpenGL ES"},
    };
    for (const Removal& r : removals)
        EXPECT_EQ(r.result, RemoveDriverTextFromVersion(r.version, r.driver)) << r.version;

    unsigned char digest[16];
    ComputeMD5("abc", 3, digest);
    EXPECT_EQ(0x90, digest[0]);
    EXPECT_EQ(0x72, digest[15]);
}

class HardwareStatsSendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        NSRunLoop::mainRunLoop()->Reset();
        // Downloads run over the shell's connections, as the launch installs them.
        InstallWWWDownloads();
        SetInteractive(true);
        GetHardwareStatsSettings() = HardwareStatsSettings();
    }
    void TearDown() override
    {
        ReleaseHardwareStatsRequest(&m_Slot);
        GetHardwareStatsSettings() = HardwareStatsSettings();
        SetInteractive(true);
        SetWWWConnectionCallbacks(WWWConnectionCallbacks());
        SetWWWConnectionFunctions(WWWConnectionFunctions());
        NSRunLoop::mainRunLoop()->Reset();
    }
    static void SetInteractive(bool interactive)
    {
        static const char* const kInteractive[] = {"player"};
        static const char* const kBatch[] = {"player", "-batchmode"};
        if (interactive)
            ParseCommandLine(1, kInteractive);
        else
            ParseCommandLine(2, kBatch);
    }
    void Configure(const LoopbackHTTPServer& server)
    {
        HardwareStatsSettings& settings = GetHardwareStatsSettings();
        settings.enableHWStatistics = true;
        settings.endpointURL = server.URL("/HWStats.cgi");
        settings.hashSalt = kFixtureSalt;
        settings.bundleIdentifier = "com.example.quiz";
    }

    TemporaryDeviceRoot m_Root;
    WWW* m_Slot = nullptr;
};

TEST_F(HardwareStatsSendTest, EnabledAndConfiguredSendsOnePostPerInstallation)
{
    LoopbackHTTPServer server([](const LoopbackHTTPRequest&, LoopbackHTTPServer::Client& client) {
        client.Send(LoopbackHTTPResponse("200 OK", "Content-Length: 0\r\n", ""));
    });
    Configure(server);
    SendHardwareStatsReport(&m_Slot);
    ASSERT_NE(nullptr, m_Slot);
    EXPECT_EQ("yes", PlayerPrefs::GetString(kStatsDonePreferenceKey));
    ASSERT_TRUE(RunLoopUntil([&] { return !server.Requests().empty() && m_Slot->IsTransferDone(); }));
    LoopbackHTTPRequest request = server.Requests()[0];
    EXPECT_EQ("POST", request.method);
    EXPECT_EQ("/HWStats.cgi", request.target);
    EXPECT_EQ("application/x-www-form-urlencoded", request.Header("content-type"));
    EXPECT_EQ(0u, request.body.find("os="));
    EXPECT_NE(std::string::npos, request.body.find("&appId=com.example.quiz&uuid="));
    EXPECT_EQ(std::to_string(request.body.size()), request.Header("content-length"));
    EXPECT_FALSE(request.Header("x-orvel-version").empty()) << "posted through a download object";

    ReleaseHardwareStatsRequest(&m_Slot);
    EXPECT_EQ(nullptr, m_Slot);
    // A request starts its connection at once: none is started, so none can arrive later.
    const int connections = URLConnection::GetLiveConnectionCount();
    SendHardwareStatsReport(&m_Slot);
    EXPECT_EQ(nullptr, m_Slot);
    EXPECT_EQ(connections, URLConnection::GetLiveConnectionCount());
    EXPECT_EQ(1u, server.Requests().size());
}

// The report describes the running device: its graphics strings with the driver text taken
// out of the version, the driver text itself, the graphics memory and the device's processors.
TEST_F(HardwareStatsSendTest, TheReportCarriesTheGraphicsDeviceAndTheDeviceProcessors)
{
    LoopbackHTTPServer server([](const LoopbackHTTPRequest&, LoopbackHTTPServer::Client& client) {
        client.Send(LoopbackHTTPResponse("200 OK", "Content-Length: 0\r\n", ""));
    });
    Configure(server);
    SetGfxDevice(new RecordingGfxDevice());
    const GraphicsCaps saved = gGraphicsCaps;
    gGraphicsCaps.rendererString = "PowerVR SGX 543";
    gGraphicsCaps.vendorString = "Imagination Technologies";
    gGraphicsCaps.driverVersionString = "OpenGL ES 2.0 IMGSGX543-87";
    gGraphicsCaps.driverLibraryString = "IMGSGX543-87";
    gGraphicsCaps.videoMemoryMB = 255.9f;
    SendHardwareStatsReport(&m_Slot);
    gGraphicsCaps = saved;
    SetGfxDevice(nullptr);
    ASSERT_NE(nullptr, m_Slot);
    ASSERT_TRUE(RunLoopUntil([&] { return !server.Requests().empty() && m_Slot->IsTransferDone(); }));
    const std::string body = server.Requests()[0].body;
    EXPECT_NE(std::string::npos, body.find("&gfxname=PowerVR+SGX+543&gfxvendor=Imagination+Technologies"
                                           "&gfxversion=OpenGL+ES+2.0&gfxdriver=IMGSGX543-87&cpucount=" +
                                           std::to_string(GetProcessorCount()) + "&ram="))
        << body;
    EXPECT_NE(std::string::npos, body.find("&vram=255&screen=")) << body;
}

// The graphics start takes the switch and the application's identity from the player settings
// (without build settings the application version is "0.0.0").
TEST_F(HardwareStatsSendTest, ThePlayerSettingsSwitchTheReportAndNameTheApplication)
{
    LoopbackHTTPServer server([](const LoopbackHTTPRequest&, LoopbackHTTPServer::Client& client) {
        client.Send(LoopbackHTTPResponse("200 OK", "Content-Length: 0\r\n", ""));
    });
    PlayerSettings& player = GetPlayerSettings();
    const PlayerSettings saved = player;
    HardwareStatsSettings& settings = GetHardwareStatsSettings();
    settings.endpointURL = server.URL("/HWStats.cgi");
    player.enableHWStatistics = false;
    TakeHardwareStatsSettingsFromPlayer(settings);
    SendHardwareStatsReport(&m_Slot);
    EXPECT_EQ(nullptr, m_Slot) << "switched off in the player settings";
    EXPECT_FALSE(PlayerPrefs::HasKey(kStatsDonePreferenceKey));

    player.enableHWStatistics = true;
    player.iPhoneBundleIdentifier = "org.example.atlas";
    TakeHardwareStatsSettingsFromPlayer(settings);
    player = saved;
    SendHardwareStatsReport(&m_Slot);
    ASSERT_NE(nullptr, m_Slot);
    ASSERT_TRUE(RunLoopUntil([&] { return !server.Requests().empty() && m_Slot->IsTransferDone(); }));
    const std::string body = server.Requests()[0].body;
    EXPECT_NE(std::string::npos, body.find("&appId=org.example.atlas&uuid=")) << body;
    EXPECT_NE(std::string::npos, body.find(std::string("&orvel=") + kEngineReleaseString + "&build=0.0.0")) << body;
}

TEST_F(HardwareStatsSendTest, NothingIsSentOrRecordedWhenOffUnconfiguredInBatchModeOrOverPlainHttp)
{
    LoopbackHTTPServer server([](const LoopbackHTTPRequest&, LoopbackHTTPServer::Client& client) {
        client.Send(LoopbackHTTPResponse("200 OK", "Content-Length: 0\r\n", ""));
    });
    struct Case {
        const char* name;
        std::function<void(HardwareStatsSettings&)> change;
        bool interactive;
    } cases[] = {
        {"off", [](HardwareStatsSettings& s) { s.enableHWStatistics = false; }, true},
        {"no endpoint", [](HardwareStatsSettings& s) { s.endpointURL.clear(); }, true},
        {"batch mode", [](HardwareStatsSettings&) {}, false},
        {"plain http", [](HardwareStatsSettings& s) { s.endpointURL = "http://stats.example.org/HWStats.cgi"; }, true},
    };
    ConsoleCapture log;
    const int connections = URLConnection::GetLiveConnectionCount();
    for (const Case& c : cases) {
        Configure(server);
        c.change(GetHardwareStatsSettings());
        SetInteractive(c.interactive);
        SendHardwareStatsReport(&m_Slot);
        EXPECT_EQ(nullptr, m_Slot) << c.name;
        EXPECT_EQ(connections, URLConnection::GetLiveConnectionCount()) << c.name << ": a connection was started";
        EXPECT_FALSE(PlayerPrefs::HasKey(kStatsDonePreferenceKey)) << c.name;
    }
    EXPECT_TRUE(log.Contains("not an https URL"));
    EXPECT_TRUE(server.Requests().empty());
}
