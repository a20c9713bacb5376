// Central log: mode classification, console formats, hooks, the script callback's thread
// rule and the re-entrancy guard.
#include "Runtime/Core/Log/LogAssert.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {
struct ConsoleLine {
    ConsoleType type;
    std::string text;
};

// The recorders below are plain functions without a user pointer, so what they hear goes into
// globals. Nothing locks these vectors: a test that reports from a worker has to join it before
// reading them.
std::vector<ConsoleLine> g_Console;
// What RecordingHook returns to the log: 0 swallows the text, 1 lets it go on to standard output
// as well.
int g_HookResult = 0;

int RecordingHook(ConsoleType type, const char* format, va_list args)
{
    char buffer[8192];
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    // The text is expanded here because args is valid only during the call; the line keeps a
    // finished string.
    g_Console.push_back({type, buffer});
    return g_HookResult;
}

struct ScriptCall {
    std::string message;
    LogType type;
};
std::vector<ScriptCall> g_ScriptCalls;

void RecordingScriptCallback(const char* message, const char* stackTrace, LogType type)
{
    g_ScriptCalls.push_back({message, type});
}

// Records first and then reports again, so a nested report that got through would show up as a
// second entry, and would call this function again without end.
void ReportingScriptCallback(const char* message, const char* stackTrace, LogType type)
{
    g_ScriptCalls.push_back({message, type});
    ErrorString("raised inside the callback");
}

int ReportingConsoleHook(ConsoleType type, const char* format, va_list args)
{
    // Must run before the nested report, so that the outer line is entry 0 whatever happens to the
    // inner one. args is not touched again after this call.
    RecordingHook(type, format, args);
    ErrorString("raised inside the console hook");
    return 0;
}

std::vector<std::string> g_ListenerTexts;
void RecordingListener(LogType type, const char* format, va_list args)
{
    char buffer[1024];
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    // The type is stored as its number, so a warning starts with "2:" and an error with "0:".
    g_ListenerTexts.push_back(std::to_string(type) + ":" + buffer);
}

// Stands in for a hook that resolves a script position: it overwrites both traces, the file and
// the line, and leaves the message alone.
void TracePreprocess(const char* message, std::string& stackTrace, std::string& strippedStackTrace, int errorNumber,
                     std::string& file, int& line, int mode, Object* context)
{
    stackTrace = "full trace";
    strippedStackTrace = "Caller.Method()";
    file = "Script.cs";
    line = 99;
}

class Log : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The globals outlive the fixture object, so each test has to start by emptying them. The
        // recorder is installed last, once there is a clean state to record into.
        g_Console.clear();
        g_ScriptCalls.clear();
        g_ListenerTexts.clear();
        g_HookResult = 0;
        SetConsoleOutputHook(RecordingHook);
    }
    void TearDown() override
    {
        // Hooks, callback and listeners belong to the central log, not to the fixture. Any left
        // installed would go on firing in tests that do not use this fixture.
        SetConsoleOutputHook(nullptr);
        SetScriptLogCallback(nullptr, false);
        SetLogPreprocessHook(nullptr);
        ClearLogListeners();
    }
};
}

TEST(LogModes, ModeSelectsLogTypeAndConsoleTypeByFirstMatchingRule)
{
    struct Case {
        int mode;
        LogType logType;
        ConsoleType consoleType;
    };
    // The two functions rank bits differently, so one mode can yield two unlike results. 0x2 alone
    // is an assert for both, but 0x402 stays an assert as log type while its console type becomes
    // plain log. With no bit set the fallbacks differ too: mode 0 gives LogType_Log but
    // ConsoleType_Error.
    const Case cases[] = {
        {0x1, LogType_Error, ConsoleType_Error},
        {0x2, LogType_Assert, ConsoleType_Assert},
        {0x4, LogType_Log, ConsoleType_Log},
        {0x200, LogType_Warning, ConsoleType_Warning},
        {0x804, LogType_Error, ConsoleType_Log},
        {0x11, LogType_Error, ConsoleType_Error},
        {0x8011, LogType_Error, ConsoleType_Error},
        {0x40001, LogType_Error, ConsoleType_Error},
        {0x44, LogType_Error, ConsoleType_Log},
        {0x4400, LogType_Log, ConsoleType_Log},
        {0x4200, LogType_Warning, ConsoleType_Warning},
        {0x4100, LogType_Error, ConsoleType_Error},
        {0, LogType_Log, ConsoleType_Error},
        {0x20001, LogType_Exception, ConsoleType_Error},
        {0x1280, LogType_Warning, ConsoleType_Warning},
        {0x1000, LogType_Warning, ConsoleType_Error},
        {0x402, LogType_Assert, ConsoleType_Log},
        {0x100000, LogType_Error, ConsoleType_Error},
        {0x8000, LogType_Log, ConsoleType_Error},
        {0x40000, LogType_Log, ConsoleType_Error},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.logType, LogTypeForMode(c.mode)) << std::hex << "mode 0x" << c.mode;
        EXPECT_EQ(c.consoleType, ConsoleTypeForMode(c.mode)) << std::hex << "mode 0x" << c.mode;
    }
}

