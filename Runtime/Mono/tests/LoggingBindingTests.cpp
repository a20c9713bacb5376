// Script logging: Debug's levels reach the central log as plain, warning and error entries with
// the script's stack trace, an exception thrown by a script is logged with a trace that names
// its file and line, the script log callback hears native and script entries once (not the
// entries it writes itself, nor other threads' unless registered as threaded), a throwing
// callback leaves the entry alone, and an unhandled exception ends the process on the main
// thread only.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "MonoTestEnvironment.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingThreadAttach.h"
#include "Runtime/ScriptBindings/DebugBindings.h"
#include "Runtime/ScriptBindings/UnhandledExceptionHandlerBindings.h"
#include "Runtime/TestSupport/ConsoleCapture.h"

namespace {

// Drives the central log from fixture script methods and from native reports, then compares what
// reached a native recording callback, a managed handler and the captured console. The fixture
// looks up the script class before each test and empties the recorded entries, and its teardown
// removes the callback, so one test's log traffic does not reach the next one's checks. The two
// tests about unhandled exceptions run their scripts in a child process and judge it by its exit
// code.
struct LoggedEntry {
    std::string message;
    std::string stackTrace;
    LogType type;
};

// Global because the callback is a plain function pointer with no place for a context. Entries
// stand in the order they were logged, so tests may index them.
std::vector<LoggedEntry> s_Entries;

// Copies both texts into strings, so an entry stays valid after the call returns. Neither pointer
// may be null, as std::string is built from them.
void RecordEntry(const char* message, const char* stackTrace, LogType type)
{
    s_Entries.push_back({message, stackTrace, type});
}

// Used only in a death test's child process: gtest matches its pattern against the child's
// standard error, so console output has to be sent there.
int WriteConsoleToStandardError(ConsoleType, const char* format, va_list args)
{
    std::vfprintf(stderr, format, args);
    return 0;
}

class LoggingBindingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetFixtureMonoManager();
        calls = GetFixtureClass("LoggingCalls");
        // A fatal failure in SetUp makes gtest skip the test body, so the calls below do not run
        // with a null class.
        ASSERT_NE(nullptr, calls);
        s_Entries.clear();
    }
    // Also runs after a failed assertion, so RecordEntry does not stay installed for later tests.
    void TearDown() override { SetScriptLogCallback(nullptr, false); }

    MonoObject* Call(const char* method, void** arguments = nullptr)
    {
        return CallStaticMethodByName(calls, method, arguments);
    }
    void CallWithText(const char* method, const char* text)
    {
        // A reference type is passed as the object pointer itself; a value type is passed as the
        // address of its value, as the tests below do for int and bool.
        void* arguments[1] = {CreateScriptingStringFromUtf8(text)};
        Call(method, arguments);
    }
    std::string Text(const char* method) { return ConvertScriptingStringToUtf8(reinterpret_cast<MonoString*>(Call(method))); }
    // The script method must return an int: the boxed result is read in place, without a check for
    // null.
    int Int(const char* method) { return *static_cast<int*>(mono_object_unbox(Call(method))); }

    ScriptingClassPtr calls = nullptr;
};

TEST(ScriptLogModes, LevelsGiveTheScriptModeFlagsAndTheirLogTypes)
{
    // Levels 0, 1 and 2 have modes of their own. Anything outside that range, above (5) or below
    // (-1), gives 0x4100 and so counts as an error.
    const struct {
        int level;
        int mode;
        LogType type;
    } cases[] = {{0, 0x4400, LogType_Log}, {1, 0x4200, LogType_Warning}, {2, 0x4100, LogType_Error},
                 {5, 0x4100, LogType_Error}, {-1, 0x4100, LogType_Error}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.mode, ScriptLogModeForLevel(c.level)) << c.level;
        EXPECT_EQ(c.type, LogTypeForMode(ScriptLogModeForLevel(c.level))) << c.level;
    }
}

