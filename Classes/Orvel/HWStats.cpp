// Building and sending the hardware statistics report. The response is never read; a failed
// upload leaves "StatsDone" set, so the report is attempted once per installation.
#include "Classes/Orvel/HWStats.h"

#include "Classes/Orvel/DeviceInfo.h"
#include "Classes/Orvel/OSQueries.h"
#include "Classes/Orvel/PlayerPrefs.h"
#include "Classes/Orvel/ScreenManagerIPhone.h"
#include "Platform/Foundation/CommonDigest.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/UIKit/MainBundle.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Startup/CommandLine.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Networking/WWW.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Serialization/SerializedFileFormat.h"

#include <cstring>

const char* const kHardwareStatsURLInfoKey = "OrvelHardwareStatsURL";
const char* const kHardwareStatsHashSaltInfoKey = "OrvelHardwareStatsHashSalt";

namespace {
const char* const kFormSpecialCharacters = "@&;:<>=?\"'/\\!#%+";

bool IsLoopbackHost(const std::string& host)
{
    return host == "localhost" || host == "[::1]" || host.compare(0, 4, "127.") == 0;
}

EngineString InfoString(const char* key)
{
    const PropertyListValue& value = MainBundle::objectForInfoDictionaryKey(key);
    return value.isString() ? value.stringValue() : EngineString();
}

/// The endpoint to post to, or an empty text when the report is not configured or not allowed.
EngineString ConfiguredEndpoint(const HardwareStatsSettings& settings)
{
    EngineString endpoint = settings.endpointURL.empty() ? InfoString(kHardwareStatsURLInfoKey) : settings.endpointURL;
    if (endpoint.empty())
        return EngineString();
    NSURL url;
    if (!NSURL::Parse(endpoint, url) || url.hasUserInfo() ||
        !(url.IsHTTPS() || (url.scheme() == "http" && IsLoopbackHost(url.host())))) {
        WarningString("The hardware statistics endpoint is not an https URL; no report is sent");
        return EngineString();
    }
    return endpoint;
}
}

HardwareStatsSettings& GetHardwareStatsSettings()
{
    static HardwareStatsSettings s_Settings;
    return s_Settings;
}

void TakeHardwareStatsSettingsFromPlayer(HardwareStatsSettings& settings)
{
    const PlayerSettings& player = GetPlayerSettings();
    settings.enableHWStatistics = player.enableHWStatistics;
    settings.bundleIdentifier = player.iPhoneBundleIdentifier;
    const BuildSettings* build = GetBuildSettingsIfLoaded();
    settings.applicationVersion = build != nullptr ? EngineString(build->m_Version) : EngineString();
    settings.engineVersion = kEngineReleaseString;
}

HardwareStatsFacts CollectHardwareStatsFacts(const HardwareStatsSettings& settings)
{
    HardwareStatsFacts facts;
    facts.operatingSystem = GetOperatingSystemString();
    facts.processorArchitecture = GetProcessorArchitecture();
    if (IsGfxDevice()) {
        const GraphicsCaps& caps = GetGraphicsCaps();
        facts.rendererName = caps.rendererString;
        facts.vendor = caps.vendorString;
        facts.version = caps.driverVersionString;
        facts.driver = caps.driverLibraryString;
        facts.videoMemoryMB = caps.videoMemoryMB;
        facts.supportsDepthTextures = caps.hasNativeDepthTexture;
        facts.supportsShadowSamplers = caps.hasNativeShadowMap;
    } else {
        facts.rendererName = facts.vendor = facts.version = "<unknown>";
    }
    facts.processorCount = GetProcessorCount();
    facts.physicalMemoryMB = GetPhysicalMemoryMB();
    facts.screenWidth = static_cast<unsigned>(GetScreenManagerIPhone().GetWidth());
    facts.screenHeight = static_cast<unsigned>(GetScreenManagerIPhone().GetHeight());
    facts.bundleIdentifier = settings.bundleIdentifier;
    facts.deviceUniqueIdentifier = GetDeviceUniqueIdentifier();
    facts.deviceModel = GetDeviceModel();
    facts.engineVersion = settings.engineVersion;
    facts.applicationVersion = settings.applicationVersion.empty() ? "0.0.0" : settings.applicationVersion;
    return facts;
}

