// The simulated device's folders: the application bundle (the folder that holds Data/),
// and Documents, Library, Library/Caches and Library/Preferences under one device root, with the
// system's font folder, System/Library/Fonts/Cache, beside them.
#pragma once

#include <string>

namespace Device {

/// The bundle: ORVEL_BUNDLE_PATH when set, else the folder of the running executable. A relative
/// folder in the environment (here and for the device root) is taken from the working folder.
std::string GetBundlePath();
/// The device root: ORVEL_DEVICE_ROOT when set, else "$HOME/.orvel-device".
std::string GetDeviceRoot();
std::string GetDocumentsFolder();
/// The Library folder, parent of Caches and Preferences.
std::string GetLibraryFolder();
std::string GetCachesFolder();
std::string GetPreferencesFolder();
/// The system font folder: ORVEL_SYSTEM_FONTS_PATH when set, else System/Library/Fonts/Cache
/// under the device root.
std::string GetSystemFontsFolder();

/// Overrides for the command line and tests; an empty string restores the default.
void SetBundlePath(const std::string& path);
void SetDeviceRoot(const std::string& path);

}