TEST_F(LoggingBindingTest, DebugEntriesCarryTheirTypeAndTheScriptsStackTrace)
{
    ConsoleCapture console;
    SetScriptLogCallback(RecordEntry, false);
    CallWithText("Log", "plain entry");
    CallWithText("LogWarning", "warning entry");
    CallWithText("LogError", "error entry");
    Call("LogNull");
    void* arguments[2] = {nullptr, CreateScriptingStringFromUtf8("level five")};
    int level = 5;
    // Slot 0 takes the address of the int, slot 1 the string object. Level 5 is out of range, so
    // this entry must arrive as LogType_Error.
    arguments[0] = &level;
    Call("LogAtLevel", arguments);

    // Must be fatal: the loop runs over the recorded entries and would read past the five expected
    // rows if there were more.
    ASSERT_EQ(5u, s_Entries.size());
    const std::pair<const char*, LogType> expected[] = {{"plain entry", LogType_Log},
                                                        {"warning entry", LogType_Warning},
                                                        {"error entry", LogType_Error},
                                                        {"Null", LogType_Log},
                                                        {"level five", LogType_Error}};
    for (size_t i = 0; i < s_Entries.size(); ++i)
    {
        EXPECT_EQ(expected[i].first, s_Entries[i].message);
        EXPECT_EQ(expected[i].second, s_Entries[i].type) << expected[i].first;
    }
    // The trace starts at the script; the logging call's own frames carry no location.
    EXPECT_NE(std::string::npos, s_Entries[0].stackTrace.find("MonoTestFixtures.LoggingCalls:Log(String)"))
        << s_Entries[0].stackTrace;
    EXPECT_TRUE(std::regex_search(s_Entries[0].stackTrace, std::regex(R"(LoggingFixtures\.cs:\d+\)\n)")))
        << s_Entries[0].stackTrace;
    EXPECT_NE(std::string::npos, console.Get().find("plain entry")) << console.Get();
}

TEST_F(LoggingBindingTest, AScriptExceptionIsLoggedWithTheFileAndLineItWasThrownAt)
{
    ConsoleCapture console;
    SetScriptLogCallback(RecordEntry, false);
    Call("Throw");
    ASSERT_EQ(1u, s_Entries.size()) << console.Get();
    EXPECT_EQ(LogType_Exception, s_Entries[0].type);
    EXPECT_EQ("InvalidOperationException: thrown by a script", s_Entries[0].message);
    // The expected line comes from a static field of the script class, so the test holds no line
    // number that an edit of the script source would make wrong.
    MonoClassField* field = mono_class_get_field_from_name(calls, "ThrowLine");
    int line = 0;
    mono_field_static_get_value(mono_class_vtable(mono_domain_get(), calls), field, &line);
    ASSERT_LT(0, line);
    // Without a newline find returns npos and substr takes the whole trace, so a trace of one
    // frame works too.
    const std::string firstFrame = s_Entries[0].stackTrace.substr(0, s_Entries[0].stackTrace.find('\n'));
    EXPECT_NE(std::string::npos, firstFrame.find("MonoTestFixtures.LoggingCalls.Throw ()")) << firstFrame;
    const std::string location = "LoggingFixtures.cs:" + std::to_string(line) + ")";
    // The subtraction below is unsigned: a frame shorter than the location would wrap round and
    // make substr throw.
    ASSERT_GE(firstFrame.size(), location.size());
    EXPECT_EQ(location, firstFrame.substr(firstFrame.size() - location.size())) << firstFrame;
    EXPECT_NE(std::string::npos, firstFrame.find("(at ")) << firstFrame;
}

