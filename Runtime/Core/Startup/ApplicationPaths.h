// The application's standard folders as scripts see them: the data folder in the bundle, its
// streaming-assets folder, and the documents and caches folders of the device, computed on
// every call from the device's folder queries. Any thread.
#pragma once

#include "Runtime/Core/Strings/EngineString.h"

/// The bundle's "Data" folder.
EngineString GetAppDataPath();
/// The "Raw" folder inside the data folder.
EngineString GetStreamingAssetsPath();
/// The documents folder, created when missing; empty when it cannot be made.
EngineString GetPersistentDataPath();
/// The caches folder, created when missing; empty when it cannot be made.
EngineString GetTemporaryCachePath();
