// Invocations: binding and argument checks with their reports, the direct and the runtime call
// paths, exception logging and the static-call helpers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "OwnMethodRegistryFixture.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/Mono/ScriptingMethodFactory_Mono.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingTypeRegistry.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingUtility.h"

namespace {

// Binds native invocations to methods of managed fixture classes and checks what they refuse,
// return and log. Methods come from the registry set up by the base fixture, a ScriptingInvocation
// gets its object and arguments, and Check or one of the Invoke calls follows while a
// ConsoleCapture collects the reports. The ahead-of-time mode is a global switch that decides
// whether methods have a direct entry. Tests therefore set it before looking a method up, and
// TearDown turns it off again even after a failed assertion.
class ScriptingInvocationTest : public OwnMethodRegistryTest {
protected:
    void SetUp() override
    {
        OwnMethodRegistryTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here before derived is used.
        if (HasFatalFailure())
            return;
        instance = NewScriptingObject(derived);
        RunDefaultConstructor(instance);
    }
    void TearDown() override { SetScriptingAheadOfTimeMode(false); }

    int LastValue() { return *static_cast<int*>(FieldAddress("lastValue")); }
    void* FieldAddress(const char* name)
    {
        MonoClassField* field = mono_class_get_field_from_name(derived, name);
        // The offset counts from the start of the object, so adding it to the object pointer gives
        // the field's own storage, which tests both read and write.
        return reinterpret_cast<char*>(instance) + mono_field_get_offset(field);
    }