TEST_F(Log, ReportTakesTheTwoLineFormat)
{
    ReportLogMessage("Something failed", 0, "", 42, kLogModeError);
    ASSERT_EQ(1u, g_Console.size());
    EXPECT_EQ(ConsoleType_Error, g_Console[0].type);
    // The empty stripped trace leaves a line holding one space, and the empty file name leaves two
    // spaces after "Filename:". With error number 0 the "Error:" part is absent altogether.
    EXPECT_EQ("Something failed\n \n(Filename:  Line: 42)\n\n", g_Console[0].text);
}

TEST_F(Log, ErrorNumberStandsBeforeTheFileName)
{
    ReportLogMessage("Bad header", 7, "Reader.cpp", 3, kLogModeCorruptData);
    ASSERT_EQ(1u, g_Console.size());
    EXPECT_EQ("Bad header\n \n(Error: 7 Filename: Reader.cpp Line: 3)\n\n", g_Console[0].text);
}

TEST_F(Log, OutputWithoutStrippedTraceTakesTheOneLineFormat)
{
    // A null stripped trace, unlike the empty one that ReportLogMessage ends up with, selects the
    // short form with the position on the message's own line.
    LogOutput("single", nullptr, nullptr, 0, "a.cpp", 1, kLogModeLog, nullptr, 0);
    LogOutput("numbered", nullptr, nullptr, 5, "b.cpp", 2, kLogModeScriptWarning, nullptr, 0);
    LogOutput("first\nsecond", nullptr, nullptr, 0, "c.cpp", 3, kLogModeError, nullptr, 0);
    ASSERT_EQ(3u, g_Console.size());
    EXPECT_EQ(ConsoleType_Log, g_Console[0].type);
    EXPECT_EQ("single (Filename: a.cpp Line: 1)\n", g_Console[0].text);
    EXPECT_EQ(ConsoleType_Warning, g_Console[1].type);
    EXPECT_EQ("numbered (Error: 5 Filename: b.cpp Line: 2)\n", g_Console[1].text);
    // A line break inside the message moves the position to a line of its own and adds a closing
    // blank line, even though the stripped trace is null.
    EXPECT_EQ("first\nsecond \n(Filename: c.cpp Line: 3)\n\n", g_Console[2].text);
}

TEST_F(Log, MessageIsDataNotFormat)
{
    // Were the message itself used as a format, %s and %d would read arguments that were never
    // passed and %n would write through one. The text has to come out with its percent signs
    // unchanged.
    ErrorString("100%s %d %n done");
    ASSERT_EQ(1u, g_Console.size());
    EXPECT_EQ(0u, g_Console[0].text.find("100%s %d %n done\n"));
}

TEST_F(Log, PreprocessHookFillsTracesAndMovesFileAndLine)
{
    SetLogPreprocessHook(TracePreprocess);
    SetScriptLogCallback(RecordingScriptCallback, false);
    ReportLogMessage("from script", 0, "", 10, kLogModeLog);
    ASSERT_EQ(1u, g_Console.size());
    EXPECT_EQ("from script\nCaller.Method() \n(Filename: Script.cs Line: 99)\n\n", g_Console[0].text);
    ASSERT_EQ(1u, g_ScriptCalls.size());
    // The script callback gets the bare message, without the trace and position that the console
    // text carries.
    EXPECT_EQ("from script", g_ScriptCalls[0].message);
}

TEST_F(Log, ConsoleHookDecidesWhetherTextReachesStandardOutput)
{
    g_HookResult = 0;
    testing::internal::CaptureStdout();
    PrintToConsole("consumed %d\n", 1);
    // The capture must be empty although the hook was called, since a result of 0 ends the output
    // there.
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    ASSERT_EQ(1u, g_Console.size());
    EXPECT_EQ(ConsoleType_Plain, g_Console[0].type);
    EXPECT_EQ("consumed 1\n", g_Console[0].text);

    g_HookResult = 1;
    testing::internal::CaptureStdout();
    PrintToConsole("both %s\n", "ways");
    EXPECT_EQ("both ways\n", testing::internal::GetCapturedStdout());
    ASSERT_EQ(2u, g_Console.size());
    EXPECT_EQ("both ways\n", g_Console[1].text);

    // With no hook at all the text goes straight to standard output.
    SetConsoleOutputHook(nullptr);
    testing::internal::CaptureStdout();
    LogString("plain");
    // The expected number is the line of the LogString call, computed as one less than this line.
    // Keep the two statements adjacent, or the test fails.
    EXPECT_EQ("plain\n \n(Filename:  Line: " + std::to_string(__LINE__ - 1) + ")\n\n",
              testing::internal::GetCapturedStdout());
}

TEST_F(Log, ConsolePrintersPassTheirType)
{
    PrintErrorToConsole("e");
    PrintAssertToConsole("a");
    PrintWarningToConsole("w");
    PrintLogToConsole("l%d", 3);
    ASSERT_EQ(4u, g_Console.size());
    EXPECT_EQ(ConsoleType_Error, g_Console[0].type);
    EXPECT_EQ(ConsoleType_Assert, g_Console[1].type);
    EXPECT_EQ(ConsoleType_Warning, g_Console[2].type);
    EXPECT_EQ(ConsoleType_Log, g_Console[3].type);
    EXPECT_EQ("l3", g_Console[3].text);
}

