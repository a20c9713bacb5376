// The central log: classifies reports by mode, writes them in the engine's fixed console
// format, forwards them to the script callback and the listeners, and drops a report made
// while the same thread is already writing one.
#include "Runtime/Core/Log/LogAssert.h"

#include "Runtime/Core/Threads/CurrentThread.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
// Hooks are set while the engine starts and stops; atomics keep readers on other threads safe.
std::atomic<ConsoleOutputHook> s_ConsoleOutputHook{nullptr};
std::atomic<ScriptLogCallback> s_ScriptLogCallback{nullptr};
std::atomic<bool> s_ScriptLogCallbackThreaded{false};
std::atomic<LogPreprocessHook> s_LogPreprocessHook{nullptr};

// Registered while the engine starts; nothing registers or clears while reports are made.
std::vector<LogListener> s_LogListeners;

// Set while this thread writes a report.
thread_local bool t_InsideReport = false;

// The three masks for LogTypeForMode and the two for ConsoleTypeForMode overlap in some modes, so
// the order in which those functions test them is part of the classification.
const int kExceptionBit = 0x20000;
const int kLogTypeErrorMask = 0x102951;
const int kLogTypeWarningMask = 0x1280;
const int kConsoleLogMask = 0x404;
const int kConsoleWarningMask = 0x280;
const int kDefaultLongTextLineLength = 1023;

FILE* OutputStream()
{
    // Fixed on the first call and kept for the rest of the process.
    static FILE* stream = stdout;
    return stream;
}

// The attribute lets the compiler check the arguments against the format. It sits on a separate
// declaration because GCC does not accept it in this position on a definition.
void ConsolePrintf(ConsoleType type, const char* format, ...) __attribute__((format(printf, 2, 3)));
void ConsolePrintf(ConsoleType type, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    ConsoleOutput(type, format, args);
    va_end(args);
}

bool IsLineBreak(char c)
{
    return c == '\n' || c == '\r';
}
}

// A mode may carry bits of several classes, and the first match wins: 0x20001 also has an error
// bit, yet the exception bit makes it LogType_Exception. A mode with none of the tested bits, such
// as 0x4, is a plain log.
LogType LogTypeForMode(int mode)
{
    if (mode & kExceptionBit)
        return LogType_Exception;
    if (mode & kLogTypeErrorMask)
        return LogType_Error;
    if (mode & kLogModeAssert)
        return LogType_Assert;
    if (mode & kLogTypeWarningMask)
        return LogType_Warning;
    return LogType_Log;
}

// Log bits are tested first here and the fallback is error, the reverse of LogTypeForMode, so the
// two can differ for one mode: 0x44 is LogType_Error for listeners but ConsoleType_Log on the
// console, because 0x4 is in kConsoleLogMask.
ConsoleType ConsoleTypeForMode(int mode)
{
    if (mode & kConsoleLogMask)
        return ConsoleType_Log;
    if (mode & kConsoleWarningMask)
        return ConsoleType_Warning;
    if (mode & kLogModeAssert)
        return ConsoleType_Assert;
    return ConsoleType_Error;
}

// Gives the hook local strings and its own copy of the line to change, then hands the results to
// LogOutput. The hook runs before LogOutput looks at t_InsideReport, so it also sees reports that
// are then dropped.
void ReportLogMessage(const char* message, int errorNumber, const char* file, int line, int mode, Object* context,
                      int instanceID)
{
    std::string stackTrace;
    std::string strippedStackTrace;
    std::string fileName = file ? file : "";
    if (LogPreprocessHook hook = s_LogPreprocessHook.load())
        hook(message, stackTrace, strippedStackTrace, errorNumber, fileName, line, mode, context);
    LogOutput(message, stackTrace.c_str(), strippedStackTrace.c_str(), errorNumber, fileName.c_str(), line, mode,
              context, instanceID);
}

void LogOutput(const char* message, const char* stackTrace, const char* strippedStackTrace, int errorNumber,
               const char* file, int line, int mode, Object* context, int instanceID)
{
    LogType logType = LogTypeForMode(mode);
    // A callback, listener or console hook that reports in turn ends here instead of recursing
    // without end. The flag is per thread, so reports of other threads still go through.
    if (t_InsideReport)
        return;
    t_InsideReport = true;

    if (!message)
        message = "";
    if (!file)
        file = "";

    // Loaded once, so that a callback removed by another thread cannot turn null between the test
    // and the call. Scripts get the full stack trace, the console below the stripped one.
    ScriptLogCallback callback = s_ScriptLogCallback.load();
    if (callback && (s_ScriptLogCallbackThreaded.load() || CurrentThread::IsMainThread()))
        callback(message, stackTrace ? stackTrace : "", logType);

    std::string text = message;
    // ReportLogMessage never passes null here, so its reports gain a line break even when the
    // stripped trace is empty, and take the multi-line layout below.
    if (strippedStackTrace)
    {
        text += '\n';
        text += strippedStackTrace;
    }

    // Listeners get the message without a stack trace. It travels as an argument of %s, so percent
    // signs in it stay plain text.
    if (errorNumber != 0)
        CallLogListeners(logType, "%s (Error: %d)\n\n", message, errorNumber);
    else
        CallLogListeners(logType, "%s\n\n", message);

    ConsoleType consoleType = ConsoleTypeForMode(mode);
    bool multiLine = text.find('\n') != std::string::npos;
    if (multiLine && errorNumber != 0)
        ConsolePrintf(consoleType, "%s \n(Error: %li Filename: %s Line: %li)\n\n", text.c_str(),
                      static_cast<long>(errorNumber), file, static_cast<long>(line));
    else if (multiLine)
        ConsolePrintf(consoleType, "%s \n(Filename: %s Line: %li)\n\n", text.c_str(), file, static_cast<long>(line));
    else if (errorNumber != 0)
        ConsolePrintf(consoleType, "%s (Error: %li Filename: %s Line: %li)\n", text.c_str(),
                      static_cast<long>(errorNumber), file, static_cast<long>(line));
    else
        ConsolePrintf(consoleType, "%s (Filename: %s Line: %li)\n", text.c_str(), file, static_cast<long>(line));

    // No return may be added between setting the flag and this line, or the thread would drop its
    // later reports.
    t_InsideReport = false;
}

