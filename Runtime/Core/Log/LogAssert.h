// The central log: every native report goes through ReportLogMessage, plain console text
// through PrintToConsole. Any thread may report; a report made while the same thread is
// already writing one is dropped.
#pragma once

#include <cstdarg>
#include <string>

class Object;

/// Log type handed to scripts and listeners.
enum LogType { LogType_Error = 0, LogType_Assert = 1, LogType_Warning = 2, LogType_Log = 3, LogType_Exception = 4 };

/// Console type passed with every piece of console output.
enum ConsoleType {
    ConsoleType_Error = 0, ConsoleType_Assert = 1, ConsoleType_Warning = 2, ConsoleType_Log = 3, ConsoleType_Plain = 5
};

/// Report modes the engine uses (a mode is a set of bits; see LogTypeForMode).
enum LogModeValue {
    kLogModeError = 0x1,
    kLogModeAssert = 0x2,
    kLogModeLog = 0x4,
    kLogModeCorruptData = 0x11,
    kLogModeScriptWarning = 0x200,
    kLogModeScriptSignatureError = 0x804,
    kLogModeSevere = 0x8011,
    kLogModeException = 0x20001,
    kLogModeUnattachedThread = 0x40001,
    kLogModeAssemblyLoadError = 0x44,
};

LogType LogTypeForMode(int mode);
ConsoleType ConsoleTypeForMode(int mode);

void ReportLogMessage(const char* message, int errorNumber, const char* file, int line, int mode,
                      Object* context = nullptr, int instanceID = 0);
void LogOutput(const char* message, const char* stackTrace, const char* strippedStackTrace, int errorNumber,
               const char* file, int line, int mode, Object* context, int instanceID);

void PrintToConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// printf-style printers of console types 0-3.
void PrintErrorToConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintAssertToConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintWarningToConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintLogToConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// The one path to the console: the hook when installed, else the standard output.
void ConsoleOutput(ConsoleType type, const char* format, va_list args);
/// Prints line by line; a line longer than maxLineLength (-1: 1023) continues on the next line.
void PrintLongTextToConsole(const char* text, int maxLineLength = -1);

/// Returns 1 to let the text reach the standard output too; anything else consumes it.
typedef int (*ConsoleOutputHook)(ConsoleType type, const char* format, va_list args);
void SetConsoleOutputHook(ConsoleOutputHook hook);

/// Null removes it. Without the threaded flag it is called only for reports made on the main thread.
typedef void (*ScriptLogCallback)(const char* message, const char* stackTrace, LogType type);
void SetScriptLogCallback(ScriptLogCallback callback, bool threaded);

/// Fills the two stack traces and may change the file and line of a report; null removes it.
typedef void (*LogPreprocessHook)(const char* message, std::string& stackTrace, std::string& strippedStackTrace,
                                  int errorNumber, std::string& file, int& line, int mode, Object* context);
void SetLogPreprocessHook(LogPreprocessHook hook);

typedef void (*LogListener)(LogType type, const char* format, va_list args);
void AddLogListener(LogListener listener);
void CallLogListeners(LogType type, const char* format, ...) __attribute__((format(printf, 2, 3)));
void ClearLogListeners();

// Engine code passes an empty file name and its own line.
#define ErrorString(message) ReportLogMessage((message), 0, "", __LINE__, kLogModeError)
#define ErrorStringObject(message, object) ReportLogMessage((message), 0, "", __LINE__, kLogModeError, (object))
#define WarningString(message) ReportLogMessage((message), 0, "", __LINE__, kLogModeScriptWarning)
#define LogString(message) ReportLogMessage((message), 0, "", __LINE__, kLogModeLog)
#define SevereErrorString(message) ReportLogMessage((message), 0, "", __LINE__, kLogModeSevere)
