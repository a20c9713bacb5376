// Exceptions raised from internal calls reach the managed caller with their exact message, and
// the internal call's own frame unwinds normally: locks are released and destructors run.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "MonoTestEnvironment.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"

namespace {

// Registers native functions as internal calls of a managed fixture class, lets managed methods
// call them, and checks what those methods caught. CallCatcher runs such a method and returns its
// text, the exception's class and message joined by a bar. The mutex and the two counters are
// globals so that a test can see from outside whether the raising function's frame was unwound.
// Registration happens once for the suite and has to precede the first managed call.
Mutex g_InternalCallMutex;
std::atomic<int> g_Constructed{0};
std::atomic<int> g_Destroyed{0};

// Counts its own lifetimes. The 200 characters are more than common string implementations store
// inside the object, so the destructor has heap memory to give back.
struct CountedResource {
    CountedResource() : text(200, 'x') { ++g_Constructed; }
    ~CountedResource() { ++g_Destroyed; }
    std::string text;
};

void RaiseArgumentCall(MonoString* message)
{
    // The text goes in as an argument of "%s", so a percent sign in it is not taken as a format.
    // The temporary string lives until the call is over.
    RaiseArgumentException("%s", ConvertScriptingStringToUtf8(message).c_str());
}

void RaiseLongCall(int length)
{
    std::string text(size_t(length), 'm');
    RaiseNullException("%s", text.c_str());
}

void RaiseWhileLockedCall()
{
    // Nothing here unlocks by hand: the raise leaves the function through unwinding, which must
    // destroy resource first and then the lock, in reverse order of construction.
    MutexLocker lock(g_InternalCallMutex);
    CountedResource resource;
    RaiseScriptingException("System", "InvalidOperationException", "raised with %zu bytes held", resource.text.size());
}

void RaiseOrvelCall(MonoString* message)
{
    RaiseOrvelException("%s", ConvertScriptingStringToUtf8(message).c_str());
}

MonoObject* CheckNotNullCall(MonoObject* value)
{
    return CheckNotNull(value);
}

class ScriptingExceptions : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        GetFixtureMonoManager();
        // The function is passed as an untyped pointer, so the compiler cannot check it: its
        // parameters have to match the managed declaration of that name.
        AddScriptingInternalCall("MonoTestFixtures.InternalCallCallers::RaiseArgument", (const void*)RaiseArgumentCall);
        AddScriptingInternalCall("MonoTestFixtures.InternalCallCallers::RaiseLong", (const void*)RaiseLongCall);
        AddScriptingInternalCall("MonoTestFixtures.InternalCallCallers::RaiseWhileLocked", (const void*)RaiseWhileLockedCall);
        AddScriptingInternalCall("MonoTestFixtures.InternalCallCallers::RaiseOrvel", (const void*)RaiseOrvelCall);
        AddScriptingInternalCall("MonoTestFixtures.InternalCallCallers::CheckNotNullOf", (const void*)CheckNotNullCall);
    }

    // Calls a static fixture method of InternalCallCallers and returns its string result.
    std::string CallCatcher(const char* method, void* argument)
    {
        MonoClass* callers = GetFixtureClass("InternalCallCallers");
        // The argument also selects the overload: null looks for a method without parameters,
        // anything else for one with a single parameter.
        MonoMethod* catcher = mono_class_get_method_from_name(callers, method, argument != nullptr ? 1 : 0);
        // The runtime expects a pointer to the value for a value type and the object itself for a
        // reference, so callers pass &length for an int but the string object directly.
        void* arguments[1] = {argument};
        MonoObject* exception = nullptr;
        MonoObject* result = mono_runtime_invoke(catcher, nullptr, arguments, &exception);
        // The managed method is meant to catch the exception itself; one arriving here has escaped
        // it.
        EXPECT_EQ(nullptr, exception);
        return ConvertScriptingStringToUtf8(reinterpret_cast<MonoString*>(result));
    }
};

TEST_F(ScriptingExceptions, RaisedExceptionsCarryTheirClassAndExactMessage)
{
    EXPECT_EQ("System.ArgumentException|bad value 7",
              CallCatcher("CatchArgument", CreateScriptingStringFromUtf8("bad value 7")));
    EXPECT_EQ("OrvelEngine.OrvelException|The component is not attached to any game object!",
              CallCatcher("CatchOrvel", CreateScriptingStringFromUtf8("The component is not attached to any game object!")));
    EXPECT_EQ("System.NullReferenceException|(null)", CallCatcher("CatchNull", nullptr));
}

TEST_F(ScriptingExceptions, LongMessagesAreCutTo5119Bytes)
{
    // 5119 just fits, 5120 loses one character and 9000 loses 3881, so all three give the same
    // message.
    for (int length : {5119, 5120, 9000})
    {
        int argument = length;
        const std::string result = CallCatcher("CatchLong", &argument);
        const std::string prefix = "System.NullReferenceException|";
        ASSERT_EQ(0u, result.find(prefix)) << result.substr(0, 80);
        EXPECT_EQ(std::string(5119, 'm'), result.substr(prefix.size())) << length;
    }
    int shortLength = 12;
    EXPECT_EQ("System.NullReferenceException|" + std::string(12, 'm'), CallCatcher("CatchLong", &shortLength));
}

TEST_F(ScriptingExceptions, RaisingTenThousandTimesReleasesLocksAndRunsDestructors)
{
    g_Constructed = 0;
    g_Destroyed = 0;
    MonoClass* callers = GetFixtureClass("InternalCallCallers");
    MonoMethod* repeat = mono_class_get_method_from_name(callers, "RaiseRepeatedly", 1);
    int count = 10000;
    void* arguments[1] = {&count};
    MonoObject* exception = nullptr;
    MonoObject* caught = mono_runtime_invoke(repeat, nullptr, arguments, &exception);
    ASSERT_EQ(nullptr, exception);
    // The managed loop returns its count as a boxed int, which must be unboxed before it is read.
    EXPECT_EQ(10000, *static_cast<int*>(mono_object_unbox(caught)));
    EXPECT_EQ(10000, g_Constructed.load());
    EXPECT_EQ(10000, g_Destroyed.load());

    // Another thread can take the internal call's lock at once: nothing was left held.
    bool taken = false;
    // A different thread has to ask, because a mutex that its owner may take again would hide a
    // hold left on this one.
    std::thread other([&] {
        taken = g_InternalCallMutex.TryLock();
        if (taken)
            g_InternalCallMutex.Unlock();
    });
    // Joining first makes the plain bool readable here without a race.
    other.join();
    EXPECT_TRUE(taken);
}

TEST_F(ScriptingExceptions, CheckNotNullPassesObjectsThrough)
{
    MonoObject* value = reinterpret_cast<MonoObject*>(CreateScriptingStringFromUtf8("kept"));
    EXPECT_EQ(value, CheckNotNull(value));
}

}
