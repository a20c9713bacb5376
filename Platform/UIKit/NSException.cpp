// Uncaught exceptions reach the handler through the C++ terminate handler, which is the last
// code a process runs for an exception nobody caught.
#include "Platform/UIKit/NSException.h"

#include <cstdlib>
#include <exception>
#include <execinfo.h>
#include <typeinfo>

namespace {
// Turns the exception that is ending the process into an NSException, passes it to the one stored
// handler and aborts. The terminate hook is set once and reads s_Handler when it runs, so a later
// change of handler needs no new hook.
NSUncaughtExceptionHandler s_Handler = nullptr;
bool s_TerminateInstalled = false;

std::vector<std::string> CallStackSymbols()
{
    void* frames[64];
    int count = backtrace(frames, 64);
    std::vector<std::string> symbols;
    char** names = backtrace_symbols(frames, count);
    if (names == nullptr)
        return symbols;
    for (int i = 0; i < count; ++i)
        symbols.push_back(names[i]);
    // The names sit in the same allocation as the array, so they are copied first and one free
    // releases everything.
    std::free(names);
    return symbols;
}

[[noreturn]] void OnTerminate()
{
    NSException exception;
    exception.name = "NSGenericException";
    // Terminate can also run with no exception in flight; the name then stays generic and the
    // reason empty.
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& caught) {
            exception.name = typeid(caught).name();
            exception.reason = caught.what();
        } catch (...) {
            exception.reason = "unknown exception";
        }
    }
    exception.callStackSymbols = CallStackSymbols();
    if (s_Handler != nullptr)
        s_Handler(exception);
    // A terminate handler must not return, even when the installed handler does.
    std::abort();
}
}

NSUncaughtExceptionHandler NSGetUncaughtExceptionHandler()
{
    return s_Handler;
}

void NSSetUncaughtExceptionHandler(NSUncaughtExceptionHandler handler)
{
    s_Handler = handler;
    if (!s_TerminateInstalled) {
        std::set_terminate(OnTerminate);
        s_TerminateInstalled = true;
    }
}