EngineString UrlEncodeFormValue(const EngineString& text)
{
    static const char kHexDigits[] = "0123456789abcdef";
    EngineString encoded;
    encoded.reserve(text.size());
    for (char c : text) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte == ' ') {
            encoded += '+';
        } else if (byte < 0x20 || byte > 0x7E || std::strchr(kFormSpecialCharacters, c) != nullptr) {
            encoded += '%';
            encoded += kHexDigits[byte >> 4];
            encoded += kHexDigits[byte & 0xF];
        } else {
            encoded += c;
        }
    }
    return encoded;
}

void ComputeMD5(const void* bytes, size_t length, unsigned char output[16])
{
    ComputeMD5Digest(bytes, length, output);
}

EngineString RemoveDriverTextFromVersion(const EngineString& version, const EngineString& driver)
{
    if (driver.empty())
        return version;
    size_t found = version.find(driver);
    if (found == EngineString::npos || found < 2)
        return version;
    EngineString result = version;
    result.erase(found - 1, driver.size() + 1);
    return result;
}

unsigned GetHardwareStatsFlags(const HardwareStatsFacts& facts)
{
    // The nine process-wide capability bits (0x100 ... 0x20000) are never set by this player.
    unsigned flags = 0x40 | 0x80 | 0x800;
    if (facts.supportsDepthTextures)
        flags |= 0x1000000;
    if (facts.supportsShadowSamplers)
        flags |= 0x2000000;
    return flags;
}

EngineString BuildHardwareStatsBody(const HardwareStatsFacts& facts, const EngineString& hashSalt)
{
    EngineString version = RemoveDriverTextFromVersion(facts.version, facts.driver);
    EngineString hashed = hashSalt + facts.deviceUniqueIdentifier + facts.operatingSystem +
                          facts.processorArchitecture + facts.rendererName + facts.vendor + version;
    unsigned char digest[16];
    ComputeMD5(hashed.data(), hashed.size(), digest);
    EngineString hash;
    for (unsigned char byte : digest)
        hash += FormatString("%02x", byte);

    EngineString body;
    body += "os=" + UrlEncodeFormValue(facts.operatingSystem);
    body += "&cpu=" + UrlEncodeFormValue(facts.processorArchitecture);
    body += "&gfxname=" + UrlEncodeFormValue(facts.rendererName);
    body += "&gfxvendor=" + UrlEncodeFormValue(facts.vendor);
    body += "&gfxversion=" + UrlEncodeFormValue(version);
    body += "&gfxdriver=" + UrlEncodeFormValue(facts.driver);
    body += FormatString("&cpucount=%d", facts.processorCount);
    body += FormatString("&ram=%d", facts.physicalMemoryMB);
    body += FormatString("&vram=%d", static_cast<int>(facts.videoMemoryMB));
    body += "&screen=" + UrlEncodeFormValue(FormatString("%u x %u", facts.screenWidth, facts.screenHeight));
    body += FormatString("&platform=%d", facts.runtimePlatform);
    body += FormatString("&flags=%u", GetHardwareStatsFlags(facts));
    body += "&hash=" + hash;
    body += "&appId=" + UrlEncodeFormValue(facts.bundleIdentifier);
    body += "&uuid=" + facts.deviceUniqueIdentifier;
    body += "&model=" + facts.deviceModel;
    body += "&orvel=" + facts.engineVersion;
    body += "&build=" + facts.applicationVersion;
    return body;
}

void SendHardwareStatsReport(WWW** slot)
{
    const HardwareStatsSettings& settings = GetHardwareStatsSettings();
    if (!IsInteractiveSession() || !settings.enableHWStatistics || PlayerPrefs::GetBool(kStatsDonePreferenceKey, false))
        return;
    EngineString endpoint = ConfiguredEndpoint(settings);
    if (endpoint.empty())
        return;
    PlayerPrefs::SetBool(kStatsDonePreferenceKey, true);

    EngineString salt = settings.hashSalt.empty() ? InfoString(kHardwareStatsHashSaltInfoKey) : settings.hashSalt;
    EngineString body = BuildHardwareStatsBody(CollectHardwareStatsFacts(settings), salt);
    WWWHeaders headers;
    headers["Content-Type"] = "application/x-www-form-urlencoded";
    ReleaseHardwareStatsRequest(slot);
    *slot = WWW::Create(endpoint.c_str(), body.data(), static_cast<int>(body.size()), headers);
}

void ReleaseHardwareStatsRequest(WWW** slot)
{
    if (slot == nullptr || *slot == nullptr)
        return;
    (*slot)->Release();
    *slot = nullptr;
}
