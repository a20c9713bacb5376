// The small questions the engine's platform-independent code asks the platform (time since
// start-up, folders, language, reachability, processor count, system version range) and the
// player settings the shell reads. Main thread unless a query says otherwise.
#pragma once

#include "Runtime/Core/Strings/EngineString.h"

#include <cstdint>

/// Monotonic seconds since the first call, which answers 0. Any thread.
double GetTimeSinceStartup();

/// The first folder of the system's folder query for the directory kind (NSSearchPathDirectory)
/// in the user domain; empty when there is none.
void GetSearchPath(EngineString& path, int directory);
EngineString GetDocumentsPath();
EngineString GetLibraryPath();
EngineString GetCachesPath();
/// The bundle's folder, read once and kept.
EngineString GetAppBundlePath();

/// The language number of the first preferred language (table of the two-letter codes); 40
/// when there is none or its code is not in the table. Computed once and kept.
int GetSystemLanguage();
/// Tests: the next query reads the preferred languages again.
void ForgetSystemLanguageForTests();
/// The number for a language entry such as "pt-BR", from its first two letters; 40 otherwise.
int GetSystemLanguageForCode(const char* language);

/// Marks the file as not to be backed up (extended attribute "com.apple.MobileBackup" = 1);
/// a failure is reported and answered false.
bool ExcludeFromBackup(const char* path);

enum InternetReachability {
    kNotReachable = 0,
    kReachableViaCarrierDataNetwork = 1,
    kReachableViaLocalAreaNetwork = 2,
};
/// How the internet (the address 0.0.0.0) is reached now.
int GetInternetReachability();
/// The answer for the flags of a reachability query.
int GetInternetReachabilityForFlags(uint32_t flags);

int GetProcessorCount();
/// The system version is not below `minVersion` and below `maxVersion`, numerically.
bool IsSystemVersionInRange(const char* minVersion, const char* maxVersion);

/// Player settings of the display buffers and rotation.
bool GetUse32BitDisplayBuffer();
bool GetUse24BitDepthBuffer();
bool GetUseOSAutorotation();
/// The player settings' "targetResolution", from which the render size is derived.
int GetTargetResolutionSetting();