TEST_F(Log, ScriptCallbackWithoutThreadedFlagIsSkippedOnOtherThreads)
{
    SetScriptLogCallback(RecordingScriptCallback, false);
    // The thread rule affects the script callback alone: the worker's error must still reach the
    // console hook. The join makes the worker's push visible before the vectors are read.
    std::thread worker([] { ErrorString("from worker"); });
    worker.join();
    EXPECT_TRUE(g_ScriptCalls.empty());
    ASSERT_EQ(1u, g_Console.size());
    EXPECT_EQ(0u, g_Console[0].text.find("from worker"));

    ErrorString("from main");
    ASSERT_EQ(1u, g_ScriptCalls.size());
    EXPECT_EQ("from main", g_ScriptCalls[0].message);
    EXPECT_EQ(LogType_Error, g_ScriptCalls[0].type);
}

TEST_F(Log, ThreadedScriptCallbackHearsEveryThread)
{
    // The same setup as the test above but with the flag set, so a report from the worker now
    // arrives.
    SetScriptLogCallback(RecordingScriptCallback, true);
    std::thread worker([] { WarningString("from worker"); });
    worker.join();
    ASSERT_EQ(1u, g_ScriptCalls.size());
    EXPECT_EQ(LogType_Warning, g_ScriptCalls[0].type);
}

TEST_F(Log, ReportFromInsideTheScriptCallbackIsDroppedAndOuterCompletes)
{
    SetScriptLogCallback(ReportingScriptCallback, false);
    ErrorString("outer");
    // One call and one console line: the nested error was dropped from both outputs, while the
    // outer report still got to the console.
    ASSERT_EQ(1u, g_ScriptCalls.size());
    ASSERT_EQ(1u, g_Console.size());
    EXPECT_EQ(0u, g_Console[0].text.find("outer\n"));

    // The guard is released: the next report goes through again.
    ErrorString("next");
    EXPECT_EQ(2u, g_ScriptCalls.size());
    EXPECT_EQ(2u, g_Console.size());
}

TEST_F(Log, ReportFromInsideTheConsoleHookIsDropped)
{
    // The nested report starts from the console stage here, so the guard has to cover that stage
    // as well as the script callback.
    SetConsoleOutputHook(ReportingConsoleHook);
    ErrorString("outer");
    ASSERT_EQ(1u, g_Console.size());
    EXPECT_EQ(0u, g_Console[0].text.find("outer\n"));
}

TEST_F(Log, ListenersGetTheMessageWithTheErrorNumber)
{
    AddLogListener(RecordingListener);
    ReportLogMessage("plain", 0, "", 1, kLogModeScriptWarning);
    ReportLogMessage("numbered", 12, "", 1, kLogModeError);
    ASSERT_EQ(2u, g_ListenerTexts.size());
    // Listeners see no file or line. A nonzero error number is appended to the message, as in the
    // second text; zero adds nothing.
    EXPECT_EQ("2:plain\n\n", g_ListenerTexts[0]);
    EXPECT_EQ("0:numbered (Error: 12)\n\n", g_ListenerTexts[1]);

    ClearLogListeners();
    ErrorString("unheard");
    EXPECT_EQ(2u, g_ListenerTexts.size());
}

TEST_F(Log, LongTextIsCutAtTheLimitAndSkipsEmptyLines)
{
    std::string longLine(2500, 'x');
    PrintLongTextToConsole(longLine.c_str());
    // The size counts the added newline, so a full piece holds 1023 characters: 2500 - 2 * 1023
    // leaves 454, which with its newline makes 455.
    ASSERT_EQ(3u, g_Console.size());
    EXPECT_EQ(1024u, g_Console[0].text.size());
    EXPECT_EQ(1024u, g_Console[1].text.size());
    EXPECT_EQ(455u, g_Console[2].text.size());
    EXPECT_EQ('\n', g_Console[2].text.back());

    g_Console.clear();
    // Both \r and \n end a line and runs of them yield no empty output, so only "a" and "b"
    // remain. The last line gains a newline that the input lacks.
    PrintLongTextToConsole("\r\na\n\n\nb");
    ASSERT_EQ(2u, g_Console.size());
    EXPECT_EQ("a\n", g_Console[0].text);
    EXPECT_EQ("b\n", g_Console[1].text);

    g_Console.clear();
    // With a limit of 4, "abcdef" splits into "abcd" and "ef". The limit counts text without the
    // newline, so the first piece is five characters long.
    PrintLongTextToConsole("abcdef\r\ngh", 4);
    ASSERT_EQ(3u, g_Console.size());
    EXPECT_EQ("abcd\n", g_Console[0].text);
    EXPECT_EQ("ef\n", g_Console[1].text);
    EXPECT_EQ("gh\n", g_Console[2].text);
}
