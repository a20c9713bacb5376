// The hardware statistics report: once per installation, when graphics start, one
// form-encoded POST describing the device to a statistics endpoint. It is off unless the
// player setting enables it and an endpoint is configured; the endpoint must be https (plain
// http only to a loopback host), and the hash salt comes from the configuration too.
// Main thread only.
#pragma once

#include "Runtime/Core/Strings/EngineString.h"

#include <cstddef>

class WWW;

/// Property-list keys of the application that configure the report when the settings below
/// leave the endpoint or the salt empty.
extern const char* const kHardwareStatsURLInfoKey;      ///< "OrvelHardwareStatsURL"
extern const char* const kHardwareStatsHashSaltInfoKey; ///< "OrvelHardwareStatsHashSalt"

/// What the report needs of the player and build settings and of the configuration.
struct HardwareStatsSettings {
    bool enableHWStatistics = false;  ///< the player setting "enableHWStatistics"
    EngineString bundleIdentifier;    ///< the player setting "iPhoneBundleIdentifier"
    EngineString applicationVersion;  ///< the build settings' "m_Version"; empty: no build settings
    EngineString engineVersion = "1.0.0f1";
    EngineString endpointURL;         ///< the statistics service's "/HWStats.cgi" address
    EngineString hashSalt;            ///< the text the hash starts with
};
HardwareStatsSettings& GetHardwareStatsSettings();
/// The switch and identities of the report from the loaded player and build settings and the
/// engine's release; the endpoint and the hash text stay as configured.
void TakeHardwareStatsSettingsFromPlayer(HardwareStatsSettings& settings);

/// The values of one report, in the order they are sent.
struct HardwareStatsFacts {
    EngineString operatingSystem;
    EngineString processorArchitecture;
    EngineString rendererName;
    EngineString vendor;
    EngineString version; ///< the graphics version text as the device gives it
    EngineString driver;
    int processorCount = 0;
    int physicalMemoryMB = 0;
    float videoMemoryMB = 0.0f;
    unsigned screenWidth = 0;
    unsigned screenHeight = 0;
    int runtimePlatform = 8;
    bool supportsDepthTextures = false;
    bool supportsShadowSamplers = false;
    EngineString bundleIdentifier;
    EngineString deviceUniqueIdentifier;
    EngineString deviceModel;
    EngineString engineVersion;
    EngineString applicationVersion;
};

/// The device's facts now (graphics from the current GL context, "<unknown>" without one).
HardwareStatsFacts CollectHardwareStatsFacts(const HardwareStatsSettings& settings);

/// Space as '+'; bytes below 0x20, above 0x7E and of "@&;:<>=?\"'/\\!#%+" as "%xx" (lower case).
EngineString UrlEncodeFormValue(const EngineString& text);
void ComputeMD5(const void* bytes, size_t length, unsigned char output[16]);
/// The version text without the driver text and the character before it, when the driver text
/// is found at position 2 or later; unchanged otherwise.
EngineString RemoveDriverTextFromVersion(const EngineString& version, const EngineString& driver);
unsigned GetHardwareStatsFlags(const HardwareStatsFacts& facts);
/// The request body.
EngineString BuildHardwareStatsBody(const HardwareStatsFacts& facts, const EngineString& hashSalt);

/// Sends the report when the run is interactive, the report is enabled and configured, and
/// "StatsDone" is not set; sets "StatsDone" first. The started download (posting the report)
/// is kept in the slot.
void SendHardwareStatsReport(WWW** slot);
/// Releases the download in the slot, finished or not, and clears the slot.
void ReleaseHardwareStatsRequest(WWW** slot);