void ConsoleOutput(ConsoleType type, const char* format, va_list args)
{
    if (ConsoleOutputHook hook = s_ConsoleOutputHook.load())
    {
        // Reading a va_list uses it up, so the hook gets a copy and args stays unread for
        // vfprintf.
        va_list hookArgs;
        va_copy(hookArgs, args);
        int passOn = hook(type, format, hookArgs);
        va_end(hookArgs);
        if (passOn != 1)
            return;
    }
    FILE* stream = OutputStream();
    if (!stream)
        return;
    std::vfprintf(stream, format, args);
    // Flushed on each call, so that text already printed is not lost in the buffer if the process
    // dies.
    std::fflush(stream);
}

void PrintToConsole(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    ConsoleOutput(ConsoleType_Plain, format, args);
    va_end(args);
}

// A variadic function cannot pass its "..." on to another, so each printer has to build its own
// va_list. The macro writes out that body once per console type.
#define ORVEL_CONSOLE_PRINTER(name, type) \
    void name(const char* format, ...)    \
    {                                     \
        va_list args;                     \
        va_start(args, format);           \
        ConsoleOutput(type, format, args); \
        va_end(args);                     \
    }
ORVEL_CONSOLE_PRINTER(PrintErrorToConsole, ConsoleType_Error)
ORVEL_CONSOLE_PRINTER(PrintAssertToConsole, ConsoleType_Assert)
ORVEL_CONSOLE_PRINTER(PrintWarningToConsole, ConsoleType_Warning)
ORVEL_CONSOLE_PRINTER(PrintLogToConsole, ConsoleType_Log)
#undef ORVEL_CONSOLE_PRINTER

void PrintLongTextToConsole(const char* text, int maxLineLength)
{
    if (!text)
        return;
    size_t limit = maxLineLength < 0 ? kDefaultLongTextLineLength : static_cast<size_t>(maxLineLength);
    // A limit of 0 would cut empty pieces and never advance the text in the loop below.
    if (limit == 0)
        limit = 1;
    while (IsLineBreak(*text))
        ++text;
    std::string piece;
    while (*text)
    {
        // With a limit of 4, "abcdef\n\nxy" prints as "abcd", "ef" and "xy". Runs of line breaks
        // count as one, so blank lines vanish. The limit counts bytes.
        size_t length = 0;
        while (text[length] && !IsLineBreak(text[length]) && length < limit)
            ++length;
        piece.assign(text, length);
        PrintToConsole("%s\n", piece.c_str());
        text += length;
        if (IsLineBreak(*text))
            while (IsLineBreak(*text))
                ++text;
    }
}

void SetConsoleOutputHook(ConsoleOutputHook hook)
{
    s_ConsoleOutputHook.store(hook);
}

void SetScriptLogCallback(ScriptLogCallback callback, bool threaded)
{
    // The flag is stored before the callback and LogOutput loads them in the opposite order, so a
    // thread that sees the new callback does not pair it with the flag from before this call.
    s_ScriptLogCallbackThreaded.store(threaded);
    s_ScriptLogCallback.store(callback);
}

void SetLogPreprocessHook(LogPreprocessHook hook)
{
    s_LogPreprocessHook.store(hook);
}

void AddLogListener(LogListener listener)
{
    // Null is ignored here because CallLogListeners calls the entries unchecked. Duplicates are
    // kept, and a listener added twice is called twice.
    if (listener)
        s_LogListeners.push_back(listener);
}

void CallLogListeners(LogType type, const char* format, ...)
{
    for (LogListener listener : s_LogListeners)
    {
        // Started afresh for each listener, as the one before may have read the arguments to their
        // end.
        va_list args;
        va_start(args, format);
        listener(type, format, args);
        va_end(args);
    }
}

void ClearLogListeners()
{
    // Swapping with an empty temporary also frees the storage, which clear() would keep.
    std::vector<LogListener>().swap(s_LogListeners);
}
