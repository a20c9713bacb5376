// Uncaught exceptions: a foreign exception that reaches the top of the process is handed, as
// an NSException, to the installed handler before the process ends.
#pragma once

#include <string>
#include <vector>

struct NSException {
    std::string name;
    std::string reason;
    std::vector<std::string> callStackSymbols;
};

typedef void (*NSUncaughtExceptionHandler)(const NSException& exception);

NSUncaughtExceptionHandler NSGetUncaughtExceptionHandler();
/// Installs the handler; an uncaught exception calls it, then the process aborts.
void NSSetUncaughtExceptionHandler(NSUncaughtExceptionHandler handler);
