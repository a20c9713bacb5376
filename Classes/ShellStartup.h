// What the process entry runs before the application object exists: the shell's early set-up,
// the command line, and the registration of the managed modules and of the native entry
// points that scripts call. The runtime compiles the modules just in time from Data/Managed;
// registering them records them, and the entry points are resolved in the executable, which
// exports its symbols. Main thread, once.
#pragma once

#include "Platform/UIKit/NSException.h"

#include <cstdarg>
#include <vector>

/// Whether the command line asks for the usage ("--help", "-help" or "-h").
bool IsUsageRequested(int argc, char* argv[]);
/// The player's options and how its frames are counted, as "--help" prints them.
const char* GetPlayerUsage();

/// Exception hook, version flags, console to the system log when standard output cannot be
/// written, and XDG_CONFIG_HOME set to the Documents folder.
void InitShellEarly();
void OnUncaughtException(const NSException& exception);
/// Copies console text to the system log; returns 1 so standard output gets it too.
int ConsoleToNSLog(int type, const char* format, va_list args);

/// Runs the runtime's static set-up and keeps the command line; returns 1.
int ParsePlayerCommandLine(int argc, char* argv[]);

struct RegisteredPluginEntryPoint {
    const char* name;
    /// The function exported by the executable under that name; null when nothing provides it.
    void* function;
};

void RegisterManagedModules();
/// The module names in the order of registration.
const std::vector<const char*>& GetRegisteredManagedModules();
const std::vector<RegisteredPluginEntryPoint>& GetRegisteredPluginEntryPoints();
