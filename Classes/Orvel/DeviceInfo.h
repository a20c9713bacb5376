// What the engine asks about the device it runs on: identifiers, model and generation, system
// name and version, screen density, the render size the player settings ask for, processor
// architecture and physical memory. Answers that cannot change during a run are computed on
// first use and kept for the life of the process. Main thread.
#pragma once

#include "Runtime/Core/Strings/EngineString.h"

#include <cstdint>

/// The device's identifier for this installation: the vendor identifier.
const char* GetDeviceUniqueIdentifier();
/// A random UUID ("E621E1F8-C36C-495A-93FC-0C247A3E6E5F") made at the first run and kept in the
/// device's own preferences store, so it stays the same across launches.
const char* GetVendorIdentifier();
const char* GetDeviceSystemName();
const char* GetDeviceSystemVersion();
/// The hardware model identifier, such as "iPhone5,2".
const char* GetDeviceModel();
/// The generation number of the model; 0 for an unrecognised one, which is not kept.
int GetDeviceGeneration();
/// Dots per inch of the main screen, its scale included.
float GetDeviceDPI();
/// "<system name> <system version>".
EngineString GetOperatingSystemString();
/// The processor architecture's name as the system gives it, or "UNKNOWN".
EngineString GetProcessorArchitecture();
/// Megabytes of physical memory; 0 when it cannot be read.
int GetPhysicalMemoryMB();

// The rules behind the queries.
int GetDeviceGenerationForModel(const char* model);
float GetDeviceDPIForModel(const char* model, int generation, float screenScale);
void GetTargetResolutionSizeFor(int targetResolution, int generation, int screenWidth, int screenHeight, int& width,
                                int& height);
/// (free + active + inactive + wired pages) x page size, in megabytes; 64-bit arithmetic.
int GetPhysicalMemoryMBFromPageCounts(uint64_t freePages, uint64_t activePages, uint64_t inactivePages,
                                      uint64_t wiredPages, uint64_t pageSize);

/// Tests: forgets every kept answer.
void ResetDeviceInfoCachesForTests();