    MonoObject* instance = nullptr;
};

TEST_F(ScriptingInvocationTest, BindingChecksReportTheirTexts)
{
    ConsoleCapture console;
    ScriptingInvocation none;
    EXPECT_FALSE(none.Check());
    EXPECT_TRUE(console.Contains("Failed to call function because it was null"));

    ScriptingInvocation instanceWithoutObject(registry->GetMethod(derived, "IsPositive"));
    EXPECT_FALSE(instanceWithoutObject.Check());
    EXPECT_TRUE(console.Contains("Failed to call instance function IsPositive because the no object was provided"));

    ScriptingInvocation staticWithObject(registry->GetMethod(derived, "Add"));
    // The reverse of the case above: a static method must not be given an object, not even one of
    // its own class.
    staticWithObject.object = instance;
    EXPECT_FALSE(staticWithObject.Check());
    EXPECT_TRUE(console.Contains("Failed to call static function Add because an object was provided"));
}

TEST_F(ScriptingInvocationTest, ArgumentMismatchesFailTheCheckSilently)
{
    ConsoleCapture console;
    ScriptingInvocation add(registry->GetMethod(derived, "Add"));
    add.arguments.AddInt(1);
    add.arguments.AddInt(2);
    add.arguments.AddInt(3);
    EXPECT_FALSE(add.Check());
    // Cuts the three arguments to the two that Add takes. The first ones are kept, so the sum
    // below is 1 + 2 = 3.
    add.LimitToMethod();
    EXPECT_EQ(2, add.arguments.count);
    EXPECT_TRUE(add.Check());
    MonoObject* sum = add.InvokeChecked();
    ASSERT_NE(nullptr, sum);
    EXPECT_EQ(3, *static_cast<int*>(mono_object_unbox(sum)));

    ScriptingInvocation takesBase(registry->GetMethod(derived, "TakesBase"));
    takesBase.object = instance;
    // An object of another class fails, one of a derived class fits the base parameter, and null
    // fits as well.
    takesBase.arguments.AddObject(NewScriptingObject(GetFixtureClass("Unrelated")));
    EXPECT_FALSE(takesBase.Check());
    takesBase.arguments.Clear();
    takesBase.arguments.AddObject(instance);
    EXPECT_TRUE(takesBase.Check());
    takesBase.arguments.Clear();
    takesBase.arguments.AddObject(nullptr);
    EXPECT_TRUE(takesBase.Check());
    // One empty console covers every mismatch above: unlike the binding errors, these are told
    // only by the return value.
    EXPECT_EQ("", console.Get());
}

TEST_F(ScriptingInvocationTest, LimitToMethodNeverRaisesTheCount)
{
    ScriptingArguments arguments;
    arguments.AddInt(1);
    arguments.LimitToMethod(registry->GetMethod(derived, "Add"));
    // Add takes two arguments and one was given; the count stays at 1 and is not filled up.
    EXPECT_EQ(1, arguments.count);
}

TEST_F(ScriptingInvocationTest, AnEleventhArgumentIsRefusedWithAReport)
{
    ConsoleCapture console;
    ScriptingInvocation join(registry->GetMethod(derived, "JoinAll"));
    // The values 0 to 10 are offered. The last is dropped and the first ten stay usable, as the
    // joined text ending in 9 shows.
    for (int i = 0; i < 11; ++i)
        join.arguments.AddInt(i);
    EXPECT_EQ(10, join.arguments.count);
    EXPECT_TRUE(console.Contains("Too many arguments"));
    ASSERT_TRUE(join.Check());
    EXPECT_EQ("0,1,2,3,4,5,6,7,8,9", ConvertScriptingStringToUtf8(reinterpret_cast<MonoString*>(join.InvokeSimple())));
}

TEST_F(ScriptingInvocationTest, ArgumentsOfEveryKindReachTheMethod)
{
    ScriptingInvocation overloaded(registry->GetMethod(derived, "Overloaded"));
    overloaded.object = instance;
    overloaded.arguments.AddInt(41);
    overloaded.InvokeSimple();
    EXPECT_EQ(41, LastValue());

    ScriptingInvocation echo(registry->GetMethod(derived, "Echo"));
    echo.object = instance;
    echo.arguments.AddString("caf\xC3\xA9");
    EXPECT_EQ("caf\xC3\xA9", ConvertScriptingStringToUtf8(reinterpret_cast<MonoString*>(echo.InvokeSimple())));
    echo.arguments.Clear();
    // The byte E9 opens a three-byte UTF-8 sequence that never continues. The method then receives
    // an empty string; the valid letter before it is not kept either.
    echo.arguments.AddString("\x61\xE9");
    EXPECT_EQ("", ConvertScriptingStringToUtf8(reinterpret_cast<MonoString*>(echo.InvokeSimple())));
}

TEST_F(ScriptingInvocationTest, DirectAndRuntimePathsGiveTheSameBooleanAnswer)
{
    for (bool aheadOfTime : {false, true})
    {
        // Methods are looked up afresh for each mode, so none found under the previous setting is
        // used again.
        registry->Clear();
        SetScriptingAheadOfTimeMode(aheadOfTime);
        ScriptingMethodPtr method = registry->GetMethod(derived, "IsPositive");
        ASSERT_NE(nullptr, method);
        // This makes sure that the two rounds really take different paths; without it both could
        // pass through the runtime call.
        EXPECT_EQ(aheadOfTime, GetScriptingMethodDirectEntry(method) != nullptr);
        ScriptingInvocation isPositive(method);
        isPositive.object = instance;
        for (int value : {5, -5})
        {
            *static_cast<int*>(FieldAddress("lastValue")) = value;
            ScriptingExceptionPtr exception = nullptr;
            // The value is written straight into the object, so 5 must answer true and -5 false in
            // both modes, with no exception reported.
            EXPECT_EQ(value > 0, isPositive.InvokeBoolean(&exception)) << aheadOfTime << " " << value;
            EXPECT_EQ(nullptr, exception);
        }
    }
}

TEST_F(ScriptingInvocationTest, DirectCodeIsKeptOnlyForParameterlessInstanceMethods)
{
    SetScriptingAheadOfTimeMode(true);
    // A method inherited from the base qualifies too, though it is looked up through the derived
    // class.
    EXPECT_NE(nullptr, GetScriptingMethodDirectEntry(registry->GetMethod(derived, "OnlyInBase")));
    EXPECT_NE(nullptr, GetScriptingMethodDirectEntry(registry->GetMethod(derived, "Describe")));
    EXPECT_EQ(nullptr, GetScriptingMethodDirectEntry(registry->GetMethod(derived, "IsPositiveOf")));
    EXPECT_EQ(nullptr, GetScriptingMethodDirectEntry(registry->GetMethod(derived, "StaticInBase")));
    EXPECT_EQ(nullptr, GetScriptingMethodDirectEntry(registry->GetMethod(derived, "MakeDefault")));
    EXPECT_EQ(nullptr, GetScriptingMethodDirectEntry(registry->GetMethod(derived, "TouchType")));

    ScriptingInvocation describe(registry->GetMethod(derived, "Describe"));
    describe.object = instance;
    // Calls through the direct entry and shows that an object result comes back intact, not just a
    // boolean.
    EXPECT_EQ("derived", ConvertScriptingStringToUtf8(reinterpret_cast<MonoString*>(describe.InvokeSimple())));
}

// A script cache finds every method of its class, and the engine calls few of them: the native
// entry, whose making compiles a wrapper, waits for the first call.
TEST_F(ScriptingInvocationTest, ANativeEntryIsMadeAtTheFirstCallNotWhenTheMethodIsFound)
{
    SetScriptingAheadOfTimeMode(true);
    MonoClass* listed = GetFixtureClass("ListedScript");
    ASSERT_NE(nullptr, listed);
    std::vector<ScriptingMethodPtr> methods;
    // Finding all the methods of the class must compile nothing.
    EXPECT_EQ(0, CountMethodsCompiledDuring([&] { registry->GetMethods(listed, methods, kMethodSearchInstanceOnly); }));
    ScriptingMethodPtr update = registry->GetMethod(listed, "Update");
    ASSERT_NE(nullptr, update);
    EXPECT_TRUE(update->hasDirectCode);
    // The field is read directly on purpose: GetScriptingMethodDirectEntry returns an entry even
    // for a method not yet called, as the previous test shows, so asking it would create what must
    // still be absent.
    EXPECT_EQ(nullptr, update->directCode.load());

    MonoObject* script = NewScriptingObject(listed);
    RunDefaultConstructor(script);
    ScriptingInvocation call(update);
    call.object = script;
    call.InvokeSimple();
    EXPECT_NE(nullptr, update->directCode.load());
    // Calling Update must leave its neighbour alone: entries are made per method, not for the
    // class at once.
    EXPECT_EQ(nullptr, registry->GetMethod(listed, "Awake")->directCode.load());
    MonoClassField* calls = mono_class_get_field_from_name(listed, "calls");
    int value = 0;
    mono_field_get_value(script, calls, &value);
    // Exactly one call reached the script, so making the entry did not run the method an extra
    // time.
    EXPECT_EQ(1, value);
}

TEST_F(ScriptingInvocationTest, AThrownExceptionIsLoggedOnceWithTheScriptsFileAndLine)
{
    for (bool aheadOfTime : {false, true})
    {
        registry->Clear();
        SetScriptingAheadOfTimeMode(aheadOfTime);
        MonoClass* throwing = GetFixtureClass("ThrowingScript");
        MonoObject* script = NewScriptingObject(throwing);
        // A new capture for each round starts the counts at zero, so the message of the first mode
        // cannot be counted in the second.
        ConsoleCapture console;
        ScriptingInvocation fail(registry->GetMethod(throwing, "Fail"));
        fail.object = script;
        fail.context = 1234;
        ScriptingExceptionPtr exception = nullptr;
        EXPECT_EQ(nullptr, fail.Invoke(&exception));
        ASSERT_NE(nullptr, exception);
        // The exception arrives in two places, the out parameter and the invocation itself, and
        // both must be the same object.
        EXPECT_EQ(exception, fail.exception);
        // Counting, where Contains would be content with two, catches a message logged both by the
        // call path and by the invocation.
        EXPECT_EQ(1, console.Count("InvalidOperationException: script failed")) << console.Get();
        EXPECT_EQ(1, console.Count("ThrowingScripts.cs Line: 11)")) << console.Get();
    }
}

TEST_F(ScriptingInvocationTest, WithTheLogFlagClearedTheExceptionIsOnlyKept)
{
    MonoClass* throwing = GetFixtureClass("ThrowingScript");
    ConsoleCapture console;
    ScriptingInvocation fail(registry->GetMethod(throwing, "FailBoolean"));
    fail.object = NewScriptingObject(throwing);
    fail.logException = false;
    ScriptingExceptionPtr exception = nullptr;
    // A failed call answers false, the same as a method that returned false; only the exception
    // tells them apart.
    EXPECT_FALSE(fail.InvokeBoolean(&exception));
    EXPECT_NE(nullptr, exception);
    EXPECT_NE(nullptr, fail.exception);
    EXPECT_EQ("", console.Get());
}

TEST_F(ScriptingInvocationTest, StaticHelpersReportWhatTheyCannotFind)
{
    ConsoleCapture console;
    EXPECT_EQ(nullptr, CallStaticMethodByName(derived, "Missing"));
    EXPECT_TRUE(console.Contains("Couldn't call method Missing in class DerivedScript because it wasn't found."));
    EXPECT_EQ(nullptr, CallStaticEngineMethod("NoSuchClass", "Run"));
    // This helper has one message for both failures, so it does not say whether the class or the
    // method was absent.
    EXPECT_TRUE(console.Contains("Couldn't call method Run because the class NoSuchClass or method couldn't be found."));

    // Drops the two reports above, so that the empty console below speaks for the successful call
    // alone.
    console.Clear();
    CallStaticMethodByName(GetFixtureClass("BaseScript"), "StaticInBase");
    EXPECT_EQ("", console.Get());
    CallStaticMethodByName(GetFixtureClass("ThrowingScript"), "FailStatic");
    // The caller passes no place for an exception here, so the log is where it shows up.
    EXPECT_EQ(1, console.Count("ArgumentException: static failed"));
}

TEST_F(ScriptingInvocationTest, CallsFromAnUnattachedThreadAreRefused)
{
    ConsoleCapture console;
    MonoMethod* add = mono_class_get_method_from_name(derived, "StaticInBase", 0);
    // Starts from a value that is not null, so the null found afterwards must have come from the
    // refused call. The method is looked up on this thread because the worker is not attached to
    // the runtime.
    MonoObject* result = reinterpret_cast<MonoObject*>(1);
    std::thread worker([&] {
        ScriptingExceptionPtr exception = nullptr;
        result = InvokeRuntimeMethod(add, nullptr, &exception);
    });
    worker.join();
    EXPECT_EQ(nullptr, result);
    EXPECT_TRUE(console.Contains("Thread is not attached to scripting runtime"));
}

}