TEST_F(LoggingBindingTest, TheScriptCallbackHearsEachEntryOnceAndNotItsOwn)
{
    ConsoleCapture console;
    void* arguments[1] = {nullptr};
    bool threaded = false;
    // The array keeps the address, not the value, so setting threaded to true further down changes
    // the argument of the second registration.
    arguments[0] = &threaded;
    Call("RegisterRecordingHandler", arguments);

    ReportLogMessage("native entry", 0, "", 12, kLogModeScriptWarning);
    CallWithText("Log", "script entry");
    std::thread([] {
        // A native thread must be attached to the runtime before managed code may run on it. The
        // join makes the report complete before the counts are read.
        ScriptingThreadAttachScope attach;
        ReportLogMessage("worker entry", 0, "", 13, kLogModeLog);
    }).join();

    // Two calls for the native and the script entry. The worker's entry and the one the handler
    // logs itself would each raise the count.
    EXPECT_EQ(2, Int("Calls"));
    const std::string entries = Text("Entries");
    EXPECT_EQ(0u, entries.find("Warning|native entry|")) << entries;
    EXPECT_NE(std::string::npos, entries.find("Log|script entry|")) << entries;
    EXPECT_NE(std::string::npos, entries.find("\nMonoTestFixtures.LoggingCalls:Log(String) (at ")) << entries;
    EXPECT_EQ(std::string::npos, entries.find("logged by the handler")) << entries;
    EXPECT_EQ(std::string::npos, entries.find("worker entry")) << entries;

    // Registered as threaded, the worker's entry reaches it as well.
    threaded = true;
    Call("RegisterRecordingHandler", arguments);
    std::thread([] {
        ScriptingThreadAttachScope attach;
        ReportLogMessage("worker entry", 0, "", 13, kLogModeLog);
    }).join();
    // One and not three: registering again starts the count and the recorded text afresh.
    EXPECT_EQ(1, Int("Calls"));
    EXPECT_EQ(0u, Text("Entries").find("Log|worker entry|"));

    // Removing the handler removes the hook.
    Call("Unregister");
    ReportLogMessage("after removal", 0, "", 14, kLogModeLog);
    EXPECT_EQ(1, Int("Calls"));
}

TEST_F(LoggingBindingTest, AThrowingCallbackIsReportedAndTheEntryStillPrinted)
{
    ConsoleCapture console;
    Call("RegisterThrowingHandler");
    ReportLogMessage("entry under a throwing handler", 0, "", 21, kLogModeLog);
    Call("Unregister");
    // The handler's exception is logged as a second entry, yet the handler is not called for it.
    EXPECT_EQ(1, Int("Calls"));
    EXPECT_EQ(1, console.Count("entry under a throwing handler")) << console.Get();
    EXPECT_EQ(1, console.Count("ArgumentException: handler failed")) << console.Get();
}

TEST_F(LoggingBindingTest, AnUnhandledExceptionOnTheMainThreadPrintsTheChainAndEndsTheProcess)
{
    // In this style the child starts the test program anew and runs this test from SetUp, instead
    // of continuing in a fork of a process whose runtime already has threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // If the script call returns, the child exits with 0 and "still running" appears in the
    // failure output. The pattern wants the outer exception before the inner one, with any text
    // and newlines between.
    EXPECT_EXIT(
        {
            SetConsoleOutputHook(WriteConsoleToStandardError);
            Call("RaiseUnhandled");
            std::fprintf(stderr, "still running\n");
            std::exit(0);
        },
        testing::ExitedWithCode(kUnhandledExceptionExitCode),
        "Unhandled Exception: System.InvalidOperationException: outer failure(.|\n)*"
        "Inner Exception: System.ArgumentException: inner failure");
}

// In a process of its own: once a managed thread has ended, the runtime's collector crashes when
// a native thread that the system gives the same thread ID attaches later (as a later test's
// worker does).
TEST_F(LoggingBindingTest, AnUnhandledExceptionOnAnotherThreadLetsTheThreadGoOn)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child exits with 0 only if the script returned true; a null result or false gives 1. The
    // empty pattern accepts any error output.
    EXPECT_EXIT(
        {
            MonoObject* wentOn = Call("UnhandledOnBackgroundThreadReturns");
            std::exit(wentOn != nullptr && *static_cast<bool*>(mono_object_unbox(wentOn)) ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
